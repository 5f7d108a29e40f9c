#!/bin/bash
# Long zoalab --check runs over the samples and crowded two-species worlds; prints the ticks run and stops at
# the first violation. Usage: tools/soak/soak.sh ZOALAB SAMPLES_DIR [TICKS_PER_SAMPLE] [SEEDS] [TICKS_PER_SEED]
set -u
ZOALAB=$(realpath "$1")
SAMPLES=$(realpath "$2")
SAMPLE_TICKS=${3:-250000}
SEEDS=${4:-100}
SEED_TICKS=${5:-20000}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK" || exit 1
cp "$SAMPLES"/*.ZOA "$SAMPLES"/*.SPC .

# species NAME g0..g8 metabolism threshold geneRate metabolismRate thresholdRate
species() {
  printf 'ver 1.0\r\n%s %s %s %s %s %s %s %s %s\r\n%s\r\n%s\r\n%s\r\n%s\r\n%s\r\n100\r\n' "${@:2}" > "$1.SPC"
}
# world NAME SPECIES0 SPECIES1 then the 19 settings in file order
world() {
  { printf 'ver 1.0\r\nY%s\r\nY%s\r\n' "$2" "$3"
    for _ in 1 2 3 4 5 6 7 8 9 10; do printf 'N\r\n'; done
    for v in "${@:4}"; do printf '%s\r\n' "$v"; done
    printf 'soak world\r\n'; } > "$1.ZOA"
}
species HUNT 9 13 13 14 13 10 8 12 11 50 150 10 10 10
species SWARM 13 13 9 14 8 13 11 15 0 40 120 10 10 10
species MUTA 13 14 9 14 13 10 8 12 11 60 80 100 100 100
species MUTB 9 9 13 14 14 13 11 10 12 30 60 100 100 100
species TANK 9 13 13 14 13 8 8 12 11 100 250 50 50 50
species TINY 9 13 9 14 13 8 13 12 9 1 1 100 100 100
#                          food sprout pmax life year sev pattern init max afood ienergy cost team hr rad rand seed bar res
world CROWD2 HUNT SWARM    200  100    100  100  500  0   1       250  500 1000  1000    500  3    0  8   0    1    0   0
world CROWD3 MUTA MUTB     150  100    100  60   500  0   2       250  500 800   600     200  3    0  8   0    7    0   0
world CROWD4 TANK HUNT     9999 100    100  9999 500  0   0       250  500 9999  9999    9999 3    0  8   0    9    0   0
world CROWD5 TINY SWARM    50   100    100  1    500  0   1       250  500 0     1       0    3    0  8   0    11   0   0

total=0
run() {
  if ! nice -n 15 "$ZOALAB" "$@" --check --every 1000000000 > /dev/null; then
    echo "soak: violation or failure in: zoalab $*" >&2
    echo "ticks run before it: $total"
    exit 1
  fi
}
for f in "$SAMPLES"/*.ZOA; do
  name=$(basename "$f" .ZOA)
  run "$name" --ticks "$SAMPLE_TICKS" --seed 1
  total=$((total + SAMPLE_TICKS))
  echo "$name: $SAMPLE_TICKS ticks"
done
for w in CROWD2 CROWD3 CROWD4 CROWD5; do
  for ((seed = 0; seed < SEEDS; seed++)); do
    run "$w" --ticks "$SEED_TICKS" --seed "$seed"
    total=$((total + SEED_TICKS))
  done
  echo "$w: $SEEDS seeds x $SEED_TICKS ticks"
done
echo "soak: $total ticks checked, 0 violations"
