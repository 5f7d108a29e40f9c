#!/bin/bash
# A click that gives the window the input focus reaches the program (SDL would drop a press handled
# within 10 ms of a focus change). Two windows under openbox: the other one has the focus, then the
# demo's window is activated and clicked at once, five times; every press must arrive.
#   sdl_focus_click.sh DEMO   (run inside an X display, e.g. under xvfb-run; needs openbox and xdotool)
demo="$1"
command -v openbox > /dev/null || { echo "openbox is not installed"; exit 77; }
logA="$(mktemp)"
logB="$(mktemp)"
trap 'kill "$a" "$b" "$wm" 2> /dev/null; rm -f "$logA" "$logB"' EXIT
openbox --sm-disable > /dev/null 2>&1 &
wm=$!
for _ in $(seq 1 100); do
  xdotool get_num_desktops > /dev/null 2>&1 && break  # the window manager is up
  sleep 0.1
done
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
xdotool windowmove "$windowB" 600 300
lost=0
for _ in 1 2 3 4 5; do
  xdotool windowactivate --sync "$windowB" > /dev/null 2>&1
  xdotool mousemove --window "$windowA" 300 200
  sleep 0.3
  before="$(grep -c ' 1$' "$logA")"
  xdotool windowactivate "$windowA" click 1 > /dev/null 2>&1
  sleep 0.5
  after="$(grep -c ' 1$' "$logA")"
  [ "$after" -gt "$before" ] || lost=$((lost + 1))
done
if [ "$lost" -ne 0 ]; then
  echo "$lost of 5 clicks that focused the window were lost"; exit 1
fi
exit 0
