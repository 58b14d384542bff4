#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds, and runs every test through CTest.
#   scripts/test.sh           everything, as CI runs it: the Linux build, its
#                             sanitizer build, and the Windows build under Wine
#   scripts/test.sh --quick   the engine and widget tests only (CTest labels
#                             unit and widget), for everyday work
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
quick=false
case "${1:-}" in
  --quick) quick=true ;;
  "") ;;
  *) echo "usage: scripts/test.sh [--quick]" >&2; exit 2 ;;
esac
"$root/scripts/setup.sh" test
"$root/scripts/build.sh" -DBUILD_TESTING=ON
cd "${BUILD_DIR:-$root/build}"
if $quick; then
  exec ctest --output-on-failure --timeout 600 -L '^(unit|widget)$'
fi
ctest --output-on-failure --timeout 600

# The whole suite once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer in its own build folder; this build also makes
# and runs the libFuzzer target. Any sanitizer report fails its test.
asan_build=${ASAN_BUILD_DIR:-$root/build-asan}
BUILD_DIR=$asan_build "$root/scripts/build.sh" -DKOROPON_SANITIZE=ON
cd "$asan_build"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure --timeout 900

# The end-to-end drill once more with the program under valgrind's memcheck.
"$root/scripts/valgrind-drill.sh" "${BUILD_DIR:-$root/build}"

# The Windows build: its engine and widget tests, and its installer and the
# installed program, under Wine. The first run on a machine cross-builds Qt.
"$root/scripts/windows/test.sh"
