#!/bin/sh
# Ticks a second of a run at MAX speed in the SDL window, on a quiet machine and with two busy processes
# at normal priority beside it (the target: 70, one a retrace, as long as the program gets the processor
# it needs), with the program's own CPU time as a share of one core.
#
#   bench/run_pace.sh [ZOATRIX] [SECONDS]      (DISPLAY must name a display, e.g. an Xvfb)
#
# zoatrix DEMO begins its run at once; with ZOA_TIMING set it reports at its end how many run frames
# (one a tick) it flipped and over how long. Renderers as in idle_cpu.sh (RENDERERS, default: the host's
# own choice). LOADS (default "0 2") lists the numbers of busy processes to measure with.
set -eu
ZOATRIX=${1:-build/shell/zoatrix}
SECONDS_MEASURED=${2:-20}
if [ -z "${DISPLAY:-}" ]; then
  echo "run_pace.sh: DISPLAY is not set (start an Xvfb and set DISPLAY)" >&2
  exit 2
fi
ZOATRIX=$(cd "$(dirname "$ZOATRIX")" && pwd)/$(basename "$ZOATRIX")
WORK=$(mktemp -d /tmp/zoatrix-pace-XXXXXX)
BUSY=""
trap 'for b in $BUSY; do kill "$b" 2>/dev/null || true; done; rm -rf "$WORK"' EXIT
HZ=$(getconf CLK_TCK)
printf 'wait %d\n' $((SECONDS_MEASURED * 1000 + 60000)) >"$WORK/hold.script"

cpu_ticks() {
  sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'
}

measure() {  # renderer busy-processes
  renderer=$1
  load=$2
  BUSY=""
  i=0
  while [ "$i" -lt "$load" ]; do
    sh -c 'while :; do :; done' &
    BUSY="$BUSY $!"
    i=$((i + 1))
  done
  (
    cd "$WORK"
    if [ "$renderer" != default ]; then export SDL_RENDER_DRIVER="$renderer"; fi
    export SDL_AUDIODRIVER=none ZOA_TIMING=1
    exec "$ZOATRIX" --script "$WORK/hold.script" DEMO >/dev/null 2>"$WORK/log"
  ) &
  pid=$!
  sleep 2
  before=$(cpu_ticks "$pid")
  sleep "$SECONDS_MEASURED"
  after=$(cpu_ticks "$pid")
  kill -INT "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  for b in $BUSY; do kill "$b" 2>/dev/null || true; done
  BUSY=""
  pace=$(sed -n 's/^.*run frames in [0-9.]* s: \([0-9.]*\) a second.*$/\1/p' "$WORK/log")
  awk -v r="$renderer" -v l="$load" -v p="${pace:-?}" -v t=$((after - before)) -v hz="$HZ" -v d="$SECONDS_MEASURED" \
    'BEGIN { printf "%-9s %5d  %12s  %6.1f %%\n", r, l, p, 100 * t / hz / d }'
}

echo "renderer  busy   ticks/second  CPU of one core (over ${SECONDS_MEASURED} s)"
for renderer in ${RENDERERS:-default}; do
  for load in ${LOADS:-0 2}; do
    measure "$renderer" "$load"
  done
done
