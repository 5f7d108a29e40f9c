#!/bin/sh
# The icon on a program's window: run under an X server (xvfb-run), as
#   window_icon.sh WORK PROGRAM ARGS...
# starts PROGRAM ARGS... in WORK with a script that keeps it open, waits for its window (named after the
# program) and for its _NET_WM_ICON to hold the icon in every size the programs give, then ends it.
# Prints the sizes found; exit status 0 when all are there.
work=$1
program=$2
shift 2
name=$(basename "$program")
cd "$work" || exit 2
printf 'wait 120000\n' > keep-open.script
"$program" --script keep-open.script "$@" > "$name-window.log" 2>&1 &
pid=$!
status=1
sizes=""
window=""
# Up to a minute for the window, then up to a minute for the icon: a busy machine may be slow, so each wait
# ends as soon as the thing itself is there.
for _ in $(seq 1 600); do
  kill -0 $pid 2>/dev/null || break
  if [ -z "$window" ]; then
    window=$(xdotool search --name "^$name\$" 2>/dev/null | head -n 1)
  fi
  if [ -n "$window" ]; then
    sizes=$(xprop -id "$window" _NET_WM_ICON 2>/dev/null | sed -n 's/.*Icon (\([0-9]*\) x \([0-9]*\)).*/\1x\2/p' | tr '\n' ' ')
    if [ "$sizes" = "16x16 32x32 48x48 64x64 128x128 " ]; then
      status=0
      break
    fi
  fi
  sleep 0.2
done
kill $pid 2>/dev/null
wait $pid 2>/dev/null
echo "$name: window ${window:-none}, _NET_WM_ICON sizes: ${sizes:-none}"
[ $status = 0 ] || cat "$name-window.log"
exit $status
