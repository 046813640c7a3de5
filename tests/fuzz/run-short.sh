#!/usr/bin/env bash
# Short fuzzing run for the test command: builds the libFuzzer targets with
# clang (AddressSanitizer + UndefinedBehaviorSanitizer) in build-fuzz and runs
# each one for a bounded time on a copy of its committed seed corpus, so the
# committed corpus never changes. Exits non-zero when any target crashes,
# breaks an invariant, leaks or hangs.
#
#   tests/fuzz/run-short.sh            # 25 s per target (about 1.5 minutes)
#   tests/fuzz/run-short.sh 3600       # the longer run: one hour per target
#   KEEP_CORPUS=dir tests/fuzz/run-short.sh 600
#                                      # keeps the grown corpora in dir/<target>
#
# A failing input is written to build-fuzz/fuzz/crash-<target>-*; replay it with
#   build-fuzz/fuzz/fuzz_<target> <file>
# and, once fixed, add it to tests/fuzz/corpus/<target>/ so the replay test
# of every build keeps it.
set -euo pipefail
cd "$(dirname "$0")/../.."

SECONDS_EACH=${1:-25}
BUILD=build-fuzz
TARGETS=(str_to_real real_to_str rectifier_net extended)

cmake -S . -B "$BUILD" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
  -DRECT_FUZZ=ON -DRECT_SANITIZE=ON -DRECT_WERROR=ON \
  -DRECT_BUILD_GUI=OFF -DRECT_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "${JOBS:-2}" --target "${TARGETS[@]/#/fuzz_}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

failed=0
summary=()
for t in "${TARGETS[@]}"; do
  mkdir -p "$work/$t"
  cp tests/fuzz/corpus/"$t"/* "$work/$t"/
  log="$BUILD/fuzz/$t.log"
  echo "== fuzz_$t for ${SECONDS_EACH}s"
  status=0
  "$BUILD/fuzz/fuzz_$t" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
    -max_len=4096 -dict=tests/fuzz/numbers.dict -print_final_stats=1 \
    -artifact_prefix="$BUILD/fuzz/crash-$t-" "$work/$t" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1 runs in \2 s/p' "$log" | tail -n1)
  corpus=$(ls "$work/$t" | wc -l)
  if [ "$status" -ne 0 ]; then
    failed=1
    echo "FAILED (exit $status); the end of $log:"
    tail -n 40 "$log"
    summary+=("fuzz_$t: FAILED")
  else
    summary+=("fuzz_$t: ${runs:-? runs}, corpus $corpus files")
  fi
  if [ -n "${KEEP_CORPUS:-}" ]; then
    mkdir -p "$KEEP_CORPUS/$t"
    cp "$work/$t"/* "$KEEP_CORPUS/$t"/
  fi
done

echo "== fuzzing summary"
printf '%s\n' "${summary[@]}"
exit "$failed"
