#!/usr/bin/env bash
# The calculation core with the software extended type (bench_core) next to
# the same code on the x87 unit's long double (bench_core_x87), alternating
# the two programs; prints the median CPU time per call of each benchmark and
# the ratio software / x87.
#   bench/extended-vs-x87.sh [BUILD] [ROUNDS]     # defaults: build-bench 5
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build-bench}
ROUNDS=${2:-5}
if [ ! -x "$BUILD/bin/bench_core_x87" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRECT_BUILD_GUI=OFF \
    -DRECT_BUILD_TESTS=OFF >/dev/null
  cmake --build "$BUILD" -j "${JOBS:-2}" --target bench_core bench_core_x87
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for ((i = 0; i < ROUNDS; ++i)); do
  for variant in bench_core bench_core_x87; do
    "$BUILD/bin/$variant" --benchmark_format=csv --benchmark_min_time=0.2 2>/dev/null |
      awk -F, -v v="$variant" '/^"BM_/ {gsub(/"/, "", $1); print v "," $1 "," $4}' >>"$tmp/all"
  done
done
python3 - "$tmp/all" <<'PY'
import statistics, sys
times = {}
for line in open(sys.argv[1]):
    variant, name, cpu = line.strip().split(",")
    times.setdefault(name, {}).setdefault(variant, []).append(float(cpu))
print("%-28s %14s %14s %7s" % ("benchmark (ns per call)", "software", "x87", "ratio"))
for name, v in times.items():
    soft = statistics.median(v["bench_core"])
    hard = statistics.median(v["bench_core_x87"])
    print("%-28s %14.1f %14.1f %7.2f" % (name, soft, hard, soft / hard))
PY
