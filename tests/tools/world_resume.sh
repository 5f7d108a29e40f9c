#!/bin/bash
# Runs resumed from world files write exactly the files of the uninterrupted runs.
#   world_resume.sh ZOALAB SAMPLES BENCH_WORLDS WORK MODE
# MODE saved:      every sample and bench world, several save times, with and without explosions: the CSV,
#                  dumps, plot and recording of a run resumed from --save-world-at T equal the uninterrupted run's.
# MODE killed:     runs with --checkpoint-every killed with SIGKILL at random moments and resumed.
# MODE experiment: experiments with --checkpoint-dir killed with SIGKILL (the whole process group, as a
#                  scheduler does, or the main process alone) and started again with the same command, with
#                  --jobs and with --shard, give the uninterrupted experiment's files; SIGTERM saves first.
set -u
ZOALAB=$1
SAMPLES=$2
BENCH=$3
WORK=$4
MODE=$5
rm -rf "$WORK"
mkdir -p "$WORK"
cp "$SAMPLES"/*.ZOA "$SAMPLES"/*.SPC "$BENCH"/*.ZOA "$BENCH"/*.SPC "$WORK"/
cd "$WORK" || exit 1
RANDOM=$$

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

same() {
  for pair in "$@"; do
    cmp -s "${pair%%:*}" "${pair##*:}" || fail "${pair%%:*} and ${pair##*:} differ"
  done
}

# Waits for a file to exist while process pid runs; 0 when it does.
wait_for_file() {
  while [ ! -e "$1" ]; do
    kill -0 "$2" 2>/dev/null || return 1
    sleep 0.02
  done
}

if [ "$MODE" = saved ]; then
  ticks=160
  for world in *.ZOA; do
    name=${world%.ZOA}
    for explosions in "" --no-explosions; do
      opts=(--seed 11 --ticks $ticks --every 3 --dump-at 0,1,80,159,160 --check $explosions)
      "$ZOALAB" "$name" "${opts[@]}" --plot a.svg --record a.flc >a.csv 2>a.err || fail "$name: $(cat a.err)"
      for at in 0 1 77 160; do
        "$ZOALAB" "$name" "${opts[@]}" --plot b.svg --record b.flc --save-world-at $at w.zow >b.csv 2>b.err ||
          fail "$name saving at $at: $(cat b.err)"
        same a.csv:b.csv a.svg:b.svg a.flc:b.flc
        rm -f c.svg c.flc
        "$ZOALAB" --resume w.zow --check --plot c.svg --record c.flc $explosions >c.csv 2>c.err ||
          fail "$name resumed at $at: $(cat c.err)"
        same a.csv:c.csv a.svg:c.svg a.flc:c.flc
        # --ticks counts on from the world's time; the output options may be given again unchanged.
        [ $at = 77 ] || continue
        "$ZOALAB" --resume w.zow --ticks $((ticks - at)) --every 3 --dump-at 0,1,80,159,160 >d.csv 2>d.err ||
          fail "$name resumed with --ticks at $at: $(cat d.err)"
        same a.csv:d.csv
        # The world file holds the world, not an engine's notes: the plain engine continues it the same.
        "$ZOALAB" --resume w.zow --engine plain --plot e.svg >e.csv 2>e.err || fail "$name on the plain engine: $(cat e.err)"
        same a.csv:e.csv a.svg:e.svg
      done
    done
  done
  "$ZOALAB" --resume w.zow --every 4 >/dev/null 2>e.err && fail "a changed --every was accepted"
  grep -q -- "--every differs" e.err || fail "no reason for the changed --every: $(cat e.err)"
  printf 'not a world\n' >bad.zow
  "$ZOALAB" --resume bad.zow >/dev/null 2>e.err
  [ $? -eq 1 ] && grep -q "cannot resume from bad.zow: not a world file" e.err || fail "bad.zow: $(cat e.err)"
  exit 0
fi

if [ "$MODE" = killed ]; then
  for world in CROWDB DEMO; do
    opts=(--seed 3 --ticks 6000 --every 7 --dump-at 2500,5000)
    record=()
    [ $world = DEMO ] && record=(--record b.flc)
    "$ZOALAB" $world "${opts[@]}" --plot a.svg ${record[@]/b.flc/a.flc} >a.csv || fail "$world"
    for round in 1 2 3 4; do
      rm -f ck.zow
      "$ZOALAB" $world "${opts[@]}" --plot b.svg "${record[@]}" --checkpoint-every 400 ck.zow >/dev/null &
      pid=$!
      wait_for_file ck.zow $pid
      sleep "0.$((RANDOM % 40))"
      kill -KILL $pid 2>/dev/null
      wait $pid 2>/dev/null
      # A second kill, of the resumed run, before it ends.
      "$ZOALAB" --resume ck.zow --plot b.svg "${record[@]}" --checkpoint-every 400 ck.zow >/dev/null &
      pid=$!
      sleep "0.$((RANDOM % 20))"
      kill -KILL $pid 2>/dev/null
      wait $pid 2>/dev/null
      "$ZOALAB" --resume ck.zow --plot c.svg ${record[@]/b.flc/c.flc} --checkpoint-every 400 ck.zow >c.csv 2>c.err ||
        fail "$world round $round: $(cat c.err)"
      same a.csv:c.csv a.svg:c.svg
      [ $world = DEMO ] && same a.flc:c.flc
    done
  done
  exit 0
fi

if [ "$MODE" = experiment ]; then
  experiment=(DEMO --seeds 1-12 --ticks 3000 --every 20)
  "$ZOALAB" "${experiment[@]}" --jobs 1 --runs a.csv --summary a.txt --plot-bands a.svg --genotypes ag.csv ||
    fail "uninterrupted experiment"
  files=(a.csv:b.csv a.pop.csv:b.pop.csv a.txt:b.txt a.svg:b.svg ag.csv:bg.csv)
  outputs=(--runs b.csv --summary b.txt --plot-bands b.svg --genotypes bg.csv --checkpoint-dir ck
           --checkpoint-every 250)
  for jobs in 1 2; do
    for how in group main term; do
      rm -rf ck b.*
      for round in 1 2 3; do
        setsid "$ZOALAB" "${experiment[@]}" --jobs $jobs "${outputs[@]}" >/dev/null 2>k.err &
        pid=$!
        wait_for_file ck $pid
        sleep "0.$((RANDOM % 50 + 10))"
        case $how in
          group) kill -KILL -- -$pid 2>/dev/null ;;
          main) kill -KILL $pid 2>/dev/null ;;
          term) kill -TERM $pid 2>/dev/null ;;
        esac
        wait $pid 2>/dev/null
        status=$?
        if [ $how = term ] && [ $status -ne 0 ]; then
          [ $status -eq 143 ] && grep -q "the same command continues" k.err || fail "SIGTERM: $status $(cat k.err)"
        fi
      done
      "$ZOALAB" "${experiment[@]}" --jobs $jobs "${outputs[@]}" >/dev/null 2>k.err ||
        fail "restart with --jobs $jobs after $how: $(cat k.err)"
      same "${files[@]}"
    done
  done
  ls -a ck | grep -q '^\.zoatrix-save' && fail "temporary files of killed saves stayed in the checkpoint folder"
  # Two shards, each killed and restarted, merged.
  rm -rf ck
  for shard in 1 2; do
    "$ZOALAB" "${experiment[@]}" --jobs 2 --shard $shard/2 --runs s$shard.csv --checkpoint-dir ck \
      --checkpoint-every 250 >/dev/null 2>&1 &
    pid=$!
    wait_for_file ck $pid
    sleep "0.$((RANDOM % 50 + 10))"
    kill -KILL $pid 2>/dev/null
    wait $pid 2>/dev/null
    "$ZOALAB" "${experiment[@]}" --jobs 2 --shard $shard/2 --runs s$shard.csv --checkpoint-dir ck \
      --checkpoint-every 250 >/dev/null 2>k.err || fail "shard $shard: $(cat k.err)"
  done
  "$ZOALAB" merge s1.csv s2.csv --runs m.csv --summary m.txt --plot-bands m.svg || fail "merge"
  same a.csv:m.csv a.pop.csv:m.pop.csv a.txt:m.txt a.svg:m.svg
  # A checkpoint folder of another experiment is refused.
  "$ZOALAB" DEMO --seeds 1-12 --ticks 2000 --every 20 --jobs 1 --runs x.csv --checkpoint-dir ck >/dev/null 2>k.err &&
    fail "checkpoints of another experiment were used"
  grep -q "is from another experiment" k.err || fail "no reason: $(cat k.err)"
  exit 0
fi
fail "unknown mode $MODE"
