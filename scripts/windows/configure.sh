#!/usr/bin/env bash
# Configures a build of the program for 64-bit Windows into the given
# folder, against the cross-built Qt (made once per machine by
# build-qt.sh), with Wine running the test programs.
#   scripts/windows/configure.sh <build folder> [cmake option...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$1
shift
qt_prefix=$("$here/build-qt.sh")
host_cmake=$(dirname "$(dirname "$(dpkg -L qt6-base-dev | grep -m1 '/cmake/Qt6HostInfo/')")")
runtime_dirs=""
for dll in libstdc++-6.dll libwinpthread-1.dll; do
  runtime_dirs+=":$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=$dll)")"
done
mkdir -p "$build"
build=$(cd "$build" && pwd)
# CMake keeps the paths it found in the cross-built Qt (its JPEG library
# among them) in its cache; a build folder made against another cross-built
# Qt (rebuilt under a new key, moved or removed) starts afresh.
if [ "$(cat "$build/koropon-qt-prefix" 2>/dev/null)" != "$qt_prefix" ]; then
  rm -f "$build/CMakeCache.txt"
  echo "$qt_prefix" > "$build/koropon-qt-prefix"
fi
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/program-toolchain.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_PREFIX_PATH="$qt_prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$here/wine.sh;$build/wine-prefix;$qt_prefix/bin$runtime_dirs" \
  "$@" >/dev/null
