#!/usr/bin/env bash
# Exactness check of an engine change: runs every sample simulation and the crowded worlds of bench/worlds
# with an old and a new zoalab, same seeds, and compares the outputs (CSV rows and whole-state dumps) byte
# for byte; the benchmark world's sim_ticks hashes are compared as well when both drivers are given.
#   bench/compare_runs.sh OLD_ZOALAB NEW_ZOALAB [SEEDS] [TICKS] [OLD_SIM_TICKS NEW_SIM_TICKS]
# SEEDS defaults to 20 (seeds 1..SEEDS), TICKS to 5000. Exit status 0 when every run matched.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
old=$(realpath "$1")
new=$(realpath "$2")
seeds=${3:-20}
ticks=${4:-5000}
old_sim=${5:+$(realpath "$5")}
new_sim=${6:+$(realpath "$6")}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root"/samples/*.SPC "$root"/samples/*.ZOA "$root"/bench/worlds/* "$work"/
dumps="0,1,2,3,10,50,100,500,1000,2000,$((ticks / 2)),$((ticks - 1)),$ticks"

one() {  # world seed [extra option]
  local world=$1 seed=$2 extra=${3:-}
  local a b
  a=$(cd "$work" && "$old" "$world" --seed "$seed" --ticks "$ticks" --dump-at "$dumps" $extra 2>&1 | md5sum)
  b=$(cd "$work" && "$new" "$world" --seed "$seed" --ticks "$ticks" --dump-at "$dumps" $extra 2>&1 | md5sum)
  if [ "$a" != "$b" ]; then
    echo "DIFFERENT: $world --seed $seed $extra"
    return 1
  fi
}

failed=0
runs=0
for zoa in "$work"/*.ZOA; do
  world=$(basename "$zoa" .ZOA)
  for seed in $(seq 1 "$seeds"); do
    extra=""
    [ $((seed % 4)) -eq 0 ] && extra="--no-explosions"
    one "$world" "$seed" "$extra" || failed=$((failed + 1))
    runs=$((runs + 1))
  done
done
if [ -n "$old_sim" ] && [ -n "$new_sim" ]; then
  for seed in $(seq 1000 $((999 + seeds))); do
    if [ "$("$old_sim" "$ticks" "$seed" 1)" != "$("$new_sim" "$ticks" "$seed" 1)" ]; then
      echo "DIFFERENT: sim_ticks seed $seed"
      failed=$((failed + 1))
    fi
    runs=$((runs + 1))
  done
fi
echo "compare_runs: $runs runs of $ticks ticks, $failed different"
[ "$failed" -eq 0 ]
