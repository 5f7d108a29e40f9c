#!/bin/bash
# Closing zoatrix's window from the window manager asks the quit question instead of ending at once:
# after the close request the program still runs, "n" keeps it, a second request and "y" end it (status 0).
#   sdl_close_asks.sh ZOATRIX   (run inside an X display, e.g. under xvfb-run; needs openbox, wmctrl,
#   xdotool, xwininfo and ffmpeg)
zoatrix="$(realpath "$1")"
command -v openbox > /dev/null || { echo "openbox is not installed"; exit 77; }
command -v ffmpeg > /dev/null || { echo "ffmpeg is not installed"; exit 77; }
command -v wmctrl > /dev/null || { echo "wmctrl is not installed"; exit 77; }
command -v xwininfo > /dev/null || { echo "xwininfo is not installed"; exit 77; }
work="$(mktemp -d)"
trap 'kill "$wm" 2> /dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/../window_manager.sh"
. "$(dirname "$0")/../zoatrix_window.sh"
start_window_manager "$work/openbox.log" || exit 1
cd "$work" || exit 1
"$zoatrix" > "$work/log" 2>&1 &
pid=$!
# The program's window that is mapped (the one that stays), then the introduction's first page (blue at
# screen pixel 90,100): the main screen is up and polling.
find_window "$pid" zoatrix || { echo "no zoatrix window"; cat "$work/log"; kill "$pid"; exit 1; }
wait_pixel 90 100 0000aa 600 || { echo "the introduction's page never showed"; cat "$work/log"; exit 1; }
alive() { kill -0 "$pid" 2> /dev/null; }
# The window manager passes a close request on only for a window it manages.
wait_managed "$window" || { cat "$work/log"; exit 1; }
# The window manager's close request (as its close button sends it), addressed to our window: unlike Alt+F4
# it does not depend on which window has the keyboard focus at that moment.
close_window() { wmctrl -i -c "$window"; }
# Waits until screen pixel (101, 19), in the message line, has colour $1 (red: the question is shown).
wait_question() {
  local seen=""
  for _ in $(seq 1 300); do
    seen="$(screen_pixel 101 19)"
    [ "$seen" = "$1" ] && return 0
    alive || break
    sleep 0.1
  done
  echo "$2 (message line $seen)"; cat "$work/log"; exit 1
}
close_window
wait_question aa0000 "no quit question after the close request"
alive || { echo "the close request ended the program at once"; cat "$work/log"; exit 1; }
xdotool key n
wait_question 000000 "the question stayed after \"n\""
alive || { echo "\"n\" to the quit question ended the program"; cat "$work/log"; exit 1; }
close_window
wait_question aa0000 "no quit question after the second close request"
xdotool key y
for _ in $(seq 1 100); do
  alive || break
  sleep 0.1
done
if alive; then
  echo "\"y\" to the quit question did not end the program"; kill "$pid"; exit 1
fi
wait "$pid"
status=$?
cat "$work/log"
[ "$status" -eq 0 ] || { echo "exit status $status, expected 0"; exit 1; }
exit 0
