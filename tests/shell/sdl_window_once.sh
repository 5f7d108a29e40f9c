#!/bin/bash
# zoatrix makes its window once: from the start to the quit, exactly one top-level window of its own size
# is created and mapped on the display (no window made, dropped and made again for the renderer), and it is
# the one the program draws into. On the way the terminal gets at most one line (no sound card).
#   sdl_window_once.sh ZOATRIX   (run inside an X display of its own, e.g. under xvfb-run; needs xev and
#   xwininfo (x11-utils), xdotool and ffmpeg)
zoatrix="$(realpath "$1")"
for tool in xev xwininfo xdotool ffmpeg; do
  command -v "$tool" > /dev/null || { echo "$tool is not installed"; exit 77; }
done
work="$(mktemp -d)"
pid=""
spy=""
trap 'kill "$pid" "$spy" 2> /dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/../zoatrix_window.sh"
cd "$work" || exit 1
# Every window created, mapped or destroyed on the display, as the X server reports it.
xev -root -event substructure > "$work/events" 2>&1 &
spy=$!
for _ in $(seq 1 100); do
  [ -s "$work/events" ] || grep -q . "$work/events" && break
  sleep 0.1
done
"$zoatrix" > "$work/log" 2>&1 &
pid=$!
find_window "$pid" zoatrix || { echo "no zoatrix window"; cat "$work/log"; exit 1; }
wait_pixel 90 100 0000aa 600 || { echo "the introduction's page never showed"; cat "$work/log"; exit 1; }
# Keys go to the window under the pointer (no window manager gives the focus): Escape leaves the
# introduction, a second Escape asks the quit question.
screen_move 320 200
xdotool key Escape
for _ in $(seq 1 100); do
  [ "$(screen_pixel 90 100)" != 0000aa ] && break
  sleep 0.1
done
xdotool key Escape
wait_pixel 101 19 aa0000 100 || { echo "no quit question"; exit 1; }
xdotool key y
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || { echo "exit status $status"; cat "$work/log"; exit 1; }
# An X error after the window is gone (a late event sent to it) must not reach the terminal.
if grep -q 'X Error\|BadWindow' "$work/log"; then
  echo "an X error at the end:"; cat "$work/log"; exit 1
fi
kill "$spy"
wait "$spy" 2> /dev/null
spy=""
# CreateNotify lines are followed by "parent P, window W, (x,y), width W, height H"; the program's own
# windows of at least 320 x 240 (SDL may make small unmapped helper windows).
created="$(grep -A1 '^CreateNotify' "$work/events" |
  sed -n 's/^.*window \(0x[0-9a-f]*\), ([-0-9]*,[-0-9]*), width \([0-9]*\), height \([0-9]*\).*$/\1 \2 \3/p' |
  awk '$2 >= 320 && $3 >= 240 { print $1 }')"
mapped="$(grep -A1 '^MapNotify' "$work/events" | sed -n 's/^.*window \(0x[0-9a-f]*\), override NO.*$/\1/p')"
ours="$(printf '0x%x' "$window")"
if [ "$(echo "$created" | grep -c .)" -ne 1 ] || [ "$(echo "$mapped" | grep -c .)" -ne 1 ]; then
  echo "windows created: $(echo $created); mapped: $(echo $mapped); expected one"; exit 1
fi
[ "$created" = "$ours" ] || { echo "the window made ($created) is not the one drawn into ($ours)"; exit 1; }
# Run with SDL's own choice of sound driver: without a sound card the terminal gets one line at most.
if grep -q 'ALSA lib' "$work/log" || [ "$(grep -c . "$work/log")" -gt 1 ]; then
  echo "the terminal got more than one line:"; cat "$work/log"; exit 1
fi
exit 0
