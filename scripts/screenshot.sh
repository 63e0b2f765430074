#!/usr/bin/env bash
# Renders the window on a virtual X server after a "search" on the default
# inputs and writes docs/screenshot.png.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh test xdotool imagemagick
[ -x build/bin/quorvix ] || cmake --workflow --preset build
mkdir -p docs

xvfb-run -a -s "-screen 0 800x500x24" bash -c '
  set -euo pipefail
  build/bin/quorvix 2>/dev/null &
  app=$!
  trap "kill $app 2>/dev/null || true" EXIT
  window=$(xdotool search --sync --name "^Quorvix Ver0.14$" | head -n 1)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  # "search" sits at 120,168 in the client area, 75 x 25.
  xdotool mousemove $((X + 157)) $((Y + 180)) click 1
  sleep 0.5
  xdotool mousemove 0 0
  sleep 0.2
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage docs/screenshot.png
'
echo "Wrote docs/screenshot.png"
