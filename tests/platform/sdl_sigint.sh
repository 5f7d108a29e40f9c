#!/bin/bash
# SIGINT on the SDL host ends the program cleanly: the shutdown handler runs and the status is 0.
#   sdl_sigint.sh DEMO   (run inside an X display, e.g. under xvfb-run)
set -m  # background jobs keep the default SIGINT action (a script would otherwise start them ignoring it)
demo="$1"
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
kill -INT "$pid"
wait "$pid"
status=$?
cat "$log"
if [ "$status" -ne 0 ]; then
  echo "exit status $status after SIGINT, expected 0"; exit 1
fi
if ! grep -q '^shutdown' "$log"; then
  echo "the shutdown handler did not run"; exit 1
fi
exit 0
