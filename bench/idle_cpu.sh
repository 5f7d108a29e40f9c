#!/bin/sh
# What an idle zoatrix window costs: the process's own CPU time (utime + stime of /proc/PID/stat, all its
# threads) over 20 seconds, as a share of one core, for each waiting state and each SDL renderer.
#
#   bench/idle_cpu.sh [ZOATRIX] [SECONDS]      (DISPLAY must name a display, e.g. an Xvfb)
#
# States: the main screen (a mascot walks during the first half minute), the main screen once the mascot
# has gone ("still", measured from 40 s on), a dialog waiting (World/Controls), the quit question; each
# without an audio device, and the main screen once more with music playing into SDL's dummy audio driver
# (so the synthesiser's share shows on its own). Renderers: "surface" (the host enlarges frames into the
# window's pixels itself), SDL's software renderer and OpenGL (llvmpipe where there is no graphics
# processor); the host picks by itself when SDL_RENDER_DRIVER is not set, shown as "default" (surface where
# the display offers no direct rendering, as Xvfb does).
set -eu
ZOATRIX=${1:-build/shell/zoatrix}
SECONDS_MEASURED=${2:-20}
SETTLE=3
if [ -z "${DISPLAY:-}" ]; then
  echo "idle_cpu.sh: DISPLAY is not set (start an Xvfb and set DISPLAY)" >&2
  exit 2
fi
ZOATRIX=$(cd "$(dirname "$ZOATRIX")" && pwd)/$(basename "$ZOATRIX")
WORK=$(mktemp -d /tmp/zoatrix-idle-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
HZ=$(getconf CLK_TCK)
HOLD=$((SECONDS_MEASURED * 1000 + 40000 + 60000))

# Scripts that bring the program into each state and then hold it there.
printf 'key Esc\nwait %d\n' "$HOLD" >"$WORK/main.script"
printf 'key Esc\nwait 1500\nclick 100 5\nwait 300\nmove 100 18\nwait 300\nclick 100 18\nwait %d\n' "$HOLD" \
  >"$WORK/dialog.script"
printf 'key Esc\nwait 1500\nkey Esc\nwait %d\n' "$HOLD" >"$WORK/quit.script"

cpu_ticks() {
  # Fields 14 and 15 of /proc/PID/stat, counted after the closing parenthesis of the command name.
  sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'
}

measure() {  # renderer state audio
  renderer=$1
  state=$2
  audio=$3
  settle=$SETTLE
  script=$state
  if [ "$state" = still ]; then settle=40; script=main; fi
  (
    cd "$WORK"
    if [ "$renderer" != default ]; then export SDL_RENDER_DRIVER="$renderer"; fi
    if [ "$audio" = music ]; then export SDL_AUDIODRIVER=dummy; else export SDL_AUDIODRIVER=none; fi
    exec "$ZOATRIX" --script "$WORK/$script.script" >/dev/null 2>&1
  ) &
  pid=$!
  sleep "$settle"
  before=$(cpu_ticks "$pid")
  sleep "$SECONDS_MEASURED"
  after=$(cpu_ticks "$pid")
  kill -INT "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v r="$renderer" -v s="$state" -v a="$audio" -v t=$((after - before)) -v hz="$HZ" -v d="$SECONDS_MEASURED" \
    'BEGIN { printf "%-9s %-7s %-8s %6.2f %%\n", r, s, a, 100 * t / hz / d }'
}

echo "renderer  state   audio    CPU of one core over ${SECONDS_MEASURED} s"
for renderer in ${RENDERERS:-surface software opengl default}; do
  for state in ${STATES:-main still dialog quit}; do
    measure "$renderer" "$state" none
  done
  measure "$renderer" main music
done
