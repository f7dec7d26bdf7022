#!/usr/bin/python3
"""Runs one end-to-end scenario file against the built program.

    /usr/bin/python3 run.py --program build/app/tidewell countdown [-k NAME]

The scenario names are the files scenarios/test_<name>.py. A missing tool is
a failure, not a skip.
"""

import argparse
import importlib
import os
import shutil
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

TOOLS = ("Xvfb", "openbox", "trayer", "xdotool", "wmctrl", "xprop", "xwininfo",
         "import", "convert", "dbus-daemon", "dbus-send", "unshare", "nsenter",
         "setpriv", "ip", "xlogo", "/usr/libexec/at-spi-bus-launcher")


def missing_tools():
    missing = [t for t in TOOLS if shutil.which(t) is None]
    for module in ("dbus", "dbusmock"):
        if subprocess.run(["/usr/bin/python3", "-c", "import " + module],
                          capture_output=True).returncode != 0:
            missing.append("python3 module " + module)
    return missing


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("scenario")
    parser.add_argument("-k", dest="patterns", action="append")
    options = parser.parse_args()

    missing = missing_tools()
    if missing:
        print("end-to-end tests need: " + ", ".join(missing) +
              " (scripts/deps.sh installs them)", file=sys.stderr)
        return 2

    from harness import case
    case.PROGRAM = os.path.abspath(options.program)
    module = importlib.import_module("scenarios.test_" + options.scenario)
    loader = unittest.TestLoader()
    if options.patterns:
        loader.testNamePatterns = ["*%s*" % p for p in options.patterns]
    suite = loader.loadTestsFromModule(module)
    if suite.countTestCases() == 0:
        print("no tests selected", file=sys.stderr)
        return 2
    result = unittest.TextTestRunner(verbosity=2, stream=sys.stdout).run(suite)
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
