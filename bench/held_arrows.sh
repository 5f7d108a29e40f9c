#!/bin/bash
# How far a held value arrow moves its value in a 1.5 s hold, on a quiet machine and with two busy
# processes at normal priority beside it (the hold should give the same count every time: first single
# repeats, then faster, then as fast as the drawing allows).
#
#   bench/held_arrows.sh [ZOATRIX] [HOLDS]      (DISPLAY must name a display, e.g. an Xvfb; needs xdotool,
#                                                xwininfo and ffmpeg)
#
# Real X input: xdotool opens Life/Animals and holds the up arrow of "Animal Food Energy" (1000 at the
# start, 0..9999, one a step) with mousedown, sleep HOLD_SECONDS (default 1.5), mouseup. The count is read
# back without reading digits: the down arrow is then tapped once at a time (one step each, every tap
# waited for on the screen) until the value's box shows exactly what it showed before the hold. LOADS
# (default "0 2") lists the numbers of busy processes to hold with; they run only during the hold.
set -u
ZOATRIX=${1:-build/shell/zoatrix}
HOLDS=${2:-5}
HOLD_SECONDS=${HOLD_SECONDS:-1.5}
if [ -z "${DISPLAY:-}" ]; then
  echo "held_arrows.sh: DISPLAY is not set (start an Xvfb and set DISPLAY)" >&2
  exit 2
fi
for tool in xdotool xwininfo ffmpeg; do
  command -v "$tool" >/dev/null || { echo "held_arrows.sh: $tool is not installed" >&2; exit 2; }
done
ZOATRIX=$(cd "$(dirname "$ZOATRIX")" && pwd)/$(basename "$ZOATRIX")
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../tests/zoatrix_window.sh"
WORK=$(mktemp -d /tmp/zoatrix-arrows-XXXXXX)
PID=""
BUSY=""
stop_busy() {
  for b in $BUSY; do kill "$b" 2>/dev/null; done
  for b in $BUSY; do wait "$b" 2>/dev/null; done
  BUSY=""
}
trap 'stop_busy; [ -z "$PID" ] || kill "$PID" 2>/dev/null; rm -rf "$WORK"' EXIT
cd "$WORK" || exit 1

# The value's box of row 2 (screen pixels 242..287 x 137..152, inside its frame) as a checksum.
value_box() {
  window_geometry
  local x0 y0 x1 y1
  x0=$(display_x 242); y0=$(display_y 137); x1=$(display_x 287); y1=$(display_y 152)
  ffmpeg -loglevel error -f x11grab -video_size "$((x1 - x0))x$((y1 - y0))" -i "$DISPLAY+$x0,$y0" \
    -frames:v 1 -f rawvideo -pix_fmt rgb24 - 2>/dev/null | md5sum | cut -c1-32
}

# Waits until the box shows something other than $1 (at most 10 s); prints what it shows.
box_changed_from() {
  local seen
  for _ in $(seq 1 100); do
    seen=$(value_box)
    [ "$seen" != "$1" ] && { echo "$seen"; return 0; }
    sleep 0.1
  done
  echo "$1"
  return 1
}

# Waits until the box shows the same thing three reads in a row (the hold's last steps drawn).
box_settled() {
  local last seen same=0
  last=$(value_box)
  while [ "$same" -lt 3 ]; do
    sleep 0.1
    seen=$(value_box)
    if [ "$seen" = "$last" ]; then same=$((same + 1)); else same=0; last=$seen; fi
  done
  echo "$last"
}

"$ZOATRIX" >"$WORK/log" 2>&1 &
PID=$!
find_window "$PID" zoatrix || { echo "no zoatrix window" >&2; cat "$WORK/log" >&2; exit 1; }
wait_pixel 90 100 0000aa 600 || { echo "the introduction never showed" >&2; exit 1; }
screen_move 320 200
xdotool key Escape
for _ in $(seq 1 100); do
  [ "$(screen_pixel 90 100)" != 0000aa ] && break
  sleep 0.1
done
# Life, then its second item (Animals).
screen_move 162 5
xdotool click 1
wait_pixel 232 39 ffffff 100 || { echo "the Life menu did not open" >&2; exit 1; }
screen_move 170 33
xdotool click 1
# The panel's grey face beside its title.
wait_pixel 60 60 aaaaaa 100 || { echo "Life/Animals did not open" >&2; exit 1; }

echo "load  steps in a ${HOLD_SECONDS} s hold of a value arrow"
for load in ${LOADS:-0 2}; do
  counts=""
  for _ in $(seq 1 "$HOLDS"); do
    before=$(box_settled)
    i=0
    while [ "$i" -lt "$load" ]; do
      sh -c 'while :; do :; done' &
      BUSY="$BUSY $!"
      i=$((i + 1))
    done
    [ "$load" -eq 0 ] || sleep 0.5
    screen_move 328 141
    xdotool mousedown 1
    sleep "$HOLD_SECONDS"
    xdotool mouseup 1
    now=$(box_settled)
    stop_busy
    steps=0
    screen_move 303 141
    while [ "$now" != "$before" ]; do
      xdotool click 1
      now=$(box_changed_from "$now") || { echo "a tap on the down arrow did not step the value" >&2; exit 1; }
      steps=$((steps + 1))
      [ "$steps" -lt 2000 ] || { echo "the value never came back" >&2; exit 1; }
    done
    counts="$counts $steps"
  done
  echo "$load    $counts"
done
xdotool key Escape
kill "$PID" 2>/dev/null
wait "$PID" 2>/dev/null
PID=""
