#!/usr/bin/env bash
# Builds Tidewell and starts it. Arguments are passed to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
tidewell_ensure_packages $TIDEWELL_BUILD_PACKAGES
tidewell_build build -DTIDEWELL_TESTS=OFF -DTIDEWELL_BENCH=OFF -DTIDEWELL_WERROR=OFF
exec build/app/tidewell "$@"
