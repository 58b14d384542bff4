#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# when any of them is missing.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libjpeg62-turbo-dev libfontconfig-dev libgtest-dev
  # what the window shows its text in
  fonts-ipafont-gothic
  # a private X server, real key events and screenshots for the end-to-end tests
  xvfb xauth xdotool x11-utils imagemagick python3 python3-xlib
  # the accessibility bus, for the tests that read the window as a screen reader does
  dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0 python3-gi
  # Qt's own texts (a cell's context menu, the error box's button) in Japanese, at run time
  qt6-translations-l10n
  # owning the clipboard and the primary selection in the answer-cell end-to-end test
  xsel
  # desktop entry and metainfo checks
  desktop-file-utils appstream
  # making the Debian package (dpkg-shlibdeps, file) and checking it
  dpkg-dev file lintian
  # the window asks the X11 window manager for its frame before it shows (xcb),
  # and a real window manager to test its placement under
  libxcb1-dev openbox
  # fuzzing, the no-write check and memory checks
  clang libclang-rt-14-dev strace valgrind
  # a Japanese input method for the typing test, run as a user the test makes
  ibus ibus-mozc passwd util-linux
)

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
