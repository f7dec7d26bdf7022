#!/usr/bin/env bash
# Builds Tidewell with its tests and runs every one of them. Needs no display:
# the window tests get a virtual screen here, and the end-to-end tests start
# their own screen, window manager, notification area and logind mock.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
tidewell_ensure_packages $TIDEWELL_BUILD_PACKAGES $TIDEWELL_TEST_PACKAGES
tidewell_build build-test -DTIDEWELL_TESTS=ON -DTIDEWELL_BENCH=ON -DTIDEWELL_WERROR=ON

# No test may ever reach the machine's own system bus: anything that does not
# set up its own private bus finds none at all.
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=/nonexistent/tidewell-tests-have-no-system-bus"
export NO_AT_BRIDGE=1

cd build-test
xvfb-run -a -s "-screen 0 1600x1200x24" ctest --output-on-failure --timeout 300 -j"$(nproc)" "$@"
