#!/usr/bin/env bash
# Takes the pictures of the README and docs/performance.md under a private Xvfb: a graded drill at device
# pixel ratio 1 (window.png) and 1 and 2 side by side (QT_SCALE_FACTOR), and
# the hint over the start button (hint.png).
# Usage: docs/screenshots.sh <koropon binary>
set -euo pipefail
out=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" != --on-private-display ]; then
  # The system tests' session module starts the server and names it in DISPLAY.
  exec /usr/bin/python3 "$out/../tests/system/session.py" --screen 1920x1200x24 -- \
    bash "$0" --on-private-display "$@"
fi
bin=$(realpath "$2")

shoot() { # <scale> <file>
  QT_SCALE_FACTOR=$1 QT_QPA_PLATFORM=xcb "$bin" >/dev/null 2>&1 &
  local pid=$!
  local win
  win=$(xdotool search --sync --onlyvisible --name 'ころぽん' | head -n1)
  xdotool windowfocus --sync "$win"
  xdotool mousemove 1900 1190
  # A drill with some answers right and some wrong, then graded, then a
  # second drill under way so that a cell and its headers are lit.
  xdotool key --delay 30 Return 5 Return 7 Return 3 Return Tab Tab Tab Tab Tab Tab \
    Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab
  sleep 0.3
  xdotool key --delay 30 Return Return 4 Return 1 Return 6 Return
  sleep 1.2
  import -window "$win" "$2"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}
hint() { # <file>: the pointer resting on the start button, hint and all
  QT_QPA_PLATFORM=xcb "$bin" >/dev/null 2>&1 &
  local pid=$!
  local win x y
  win=$(xdotool search --sync --onlyvisible --name 'ころぽん' | head -n1)
  xdotool windowfocus --sync "$win"
  eval "$(xdotool getwindowgeometry --shell "$win")"
  x=$X; y=$Y
  xdotool mousemove $((x + 550)) $((y + 75))
  sleep 0.1
  xdotool mousemove $((x + 552)) $((y + 77))
  sleep 1
  import -window root -crop "840x560+$x+$y" +repage "$1"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}
shoot 1 "$out/drill@1x.png"
shoot 2 "$out/drill@2x.png"
cp "$out/drill@1x.png" "$out/window.png"
hint "$out/hint.png"
identify "$out/window.png" "$out/drill@1x.png" "$out/drill@2x.png" "$out/hint.png"
