#!/bin/bash
# A click that gives the window the input focus reaches the program (SDL would drop a press handled
# within 10 ms of a focus change). Two windows under openbox: the other one has the focus, then the
# demo's window is activated and clicked at once, five times; every press must arrive.
#   sdl_focus_click.sh DEMO   (run inside an X display, e.g. under xvfb-run; needs openbox and xdotool)
demo="$1"
command -v openbox > /dev/null || { echo "openbox is not installed"; exit 77; }
logA="$(mktemp)"
logB="$(mktemp)"
logWM="$(mktemp)"
trap 'kill "$a" "$b" "$wm" 2> /dev/null; rm -f "$logA" "$logB" "$logWM"' EXIT
. "$(dirname "$0")/../window_manager.sh"
start_window_manager "$logWM" || exit 1
"$demo" > "$logA" 2>&1 &
a=$!
"$demo" > "$logB" 2>&1 &
b=$!
for _ in $(seq 1 200); do
  grep -q '^mouse' "$logA" && grep -q '^mouse' "$logB" && break
  sleep 0.1
done
windowA="$(xdotool search --pid "$a" 2> /dev/null | tail -n 1)"
windowB="$(xdotool search --pid "$b" 2> /dev/null | tail -n 1)"
[ -n "$windowA" ] && [ -n "$windowB" ] || { echo "the two windows did not open"; exit 1; }
# The other window moves away from the corner of the demo's window that is clicked.
for _ in $(seq 1 50); do
  xdotool windowmove "$windowB" 700 450
  sleep 0.1
  xdotool getwindowgeometry "$windowB" | grep -q 'Position: 7[0-9][0-9],[4-9][0-9][0-9]' && break
done
for _ in 1 2 3 4 5; do
  xdotool windowactivate --sync "$windowB" > /dev/null 2>&1
  xdotool mousemove --window "$windowA" 40 40
  sleep 0.3
  xdotool windowactivate "$windowA" click 1 > /dev/null 2>&1
  sleep 0.5
done
# Every press shows in the demo's log as a pointer report with the left button down (late under load).
for _ in $(seq 1 30); do
  [ "$(grep -c ' 1$' "$logA")" -ge 5 ] && break
  sleep 0.1
done
seen="$(grep -c ' 1$' "$logA")"
if [ "$seen" -lt 5 ]; then
  echo "$((5 - seen)) of 5 clicks that focused the window were lost"
  echo "windows $windowA $windowB; the demo's log ends:"; tail -n 5 "$logA"
  exit 1
fi
exit 0
