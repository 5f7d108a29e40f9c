#!/usr/bin/env bash
# Instructions per tick of the engine on the bench worlds, with a gcc and a clang build, counted with
# callgrind over ticks 200..700: each world runs once to tick 200 and once to tick 700, and the difference
# of the two totals over 500 ticks is the figure (start-up, loading and placement cancel).
#   bench/tick_instructions.sh [GCC_BUILD [CLANG_BUILD]]
# GCC_BUILD defaults to build, CLANG_BUILD to build-clang; a folder without a build is configured
# (RelWithDebInfo, the clang one with clang and clang++), and zoalab and sim_ticks are built in both. Without clang the clang
# column is left out. Needs valgrind.
#
# The worlds (bench/worlds; seed 1, run by zoalab):
#   CROWDB   the benchmark's crowded world: 250 + 250 animals of two species, one plant group
#   CROWDP   250 + 250 animals of two sample species (CROWD, GRAZERS), one plant group
#   GROUPS2  250 + 250 animals of the same two sample species around two plant groups, held at the
#            population limit of 500
#   SPARSE   25 + 25 animals of two plant eaters at a limit of 50, at most 20 plants anywhere
#   PLANTY   plant-rich: 100 long-lived plants anywhere, 30 + 30 animals at a limit of 60
#   SLOTS    every species slot active and named; 150 + 150 animals placed (only slots 0 and 1 take part)
# and the world of bench/sim/tick_bench.cpp (seed 1000) run by sim_ticks, with blocks of eight entries and
# of four (the census takes blocks of eight where the processor has 256-bit lanes, which valgrind passes
# on; every other x86-64 processor runs blocks of four).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
command -v valgrind > /dev/null || { echo "tick_instructions.sh: valgrind is not installed" >&2; exit 1; }
worlds=(CROWDB CROWDP GROUPS2 SPARSE PLANTY SLOTS)

# Configures (when needed) and builds the two programs in build dir $1 with C++ compiler $2 and C compiler $3.
# (Debugging information in the DWARF 4 format: valgrind gives up on what clang 14 writes by default.)
prepare() {
  local dir=$1 cxx=$2 cc=$3
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    CXX=$cxx CC=$cc cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS=-gdwarf-4 \
      -DCMAKE_C_FLAGS=-gdwarf-4 > /dev/null
  fi
  cmake --build "$dir" --target zoalab sim_ticks -j 2 > /dev/null
}

builds=()
names=()
gcc_build=${1:-$root/build}
prepare "$gcc_build" g++ gcc
builds+=("$(cd "$gcc_build" && pwd)")
names+=(gcc)
clang_build=${2:-$root/build-clang}
if command -v clang++ > /dev/null; then
  prepare "$clang_build" clang++ clang
  builds+=("$(cd "$clang_build" && pwd)")
  names+=(clang)
else
  echo "(clang++ is not installed: gcc only)"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root"/samples/*.SPC "$root"/bench/worlds/* "$work"/

# Total instructions of one command, as callgrind counts them.
count() {
  local n
  n=$( (cd "$work" && valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 > /dev/null) |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
  [ -n "$n" ] || { echo "tick_instructions.sh: callgrind could not count $*" >&2; exit 1; }
  echo "$n"
}
# Instructions per tick over ticks 200..700 of a command that takes the tick count where TICKS stands.
per_tick() {
  local a b args200=() args700=()
  for arg in "$@"; do
    args200+=("${arg/#TICKS/200}")
    args700+=("${arg/#TICKS/700}")
  done
  a=$(count "${args200[@]}")
  b=$(count "${args700[@]}")
  echo $(((b - a) / 500))
}

echo "instructions per tick (callgrind, ticks 200..700)"
printf '%-24s' world
printf '%10s' "${names[@]}"
echo
for w in "${worlds[@]}"; do
  printf '%-24s' "$w"
  for b in "${builds[@]}"; do
    printf '%10s' "$(per_tick "$b/tools/zoalab/zoalab" "$w" --seed 1 --every 1000000 --ticks TICKS)"
  done
  echo
done
# sim_ticks takes the tick count first and the seed second.
printf '%-24s' "bench world"
for b in "${builds[@]}"; do
  printf '%10s' "$(per_tick "$b/bench/sim/sim_ticks" TICKS 1000)"
done
echo
printf '%-24s' "bench world, blocks of 4"
for b in "${builds[@]}"; do
  printf '%10s' "$(per_tick "$b/bench/sim/sim_ticks" TICKS 1000 0 narrow)"
done
echo
