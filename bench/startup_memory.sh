#!/bin/sh
# Start-up to the first frame in the window, and the resident memory after a minute of a run.
#
#   bench/startup_memory.sh [ZOATRIX] [RUNS]      (DISPLAY must name a display, e.g. an Xvfb)
#
# The first frame: zoatrix with ZOA_TIMING set reports, when its first picture that is not all black
# reaches the window, the seconds since the process started (from /proc, 10 ms steps); RUNS starts, music into SDL's dummy audio
# driver (so the soundfont loads as it does with a sound card). The memory: VmRSS and VmHWM of
# /proc/PID/status after 60 s of `zoatrix DEMO` (the run begins at once), with the same audio.
set -eu
ZOATRIX=${1:-build/shell/zoatrix}
RUNS=${2:-5}
if [ -z "${DISPLAY:-}" ]; then
  echo "startup_memory.sh: DISPLAY is not set (start an Xvfb and set DISPLAY)" >&2
  exit 2
fi
ZOATRIX=$(cd "$(dirname "$ZOATRIX")" && pwd)/$(basename "$ZOATRIX")
WORK=$(mktemp -d /tmp/zoatrix-start-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
export SDL_AUDIODRIVER=dummy
printf 'wait 1500\n' >short.script
printf 'wait 70000\n' >long.script

echo "first picture (not all black) after start (s):"
i=0
while [ "$i" -lt "$RUNS" ]; do
  ZOA_TIMING=1 "$ZOATRIX" --script short.script 2>&1 | sed -n 's/^zoatrix: first picture \([0-9.]*\) s after start$/  \1/p'
  i=$((i + 1))
done

"$ZOATRIX" --script long.script DEMO >/dev/null 2>&1 &
pid=$!
sleep 60
echo "after 60 s of a run of DEMO:"
grep -E '^(VmRSS|VmHWM)' "/proc/$pid/status" | sed 's/^/  /'
kill -INT "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
