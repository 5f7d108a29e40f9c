#!/bin/bash
# A window killed from outside (windowkill: the X connection taken away) or destroyed from outside
# (windowclose) ends the program cleanly: the shutdown handler runs, the status is 0 and Xlib says nothing
# on the terminal.
#   sdl_window_kill.sh DEMO windowkill|windowclose   (run inside an X display, e.g. under xvfb-run)
demo="$1"
how="${2:-windowkill}"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
"$demo" > "$log" 2>&1 &
pid=$!
# The first pointer report means the window is open and the program is polling.
for _ in $(seq 1 200); do
  grep -q '^mouse' "$log" && break
  sleep 0.1
done
if ! grep -q '^mouse' "$log"; then
  echo "the demo never started polling:"; cat "$log"; kill -TERM "$pid"; exit 1
fi
window="$(xdotool search --name '^sdl_demo$' | head -n 1)"
if [ -z "$window" ]; then
  echo "no window named sdl_demo"; kill -TERM "$pid"; exit 1
fi
xdotool "$how" "$window"
wait "$pid"
status=$?
cat "$log"
if [ "$status" -ne 0 ]; then
  echo "exit status $status after $how, expected 0"; exit 1
fi
if ! grep -q '^shutdown' "$log"; then
  echo "the shutdown handler did not run"; exit 1
fi
if grep -qi 'X connection\|XIO\|X Error' "$log"; then
  echo "Xlib's message reached the terminal"; exit 1
fi
exit 0
