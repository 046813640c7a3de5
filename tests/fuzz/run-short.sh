#!/usr/bin/env bash
# Fuzzing with libFuzzer: builds the targets with clang (AddressSanitizer +
# UndefinedBehaviorSanitizer) in build-fuzz (or $FUZZ_BUILD_DIR), then for each target
#   1. replays its committed seed corpus tests/fuzz/corpus/<target>/, and
#   2. fuzzes from those seeds (on a copy, so the committed corpus never
#      changes).
# Exits non-zero when any target crashes, breaks an invariant, leaks or hangs.
#
#   tests/fuzz/run-short.sh                  # the test command's run: fixed seed and
#                                            # fixed run counts, same verdict every time
#   tests/fuzz/run-short.sh --explore 600    # exploring: 600 s per target, a fresh
#                                            # seed for each (printed in the summary)
#   tests/fuzz/run-short.sh --explore 600 --seed 4711
#                                            # the same exploring run again
#   KEEP_CORPUS=dir tests/fuzz/run-short.sh --explore 3600
#                                            # keeps the grown corpora in dir/<target>
#
# The fixed run is deterministic: address randomisation off (setarch -R), no
# time bound, no reloading of the corpus, the seeds handed over in sorted order
# (a directory listing's order differs between file systems). A time-bounded
# run is not: how many inputs it tries depends on the machine's speed.
#
# A failing input is written to build-fuzz/fuzz/crash-<target>-*; replay it with
#   build-fuzz/fuzz/fuzz_<target> <file>
# and, once fixed, add it to tests/fuzz/corpus/<target>/ so the replay test
# of every build keeps it.
set -euo pipefail
cd "$(dirname "$0")/../.."

# One entry per target: name and the number of inputs of the fixed run (about
# 30 to 35 s each on an idle 2-core machine; with the build some 2.5 minutes).
TARGETS=(
  str_to_real:500000
  real_to_str:300000
  rectifier_net:450000
  extended:800000
  fast_conv:80000
)
FIXED_SEED=20261216

explore=""
seed=""
while [ $# -gt 0 ]; do
  case "$1" in
  --explore) explore="$2"; shift 2 ;;
  --seed) seed="$2"; shift 2 ;;
  *) echo "usage: $0 [--explore SECONDS [--seed N]]" >&2; exit 2 ;;
  esac
done

BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
names=("${TARGETS[@]%%:*}")

cmake -S . -B "$BUILD" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
  -DRECT_FUZZ=ON -DRECT_SANITIZE=ON -DRECT_WERROR=ON \
  -DRECT_BUILD_GUI=OFF -DRECT_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "${JOBS:-2}" --target "${names[@]/#/fuzz_}"

# Some containers refuse to turn address randomisation off; the run still
# works, and says so.
norandom=(setarch -R)
if ! setarch -R true 2>/dev/null; then
  echo "note: setarch -R refused here, fuzzing with address randomisation on"
  norandom=()
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

failed=0
summary=()
for entry in "${TARGETS[@]}"; do
  t=${entry%%:*}
  runs=${entry#*:}
  bin="$BUILD/fuzz/fuzz_$t"
  log="$BUILD/fuzz/$t.log"
  mkdir -p "$work/$t"
  mapfile -t seeds < <(find tests/fuzz/corpus/"$t" -type f | LC_ALL=C sort)
  (IFS=,; printf '%s' "${seeds[*]}") >"$work/$t.seeds"

  echo "== fuzz_$t: replaying ${#seeds[@]} seeds"
  if ! "$bin" "${seeds[@]}" >"$log" 2>&1; then
    failed=1
    echo "FAILED on a committed seed; the end of $log:"
    tail -n 40 "$log"
    summary+=("fuzz_$t: a committed seed FAILED")
    continue
  fi

  common=(-timeout=10 -rss_limit_mb=2048 -max_len=4096 -dict=tests/fuzz/numbers.dict
    -print_final_stats=1 -reload=0 -seed_inputs=@"$work/$t.seeds"
    -artifact_prefix="$BUILD/fuzz/crash-$t-")
  if [ -n "$explore" ]; then
    s=${seed:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
    echo "== fuzz_$t: exploring for ${explore}s with -seed=$s"
    mode=(-seed="$s" -max_total_time="$explore")
    run=("$bin")
  else
    s=$FIXED_SEED
    echo "== fuzz_$t: $runs inputs with -seed=$s"
    mode=(-seed="$s" -runs="$runs")
    run=("${norandom[@]}" "$bin")
  fi
  status=0
  "${run[@]}" "${common[@]}" "${mode[@]}" "$work/$t" >"$log" 2>&1 || status=$?
  done_line=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1 runs in \2 s/p' "$log" | tail -n1)
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -n1 || true)
  corpus=$(find "$work/$t" -type f | wc -l)
  if [ "$status" -ne 0 ]; then
    failed=1
    echo "FAILED (exit $status); the end of $log:"
    tail -n 40 "$log"
    summary+=("fuzz_$t -seed=$s: FAILED")
  else
    summary+=("fuzz_$t -seed=$s: ${done_line:-? runs}, $cov, $corpus new inputs")
  fi
  if [ -n "${KEEP_CORPUS:-}" ]; then
    mkdir -p "$KEEP_CORPUS/$t"
    cp "${seeds[@]}" "$KEEP_CORPUS/$t"/
    find "$work/$t" -type f -exec cp {} "$KEEP_CORPUS/$t"/ \;
  fi
done

echo "== fuzzing summary"
printf '%s\n' "${summary[@]}"
exit "$failed"
