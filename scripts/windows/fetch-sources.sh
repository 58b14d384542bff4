#!/usr/bin/env bash
# Fetches Debian source packages into a folder of the caller's, through a
# deb-src entry derived at run time from the machine's own apt configuration
# and kept private to the Windows build: the machine's sources, lists and
# cache are left untouched.
#   scripts/windows/fetch-sources.sh <folder> <source package>[=<version>] ...
set -euo pipefail
dest=$1; shift
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)
apt_dir=$dest/apt
rm -rf "$apt_dir"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"

# The machine's Debian release; only the entries for it are taken over, so a
# third-party repository without sources does not fail the update.
. /etc/os-release
codename=${VERSION_CODENAME:?the machine names no Debian release}

# One deb-src line for every deb entry of the machine's release, from the
# one-line format (sources.list, *.list) and the deb822 format (*.sources).
python3 - "$codename" > "$apt_dir/sources.list" <<'PY'
import glob, re, sys
codename = sys.argv[1]
lines = []

def wanted(suite):
    return suite == codename or suite.startswith(codename + "-") or suite.startswith(codename + "/")

def add(options, uri, suite, components):
    if wanted(suite):
        opts = " ".join(f"{k}={v}" for k, v in options.items())
        lines.append(f"deb-src {'[' + opts + '] ' if opts else ''}{uri} {suite} {' '.join(components)}")

def one_line(path):
    for raw in open(path, encoding="utf-8", errors="replace"):
        raw = raw.split("#", 1)[0].strip()
        m = re.match(r"^deb\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)\s*(.*)$", raw)
        if not m:
            continue
        options = {}
        if m.group(1):
            for opt in m.group(1).strip()[1:-1].split():
                if "=" in opt:
                    k, v = opt.split("=", 1)
                    if k in ("signed-by", "trusted"):
                        options[k] = v
        add(options, m.group(2), m.group(3), m.group(4).split())

def deb822(path):
    text = open(path, encoding="utf-8", errors="replace").read()
    for stanza in re.split(r"\n\s*\n", text):
        fields, key = {}, None
        for raw in stanza.splitlines():
            if raw.startswith("#"):
                continue
            if raw[:1] in (" ", "\t") and key:
                fields[key] += "\n" + raw.strip()
                continue
            if ":" in raw:
                key, value = raw.split(":", 1)
                key = key.strip().lower()
                fields[key] = value.strip()
        if "deb" not in fields.get("types", "").split():
            continue
        if fields.get("enabled", "yes").lower() == "no":
            continue
        options = {}
        signed = fields.get("signed-by", "")
        if signed and "\n" not in signed:
            options["signed-by"] = signed
        for uri in fields.get("uris", "").split():
            for suite in fields.get("suites", "").split():
                add(options, uri, suite, fields.get("components", "").split())

for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    try:
        one_line(path)
    except FileNotFoundError:
        pass
for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    deb822(path)
if not lines:
    sys.exit(f"no apt entry of the machine names {codename}")
print("\n".join(dict.fromkeys(lines)))
PY

apt_private=(
  -o Dir::Etc::SourceList="$apt_dir/sources.list"
  -o Dir::Etc::SourceParts="$apt_dir/parts"
  -o Dir::State::Lists="$apt_dir/lists"
  -o Dir::Cache="$apt_dir/cache"
  -o APT::Sandbox::User=root
)
apt-get "${apt_private[@]}" -q update
cd "$dest"
apt-get "${apt_private[@]}" -q source "$@"
