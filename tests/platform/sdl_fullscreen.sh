#!/bin/bash
# Fullscreen and back, with F11 and Alt+Enter, keeps the 4:3 picture whole and the pointer where the mouse
# is, on a 16:9 display (the picture letterboxed), without a window manager or under openbox.
#   sdl_fullscreen.sh DEMO [openbox]   (run inside a 1280 x 720 X display, e.g. under xvfb-run)
demo="$1"
manager="$2"
log="$(mktemp)"
logWM="$(mktemp)"
trap 'kill "$pid" "$wm" 2> /dev/null; rm -f "$log" "$logWM"' EXIT
if [ "$manager" = openbox ]; then
  command -v openbox > /dev/null || { echo "openbox is not installed"; exit 77; }
  . "$(dirname "$0")/../window_manager.sh"
  start_window_manager "$logWM" || exit 1
fi
"$demo" > "$log" 2>&1 &
pid=$!
for _ in $(seq 1 200); do
  grep -q '^mouse' "$log" && break
  sleep 0.1
done
grep -q '^mouse' "$log" || { echo "the demo never started polling:"; cat "$log"; exit 1; }
window="$(xdotool search --name '^sdl_demo$' | head -n 1)"
[ -n "$window" ] || { echo "no window named sdl_demo"; exit 1; }
failed=0

size() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'; }
# Waits until the window has size $1 (the window manager may take a moment).
wait_size() {
  for _ in $(seq 1 50); do
    [ "$(size)" = "$1" ] && return 0
    sleep 0.1
  done
  echo "$2: window is $(size), expected $1"; failed=1
}
# Moves the pointer to window point ($1, $2) and checks the program sees screen pixel ($3, $4). The move
# is repeated: while a window manager is still placing the window, xdotool may place the pointer relative
# to where the window was a moment ago.
expect_pointer() {
  local seen=""
  for _ in $(seq 1 10); do
    xdotool mousemove --window "$window" "$1" "$2"
    sleep 0.3
    seen="$(grep '^mouse' "$log" | tail -n 1)"
    [ "$seen" = "mouse $3 $4 0" ] && return 0
  done
  echo "$5: window point $1,$2 gave \"$seen\", expected \"mouse $3 $4 0\""; failed=1
}
press() {
  [ "$manager" = openbox ] && xdotool windowactivate --sync "$window" > /dev/null 2>&1
  xdotool key --window "$window" "$1"
}

windowed="$(size)"
w="${windowed%x*}"
h="${windowed#*x}"
expect_pointer $((w / 2)) $((h / 2)) 320 175 "windowed"
for key in F11 alt+Return; do
  for round in 1 2; do
    press "$key"
    wait_size 1280x720 "$key fullscreen ($round)"
    # The picture is 960 x 720 in the middle: borders of 160 left and right.
    expect_pointer 640 360 320 175 "$key fullscreen centre"
    expect_pointer 160 0 0 0 "$key fullscreen top left"
    expect_pointer 1119 719 639 349 "$key fullscreen bottom right"
    expect_pointer 100 360 0 175 "$key fullscreen left border"
    press "$key"
    wait_size "$windowed" "$key back ($round)"
    expect_pointer $((w / 2)) $((h / 2)) 320 175 "$key back centre"
    expect_pointer 0 0 0 0 "$key back top left"
  done
done
kill "$pid"
wait "$pid" 2> /dev/null
[ "$failed" -eq 0 ] || { echo "log:"; tail -n 5 "$log"; }
exit "$failed"
