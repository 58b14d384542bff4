#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the program as Debian builds its
# packages (its hardening flags, the system's JPEG library, no tests) into
# build-deb/ (or $BUILD_DIR), and makes koropon_<version>_<architecture>.deb
# there.
#   scripts/package.sh           the Debian package
#   scripts/package.sh windows   the Windows installer and portable zip instead,
#                                into build-windows/ (scripts/windows/package.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
case "${1:-}" in
  windows) exec "$root/scripts/windows/package.sh" ;;
  "") ;;
  *) echo "usage: scripts/package.sh [windows]" >&2; exit 2 ;;
esac
build=${BUILD_DIR:-$root/build-deb}
"$root/scripts/setup.sh" package
# dpkg-buildflags maps the current folder out of the debugging paths.
cd "$root"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() { dpkg-buildflags --get "$1"; }
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF \
  -DKOROPON_STATIC_JPEG=OFF \
  -DCMAKE_C_FLAGS="$(flags CFLAGS) $(flags CPPFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(flags CXXFLAGS) $(flags CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" >/dev/null
cmake --build "$build"
cd "$build"
rm -f koropon_*.deb
cpack -G DEB
