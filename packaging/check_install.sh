#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that a desktop can
# list and start the program: the binary, the menu entry, the icon it names
# and the metainfo that points at the entry, each valid by the desktop's own
# validators. Usage: check_install.sh <build dir> <application id>
# With --installed, checks a tree already installed under <prefix> instead,
# such as the /usr of an unpacked package:
#   check_install.sh --installed <prefix> <application id>
set -euo pipefail
usage() {
  echo "usage: check_install.sh <build dir> <application id>" >&2
  echo "       check_install.sh --installed <prefix> <application id>" >&2
  exit 2
}
if [ "${1:-}" = --installed ]; then
  [ $# -eq 3 ] || usage
  prefix=$2
  id=$3
else
  [ $# -eq 2 ] || usage
  build=$1
  id=$2
fi

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done

if [ -z "${prefix:-}" ]; then
  prefix=$(mktemp -d)
  trap 'rm -rf "$prefix"' EXIT
  cmake --install "$build" --prefix "$prefix" >/dev/null
fi

desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
[ -x "$prefix/bin/koropon" ] || fail "bin/koropon was not installed"
[ -f "$desktop" ] || fail "$id.desktop was not installed"
[ -f "$metainfo" ] || fail "$id.metainfo.xml was not installed"

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $id.desktop"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli rejects $id.metainfo.xml"

key() { sed -n "s/^$1=//p" "$desktop" | head -n 1; }
[ "$(key Exec)" = koropon ] || fail "Exec is '$(key Exec)', not the installed binary's name"
[ -x "$prefix/bin/$(key Exec)" ] || fail "Exec names no installed binary"
grep -q '^Categories=.*Education;.*Math;' "$desktop" || fail "the entry is not filed under Education and Math"
icon=$(key Icon)
[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "Icon=$icon names no installed icon"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
  || fail "the metainfo does not launch $id.desktop"
grep -q "<binary>$(key Exec)</binary>" "$metainfo" || fail "the metainfo does not provide the binary"
grep -q '<screenshot type="default">' "$metainfo" || fail "the metainfo has no screenshot"
echo "desktop integration OK: $id"
