#!/bin/sh
# Start-up to the first frame in the window, and the resident memory after a minute of a run.
#
#   bench/startup_memory.sh [ZOATRIX] [RUNS]      (DISPLAY must name a display, e.g. an Xvfb)
#
# The first frame: zoatrix with ZOA_TIMING set reports, when its first picture that is not all black
# reaches the window, the seconds since the process started (from /proc, 10 ms steps); RUNS starts, music into SDL's dummy audio
# driver (so the soundfont loads as it does with a sound card). The memory: VmRSS and VmHWM of
# /proc/PID/status after 60 s of `zoatrix DEMO` (the run begins at once), with the same audio and without,
# for the host's own choice of renderer and for OpenGL (RENDERERS), with where it goes (see breakdown).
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
printf 'wait 1500\n' >short.script
printf 'wait 70000\n' >long.script

echo "first picture (not all black) after start (s):"
i=0
while [ "$i" -lt "$RUNS" ]; do
  SDL_AUDIODRIVER=dummy ZOA_TIMING=1 "$ZOATRIX" --script short.script 2>&1 | sed -n 's/^zoatrix: first picture \([0-9.]*\) s after start$/  \1/p'
  i=$((i + 1))
done

# Where the memory goes: resident kB per kind of mapping (from /proc/PID/smaps): the graphics libraries
# (OpenGL's software rasteriser and LLVM, present only when a renderer uses OpenGL), other libraries and
# the program's code, the heap (our own records, SDL's and FluidSynth's small allocations) and other
# anonymous memory (the soundfont's samples, the renderer's buffers, our frames and pages). A second run
# without an audio device shows the synthesiser's and the soundfont's share as the difference.
breakdown() {
  awk '/^[0-9a-f]+-[0-9a-f]+ /{ name = $6; kind = "other libraries and code";
         if (name == "") kind = "anonymous (samples, buffers, frames)";
         else if (name == "[heap]") kind = "heap";
         else if (name ~ /LLVM|dri|libGL|mesa|llvm/) kind = "OpenGL libraries (LLVM, rasteriser)";
         else if (name ~ /^\[/) kind = "anonymous (samples, buffers, frames)" }
       /^Rss:/ { rss[kind] += $2 }
       END { for (k in rss) printf "    %8d kB  %s\n", rss[k], k }' "/proc/$1/smaps" | sort -rn
}

for audio in dummy none; do
  for renderer in ${RENDERERS:-default opengl}; do
    (
      if [ "$renderer" != default ]; then export SDL_RENDER_DRIVER="$renderer"; fi
      export SDL_AUDIODRIVER="$audio"
      exec "$ZOATRIX" --script long.script DEMO >/dev/null 2>&1
    ) &
    pid=$!
    sleep 60
    echo "after 60 s of a run of DEMO, renderer $renderer, audio $audio (music $([ "$audio" = dummy ] && echo plays || echo silent)):"
    grep -E '^(VmRSS|VmHWM)' "/proc/$pid/status" | sed 's/^/  /'
    breakdown "$pid"
    kill -INT "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
done
