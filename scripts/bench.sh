#!/usr/bin/env bash
# Builds the counter-reading benchmark (Release, in build-bench/) and runs it,
# then prints how the host's read compares with the other ways of reading the
# same counters. Arguments go to the benchmark (e.g. --benchmark_filter=Sysfs).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
tidewell_ensure_packages $TIDEWELL_BUILD_PACKAGES libbenchmark-dev
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTIDEWELL_TESTS=OFF -DTIDEWELL_BENCH=ON
cmake --build build-bench --target tidewell_bench -j"$(nproc)"

# Nothing here talks to D-Bus, and nothing could reach the machine's bus.
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=/nonexistent/tidewell-bench-has-no-system-bus"

# Repetitions in random order, so that a machine busy with something else
# slows every contender alike; the medians are compared.
build-bench/bench/tidewell_bench \
  --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true \
  --benchmark_out=build-bench/bench.json --benchmark_out_format=json "$@"

python3 - build-bench/bench.json <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
median = {r["run_name"]: r for r in sorted(runs, key=lambda r: (r.get("family_index", 0),
                                                                 r.get("per_family_instance_index", 0)))
          if r.get("aggregate_name") == "median"}
host = median.get("BM_HostReadInterfaceCounters")
if host is None:
    sys.exit(0)
print("\nmedian time per read; xN: how many times longer than the host's ReadInterfaceCounters")
for name, r in median.items():
    print(f"  {name:32s} {r['real_time']:9.1f} {r['time_unit']}  x{r['real_time'] / host['real_time']:5.2f}"
          f"  allocs/read {r.get('allocs/read', float('nan')):.2f}")
PY
