#!/usr/bin/env bash
# Cross-builds, once per machine, what the Windows build of the program links
# against: Qt's Core, Gui, Widgets and Test (with the windows platform plugin
# and the Windows styles) as shared libraries, and the JPEG library, both
# from the Debian source packages of the host's own versions, with
# mingw-w64. Qt's host tools (moc, rcc, uic) are the host's.
#
# The result is cached outside the repository, in a folder named after the
# Qt version and a digest of the options and of this script, and prints that
# folder. A stamp written only after a complete, checked install marks it as
# good; a folder without it (an interrupted or failed build) is rebuilt.
#   scripts/windows/build-qt.sh            prints the prefix, building it if needed
#   scripts/windows/build-qt.sh --prefix   only prints where it is (or would be)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache_root=${KOROPON_WINDOWS_CACHE:-/var/cache/koropon-windows}
toolchain=$here/mingw-w64-x86_64.cmake
jobs=$(nproc)

qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
jpeg_version=$(dpkg-query -W -f='${Version}' libjpeg62-turbo-dev)

# Only what the program and its tests need.
qt_options=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_testlib=ON
  -DFEATURE_style_windows=ON -DFEATURE_style_windowsvista=ON -DFEATURE_style_fusion=ON
  -DFEATURE_accessibility=ON
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_dbus=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF -DFEATURE_opengl=OFF
  -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF -DFEATURE_icu=OFF
  -DFEATURE_jpeg=OFF -DFEATURE_zstd=OFF -DFEATURE_pkg_config=OFF
  -DFEATURE_androiddeployqt=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
  -DFEATURE_system_doubleconversion=OFF
)
jpeg_options=(
  -DCMAKE_BUILD_TYPE=Release -DENABLE_SHARED=ON -DENABLE_STATIC=OFF
  -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
)

key_text="qt $qt_version jpeg $jpeg_version ${qt_options[*]} ${jpeg_options[*]} $(cat "$0" "$toolchain" "$here/fetch-sources.sh")"
digest=$(printf '%s' "$key_text" | sha256sum | cut -c1-12)
prefix=$cache_root/qt-${qt_version%%+*}-$digest
stamp=$prefix/koropon-build.stamp
if [ "${1:-}" = "--prefix" ]; then
  echo "$prefix"
  exit 0
fi

# What a complete install holds.
check_install() {
  local f
  for f in bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll bin/Qt6Test.dll \
           plugins/platforms/qwindows.dll plugins/platforms/qoffscreen.dll \
           plugins/styles/qwindowsvistastyle.dll \
           lib/cmake/Qt6/Qt6Config.cmake lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake \
           lib/cmake/Qt6Test/Qt6TestConfig.cmake \
           bin/libjpeg-62.dll include/jpeglib.h lib/libjpeg.dll.a; do
    if [ ! -s "$prefix/$f" ]; then
      echo "missing from the cross-built Qt: $f" >&2
      return 1
    fi
  done
  x86_64-w64-mingw32-objdump -f "$prefix/bin/Qt6Widgets.dll" | grep -q 'x86-64' || return 1
}

if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$digest" ] && check_install 2>/dev/null; then
  echo "$prefix"
  exit 0
fi

echo "Cross-building Qt $qt_version and libjpeg-turbo $jpeg_version for Windows into $prefix (once per machine)" >&2
started=$(date +%s)
rm -rf "$prefix"
work=$cache_root/work-$digest
rm -rf "$work"
mkdir -p "$work" "$prefix"
"$here/fetch-sources.sh" "$work/src" "qt6-base=$qt_version" "libjpeg-turbo=$jpeg_version" >&2

jpeg_src=$(ls -d "$work"/src/libjpeg-turbo-*/)
cmake -S "$jpeg_src" -B "$work/jpeg" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_INSTALL_PREFIX="$prefix" "${jpeg_options[@]}" >&2
cmake --build "$work/jpeg" -j "$jobs" >&2
cmake --install "$work/jpeg" >&2

qt_src=$(ls -d "$work"/src/qt6-base-*/)
# Qt 6.4's windows platform plugin asks about software OpenGL whenever
# dynamic OpenGL is configured, which it is even with OpenGL itself off;
# the question only compiles with OpenGL on (the program draws without it).
sed -i '/isSoftwareGl()$/,/^}/ s/^#if QT_CONFIG(dynamicgl)$/#if QT_CONFIG(dynamicgl) \&\& QT_CONFIG(opengl)/' \
  "$qt_src/src/plugins/platforms/windows/qwindowswindow.cpp"
# Its DirectWrite font database lives in QtGui only with Direct2D, which is
# off; the plugin's GDI font database serves instead.
sed -i 's/^#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' \
  "$qt_src/src/plugins/platforms/windows/qwindowsintegration.cpp"
host_cmake=$(dirname "$(dirname "$(dpkg -L qt6-base-dev | grep -m1 '/cmake/Qt6HostInfo/')")")
cmake -S "$qt_src" -B "$work/qt" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
  "${qt_options[@]}" >&2
# Debian's source leaves out Qt's copy of the Wintab headers (their licence
# does not permit modification), which the windows platform plugin's pen
# tablet support includes. Wine's headers of the same API serve instead,
# given the calling-convention and naming macros the SDK's header and Wine's
# own winnt.h define; they go into the build's own include folder.
wine_headers=/usr/include/wine/wine/windows
cp "$wine_headers/pktdef.h" "$work/qt/include/pktdef.h"
cat > "$work/qt/include/wintab.h" <<WINTAB
/* Wine's Wintab header, with the macros it expects from the Wintab SDK and Wine's winnt.h */
#ifndef KOROPON_WINTAB_H
#define KOROPON_WINTAB_H
#include <windows.h>
#ifndef API
# define API WINAPI
#endif
#ifndef WINELIB_NAME_AW
# ifdef UNICODE
#  define WINELIB_NAME_AW(func) func##W
# else
#  define WINELIB_NAME_AW(func) func##A
# endif
#endif
#ifndef DECL_WINELIB_TYPE_AW
# define DECL_WINELIB_TYPE_AW(type) typedef WINELIB_NAME_AW(type) type;
#endif
#include "$wine_headers/wintab.h"
#endif
WINTAB
cmake --build "$work/qt" -j "$jobs" >&2
cmake --install "$work/qt" >&2

check_install
echo "$digest" > "$stamp"
rm -rf "$work"
echo "Qt cross build took $(( $(date +%s) - started )) s" >&2
echo "$prefix"
