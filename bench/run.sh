#!/usr/bin/env bash
# Builds the program and the baseline into build-perf/ (or $BUILD_DIR) and
# runs the start-up, idle and key-to-screen benchmark under a private Xvfb.
# Extra arguments go to bench.py (--runs, --idle-runs, --idle-seconds, --keys).
# Takes about five minutes with the defaults; prints figures, asserts nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-perf}
"$root/scripts/setup.sh" bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
  -DKOROPON_BENCH=ON >/dev/null
cmake --build "$build" --target koropon bench_baseline
exec /usr/bin/python3 "$root/bench/bench.py" "$build/app/koropon" "$build/bench/bench_baseline" "$@"
