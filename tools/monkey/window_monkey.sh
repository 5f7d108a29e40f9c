#!/bin/bash
# Random window events (resizes, moves, fullscreen toggles, minimising, unmapping, pointer moves and clicks)
# to zoatrix or reelshow in an SDL window on an X display, then the way out; fails on a hang, a sanitizer
# report or a non-zero exit status.
# Usage: DISPLAY=:N tools/monkey/window_monkey.sh zoatrix|reelshow SEED STEPS COMMAND [ARGS...]
set -u
name=$1
RANDOM=$2
steps=$3
shift 3
dir=$(mktemp -d)
cd "$dir" || exit 1
"$@" > out.txt 2> err.txt &
pid=$!
wid=""
for _ in $(seq 50); do
  wid=$(xdotool search --name "^$name\$" 2> /dev/null | head -1)
  [ -n "$wid" ] && break
  sleep 0.2
done
if [ -z "$wid" ]; then
  echo "$name: no window appeared"
  kill "$pid"
  exit 1
fi
sleep 1
for ((i = 0; i < steps; i++)); do
  case $((RANDOM % 9)) in
    0) xdotool windowsize "$wid" $((RANDOM % 1200 + 1)) $((RANDOM % 900 + 1)) ;;
    1) xdotool windowmove "$wid" $((RANDOM % 800 - 100)) $((RANDOM % 600 - 100)) ;;
    2) xdotool key --window "$wid" F11 ;;
    3) xdotool key --window "$wid" alt+Return ;;
    4) xdotool mousemove --window "$wid" $((RANDOM % 700)) $((RANDOM % 500)) ;;
    5) xdotool mousemove --window "$wid" $((RANDOM % 700)) $((RANDOM % 500)) click $((RANDOM % 3 + 1)) ;;
    6) xdotool windowminimize "$wid"; sleep 0.2; xdotool windowmap "$wid"; xdotool windowactivate "$wid" 2> /dev/null ;;
    7) xdotool windowunmap "$wid"; sleep 0.1; xdotool windowmap "$wid" ;;
    8) sleep 0.$((RANDOM % 5)) ;;
  esac
  sleep 0.0$((RANDOM % 9))
done
# The way out: any key ends reelshow; Escape and y quit zoatrix from its main screen.
xdotool windowsize "$wid" 800 600
xdotool windowactivate "$wid" 2> /dev/null
for _ in 1 2 3 4 5 6; do
  kill -0 "$pid" 2> /dev/null || break
  if [ "$name" = reelshow ]; then
    xdotool key --window "$wid" q
  else
    xdotool key --window "$wid" Escape
    sleep 0.7
    xdotool key --window "$wid" y
  fi
  sleep 1.5
done
if kill -0 "$pid" 2> /dev/null; then
  echo "$name: still running after the way out (kept $dir)"
  kill "$pid"
  exit 1
fi
wait "$pid"
status=$?
if grep -q "ERROR: AddressSanitizer\|runtime error" err.txt; then
  echo "$name: sanitizer report in $dir/err.txt"
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "$name: exit status $status (kept $dir)"
  exit 1
fi
rm -rf "$dir"
echo "$name: $steps window events, ended with status 0"
