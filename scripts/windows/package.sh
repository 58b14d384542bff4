#!/usr/bin/env bash
# Makes the Windows installer and the portable zip into build-windows/ (or
# $BUILD_DIR): koropon-<version>-setup.exe and koropon-<version>-windows-x64.zip.
# The first run on a machine also cross-builds Qt (scripts/windows/build-qt.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$root/build-windows}
"$root/scripts/setup.sh" windows
"$root/scripts/windows/configure.sh" "$build" -DBUILD_TESTING=OFF
cmake --build "$build"
cmake --build "$build" --target installer
ls -l "$build"/koropon-*-setup.exe "$build"/koropon-*-windows-x64.zip
