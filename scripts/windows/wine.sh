#!/usr/bin/env bash
# Runs a program built for Windows under Wine, in a Wine prefix of the
# caller's (made on first use), with the given folders on the DLL search
# path. It is the cross build's CMAKE_CROSSCOMPILING_EMULATOR, through which
# CTest runs the engine and widget tests; the program's status is its own.
#   scripts/windows/wine.sh <prefix> <dll folder>[:<dll folder>...] <program> [argument...]
set -euo pipefail
prefix=$1
dll_dirs=$2
shift 2
mkdir -p "$(dirname "$prefix")"
export WINEPREFIX=$prefix WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
# No dialog offering to download Mono or Gecko, which nothing here uses.
export WINEDLLOVERRIDES="mscoree,mshtml="
winepath=""
IFS=: read -ra dirs <<< "$dll_dirs"
for d in "${dirs[@]}"; do
  winepath+="Z:${d//\//\\};"
done
export WINEPATH=$winepath
# Wine keeps the host's QT_* variables (the host's Qt settings) from Windows
# programs and hands on WINEQT_* as QT_* instead, so the platform and scale a
# test asks for through its environment are passed that way.
while IFS= read -r name; do
  export "WINE$name=${!name}"
done < <(compgen -e | grep '^QT_' || true)
# One program at a time makes the prefix.
(
  flock 9
  if [ ! -f "$prefix/system.reg" ]; then
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w
  fi
) 9>"$prefix.lock"
exec wine "$@"
