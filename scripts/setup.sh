#!/usr/bin/env bash
# Installs the Debian packages that a command of this project needs, when any
# of them is missing.
set -euo pipefail

# What each command needs, so that a machine that only runs the program gets
# none of the test tools:
#   scripts/setup.sh run       build and run the program
#   scripts/setup.sh package   that, and make the Debian package
#   scripts/setup.sh bench     build and run the program, and benchmark it (bench/run.sh)
#   scripts/setup.sh windows   build the program for Windows, make its installer and
#                              run its tests under Wine (scripts/package.sh windows)
#   scripts/setup.sh test      everything: the program, the package and every test,
#                              on Linux and for Windows
need=${1:-test}

run_packages=(
  # build
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libjpeg62-turbo-dev libfontconfig-dev
  # the window asks the X11 window manager for its frame before it shows (xcb)
  libxcb1-dev
  # what the window shows its text in
  fonts-ipafont-gothic
  # Qt's own texts (a cell's context menu, the error box's button) in Japanese, at run time
  qt6-translations-l10n
)
package_packages=(
  # making the Debian package (dpkg-buildflags, dpkg-shlibdeps, file)
  dpkg-dev file
)
bench_packages=(
  # the benchmark's private X server, and the X events it times, read from Python
  xvfb python3 python3-xlib
)
test_packages=(
  # engine and widget tests
  libgtest-dev
  # a private X server, real key events and screenshots for the system tests
  xvfb xauth xdotool x11-utils imagemagick python3 python3-xlib
  # the accessibility bus, for the tests that read the window as a screen reader does
  dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0 python3-gi
  # owning the clipboard and the primary selection in the answer-cell test
  xsel
  # desktop entry, metainfo and package checks
  desktop-file-utils appstream lintian
  # a real window manager to test the window's placement under
  openbox
  # KDE's window manager on X11, whose title bar offers minimise and which
  # answers no frame-extents request: the icon, the minimise and the centring
  # are tested under it too
  kwin-x11
  # the desktop styles the contrast and accessibility tests run the window in:
  # Qt's GTK platform theme (which apt recommends with Qt) and GTK's light,
  # dark and high-contrast themes
  qt6-gtk-platformtheme gnome-themes-extra
  # the locales the window title is checked under (ja_JP.UTF-8 and
  # en_US.UTF-8 are compiled by the test itself when missing)
  locales
  # fuzzing, the no-write check and memory checks
  clang libclang-rt-14-dev strace valgrind
  # a Japanese input method for the typing test, run as a user the test makes
  ibus ibus-mozc passwd util-linux
  # a real headless Wayland compositor (run as a user the test makes, as it
  # refuses root), its keys and pictures, and Qt's Wayland platform plugin
  sway wtype grim qt6-wayland
  # the helper that gives the headless seat a pointer (wayland-client headers)
  libwayland-dev
  # the drill through XWayland on the same compositor
  xwayland
  # the real screen reader for the test that does two drills by ear: Orca,
  # speech-dispatcher with its generic output module, and the synthesiser it runs
  orca speech-dispatcher espeak-ng
  # GNOME's compositor, which leaves the title bar to the program, nested on
  # a private X server for the title-bar test
  mutter
  # KDE's compositor on Wayland (run from a copy without its file capability,
  # as a user the test makes) and its Breeze title bar, for the drill and the
  # hint at the screen's edge there
  kwin-wayland kwin-style-breeze
  # a kiosk compositor, which gives its one window the whole screen, run
  # headless as a user the test makes
  cage
)
windows_packages=(
  # the host's build tools, and the host's Qt, whose moc, rcc and uic serve
  # the cross build, as its version names the Qt that is cross-built
  cmake ninja-build qt6-base-dev qt6-base-dev-tools libjpeg62-turbo-dev
  # the compiler for 64-bit Windows, in the posix thread model
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
  # fetching and unpacking Debian's sources of Qt and libjpeg-turbo
  dpkg-dev xz-utils python3
  # the Wintab headers that Debian's source of Qt leaves out, from Wine's
  libwine-dev
  # GoogleTest's source, built for Windows for the engine tests
  googletest
  # the program's icon, drawn from the desktop icon at the sizes Windows uses
  librsvg2-bin imagemagick
  # what goes along into the installation: the IPA Gothic faces where
  # Windows lacks the design's, Qt's Japanese texts, and the licences
  fonts-ipafont-gothic qt6-translations-l10n
  # the installer
  nsis
  # the test that the design's own faces are chosen where Windows has them
  # renames copies of the IPA faces to theirs
  python3-fonttools
  # running the tests and the installed program: Wine (64-bit), a private X
  # server with a window manager, real key events and screenshots
  wine wine64 xvfb xauth openbox xdotool x11-utils
  # the Japanese locale the installed program's test runs Wine under, which
  # the test compiles from this package's sources where it is missing
  locales
)

case "$need" in
  run) packages=("${run_packages[@]}") ;;
  package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
  bench) packages=("${run_packages[@]}" "${bench_packages[@]}") ;;
  windows) packages=("${windows_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}") ;;
  *) echo "usage: scripts/setup.sh [run|package|bench|windows|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=""
  if command -v sudo >/dev/null 2>&1; then sudo_cmd="sudo"; fi
  if [ -z "$sudo_cmd" ]; then
    echo "These Debian packages are missing and installing them needs root: ${missing[*]}" >&2
    echo "Run this script as root, or: apt-get install ${missing[*]}" >&2
    exit 1
  fi
else
  sudo_cmd=""
fi

echo "Installing: ${missing[*]}"
$sudo_cmd apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
