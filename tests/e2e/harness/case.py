"""The base of every scenario: one desktop per scenario file, and a fresh
program (with a fresh logind mock) per test."""

import os
import sys
import time
import unittest

from . import desktop, logind, procs, tidewell, wait

PROGRAM = None  # set by run.py
OUT_DIR = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "out")


class EndToEnd(unittest.TestCase):
    tray = True   # whether the desktop has a notification area

    @classmethod
    def setUpClass(cls):
        cls.desktop = desktop.Desktop(tray=cls.tray)
        cls.screen = cls.desktop.screen

    @classmethod
    def tearDownClass(cls):
        cls.desktop.close()

    def start(self, can_power_off="yes", system_bus=True, args=(), env=None,
              net_setup=None, logind_answer_after=0):
        """Starts logind's mock (unless system_bus is False, when the program
        finds no bus at all) and then the program, with env added to its
        environment; both end with the test. net_setup: see app.Program;
        logind_answer_after: see logind.Logind's answer_after."""
        if system_bus:
            self.logind = logind.Logind(can_power_off, logind_answer_after)
            self.addCleanup(self.logind.stop)
            address = self.logind.address
        else:
            self.logind = None
            address = "unix:path=" + os.path.join(procs.scratch_dir(),
                                                   "no-system-bus", "socket")
        program = tidewell.Tidewell(self.desktop, PROGRAM, address, args,
                                    env=env, net_setup=net_setup)
        self.addCleanup(self._stop_program, program)
        return program

    def _stop_program(self, program):
        program.stop()
        out, err = program.program.output()
        if out or err:
            # Shown by ctest when the test fails.
            sys.stderr.write("--- program stdout ---\n%s--- program stderr ---\n%s"
                             % (out, err))

    def cover(self, wid):
        """Starts another program's window (xlogo) right over window wid, a
        little larger all round; returns its id. It ends with the test."""
        x, y, w, h = self.screen.geometry(wid)
        cover = procs.Proc(["xlogo", "-geometry", "%dx%d+%d+%d" % (
            w + 40, h + 60, max(x - 20, 0), max(y - 40, 0))], "cover",
            env=self.desktop.env)
        self.addCleanup(cover.stop)
        return wait.until(lambda: self.screen.search("xlogo"), 10,
                          "the covering window")[0]

    # --- the logind call log -------------------------------------------------
    def wait_power_calls(self, count, timeout=15):
        return wait.until(lambda: len(self.logind.power_calls()) >= count and
                          self.logind.power_calls(), timeout,
                          "%d power request(s) at logind" % count)

    def assert_no_power_call_for(self, seconds):
        """No power request arrives during the next seconds."""
        deadline = time.monotonic() + max(seconds, 0)
        while True:
            self.assertEqual(self.logind.power_calls(), [], "a power request arrived")
            if time.monotonic() >= deadline:
                return
            time.sleep(0.2)

    # --- screenshots ---------------------------------------------------------
    def screenshot(self, wid, name):
        os.makedirs(OUT_DIR, exist_ok=True)
        path = os.path.join(OUT_DIR, name)
        self.screen.screenshot(wid, path)
        return path

    # --- watching the countdown --------------------------------------------
    def watch_countdown(self, program, timeout=25):
        """Follows a shown countdown dialog until it leaves the screen.

        Returns (counts seen in order, time the dialog was last seen on the
        screen). Fails if a power request arrives while it is still shown.
        """
        counts, last_seen = [], None
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            # The log is read before the screen: a request logged while the
            # dialog is still up came before the dialog went.
            calls = self.logind.power_calls() if self.logind else []
            seen_at = time.time()
            if not program.dialog_shown():
                return counts, last_seen
            self.assertEqual(calls, [], "power request while the dialog still "
                             "counts (counts seen: %s)" % counts)
            last_seen = seen_at
            try:
                count = program.dialog_count()
            except Exception:
                count = None  # it went away between the two questions
            if count is not None and (not counts or counts[-1] != count):
                counts.append(count)
            time.sleep(0.1)
        self.fail("the countdown dialog stayed on the screen for %d s (counts %s)"
                  % (timeout, counts))
