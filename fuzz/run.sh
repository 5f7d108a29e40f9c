#!/bin/sh
# Builds the fuzz targets with clang's libFuzzer and runs each for FUZZ_SECONDS seconds on a copy of its
# corpus. Prints each target's executions, coverage and verdict; exits 1 when any target found a crash, a
# leak, a timeout or ran out of memory. Inputs that fail are written under the build folder's
# fuzz-artifacts/, never into the source tree; new corpus inputs go to its fuzz-work/.
#   fuzz/run.sh [TARGET...]      environment: FUZZ_SECONDS (60), BUILD_FUZZ (build-fuzz), JOBS, FUZZ_ARGS
set -u
cd "$(dirname "$0")/.." || exit 2
ROOT=$(pwd)
SECONDS_EACH=${FUZZ_SECONDS:-60}
BUILD=${BUILD_FUZZ:-build-fuzz}
case "$BUILD" in /*) BUILD=$(realpath --relative-to=. "$BUILD") ;; esac
JOBS=${JOBS:-$(nproc)}
ALL="simulation species world rsc voc midi images flic script tune recipe share"
TARGETS=${*:-$ALL}

# clang and libFuzzer's runtime (libclang-rt-14-dev on Debian 12) from Debian's packages when missing.
CXX_FUZZ=${CXX_FUZZ:-clang++-14}
CC_FUZZ=${CC_FUZZ:-clang-14}
probe=$(mktemp -d)
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$probe/p.cpp"
if ! "$CXX_FUZZ" -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" 2>/dev/null; then
  echo "fuzz: installing clang-14 and libclang-rt-14-dev"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq && $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang-14 libclang-rt-14-dev ||
    { echo "fuzz: cannot install clang"; rm -rf "$probe"; exit 2; }
fi
rm -rf "$probe"

cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOA_FUZZ=ON -DZOA_BENCH=OFF \
  -DCMAKE_C_COMPILER="$CC_FUZZ" -DCMAKE_CXX_COMPILER="$CXX_FUZZ" >/dev/null || exit 2
cmake --build "$BUILD" -j "$JOBS" --target fuzz_targets || exit 2

failed=0
summary=""
for t in $TARGETS; do
  exe="$BUILD/fuzz/fuzz_$t"
  [ -x "$exe" ] || { echo "fuzz: no target $t"; exit 2; }
  # Absolute paths: the targets work in a temporary folder of their own.
  work="$ROOT/$BUILD/fuzz-work/$t"
  artifacts="$ROOT/$BUILD/fuzz-artifacts/$t"
  mkdir -p "$work" "$artifacts"
  log="$BUILD/fuzz-work/$t.log"
  dict=""
  [ -f "fuzz/dict/$t.dict" ] && dict="-dict=$ROOT/fuzz/dict/$t.dict"
  echo "fuzz: $t for $SECONDS_EACH s"
  # shellcheck disable=SC2086
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 "$exe" -max_total_time="$SECONDS_EACH" -print_final_stats=1 -close_fd_mask=3 -timeout=10 \
    -rss_limit_mb=2048 -malloc_limit_mb=1024 -artifact_prefix="$artifacts/" $dict ${FUZZ_ARGS:-} \
    "$work" "$ROOT/fuzz/corpus/$t" >"$log" 2>&1
  status=$?
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1)
  if [ "$status" -eq 0 ]; then
    verdict=PASS
  else
    failed=1
    if grep -q 'ERROR: libFuzzer: timeout' "$log"; then verdict="FAIL (timeout)"
    elif grep -q 'out-of-memory\|malloc limit' "$log"; then verdict="FAIL (out of memory)"
    elif grep -q 'LeakSanitizer' "$log"; then verdict="FAIL (leak)"
    else verdict="FAIL (crash)"; fi
    verdict="$verdict: see $log and $artifacts"
  fi
  line=$(printf '%-11s %12s execs %8s/s  %-22s %s' "$t" "${execs:-?}" "${rate:-?}" "${cov:-cov: ?}" "$verdict")
  echo "$line"
  summary="$summary$line
"
done
echo
echo "fuzz summary ($SECONDS_EACH s a target):"
printf '%s' "$summary"
exit $failed
