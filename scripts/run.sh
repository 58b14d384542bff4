#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds, and runs the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" run
build=${BUILD_DIR:-$root/build}
# A first build here leaves the tests out, whose packages this machine may not
# have; scripts/test.sh turns them on in the same folder.
first=()
[ -f "$build/CMakeCache.txt" ] || first=(-DBUILD_TESTING=OFF)
BUILD_DIR=$build "$root/scripts/build.sh" "${first[@]}"
exec "$build/app/koropon"
