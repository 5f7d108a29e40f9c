#!/usr/bin/env bash
# Instructions per tick of the engine on two crowded worlds, counted with callgrind over ticks 200..700:
# each world runs once to tick 200 and once to tick 700, and the difference of the two totals over 500
# ticks is the figure (start-up, loading and placement cancel).
#   bench/tick_instructions.sh [BUILD_DIR]      (default: build; needs valgrind)
# World "bench": the world of bench/sim/tick_bench.cpp (seed 1000), run by sim_ticks.
# World "pair":  bench/worlds/CROWDP.ZOA (250 + 250 animals of two sample species, one plant group),
#                seed 1, run by zoalab.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
command -v valgrind > /dev/null || { echo "tick_instructions.sh: valgrind is not installed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root"/samples/*.SPC "$root"/bench/worlds/* "$work"/

# Total instructions of one command, as callgrind counts them.
count() {
  (cd "$work" && valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 > /dev/null) |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

per_tick_lab() {
  local name=$1 world=$2 seed=$3
  local a b
  a=$(count "$build/tools/zoalab/zoalab" "$world" --seed "$seed" --every 1000000 --ticks 200)
  b=$(count "$build/tools/zoalab/zoalab" "$world" --seed "$seed" --every 1000000 --ticks 700)
  echo "$name: $(((b - a) / 500)) instructions per tick (ticks 200..700)"
}

# sim_ticks takes the tick count first and the seed second.
a=$(count "$build/bench/sim/sim_ticks" 200 1000)
b=$(count "$build/bench/sim/sim_ticks" 700 1000)
echo "bench world: $(((b - a) / 500)) instructions per tick (ticks 200..700)"
per_tick_lab "pair world" CROWDP 1
# The census takes blocks of eight entries where the processor has 256-bit lanes (valgrind passes them on);
# the same world with blocks of four, as every other x86-64 processor runs it:
a=$(count "$build/bench/sim/sim_ticks" 200 1000 0 narrow)
b=$(count "$build/bench/sim/sim_ticks" 700 1000 0 narrow)
echo "bench world, blocks of four: $(((b - a) / 500)) instructions per tick (ticks 200..700)"
