#!/usr/bin/env bash
# Runs the end-to-end drill (two whole drills on the real window under a
# private Xvfb) with the program under valgrind's memcheck, and fails on any
# invalid access or memory definitely lost. Suppressions for Qt, fontconfig
# and the X libraries are in tests/sanitize/valgrind.supp. The test command
# runs it last; its last figures are in docs/reliability.md.
#   scripts/valgrind-drill.sh [build dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${BUILD_DIR:-$root/build}}
work=$(mktemp -d)
trap '[ "${status:-1}" = 0 ] && rm -rf "$work" || echo "memcheck log kept in $work/memcheck.log"' EXIT
cat > "$work/koropon" <<WRAP
#!/bin/sh
exec valgrind --tool=memcheck --error-exitcode=99 --leak-check=full \
  --show-leak-kinds=definite --errors-for-leak-kinds=definite \
  --suppressions=$root/tests/sanitize/valgrind.supp --log-file=$work/memcheck.log \
  "$build/app/koropon" "\$@"
WRAP
chmod +x "$work/koropon"
status=0
/usr/bin/python3 "$root/tests/system/drill_test.py" "$work/koropon" || status=$?
grep -E 'ERROR SUMMARY|definitely lost|indirectly lost|Invalid' "$work/memcheck.log" || true
exit $status
