#!/usr/bin/env bash
# The Windows leg of the test command: the program and its engine and
# widget tests built for Windows into build-windows-test/ (or
# $WINDOWS_BUILD_DIR), the installer made from that build, and the tests
# run through CTest, under Wine: the engine and widget tests (labels unit
# and widget), and the installed program on a private X server (system).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${WINDOWS_BUILD_DIR:-$root/build-windows-test}
"$root/scripts/setup.sh" windows
"$root/scripts/windows/configure.sh" "$build" -DBUILD_TESTING=ON
cmake --build "$build"
cmake --build "$build" --target installer
cd "$build"
# The system test carries its own time limit; a Windows test program that
# hangs under Wine ends after two minutes.
ctest --output-on-failure --timeout 120
