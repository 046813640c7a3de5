#!/usr/bin/env bash
# Start-up cost of the calculator against the plain FLTK reference window:
# time from spawn to the mapped main window and resident memory once idle,
# measured by startup_probe under a private Xvfb, the two programs alternating
# run by run. Prints the medians and the ratios ours / reference.
#
#   bench/startup/measure.sh [RUNS]      # RUNS per program, default 21
#
# Builds build-bench (Release) first. Not part of the test command: the
# figures depend on the machine; bench/README.md keeps them.
set -euo pipefail
cd "$(dirname "$0")/../.."

RUNS=${1:-21}
BUILD=build-bench
TITLE='Расчёт выпрямителя'

if [ -z "${RECT_MEASURE_UNDER_X:-}" ]; then
  if [ -z "${NO_BUILD:-}" ]; then # NO_BUILD=1: measure the binaries as they are
    cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$BUILD" -j "${JOBS:-2}" --target rectifier startup_reference startup_probe >/dev/null
  fi
  RECT_MEASURE_UNDER_X=1 exec bash tests/e2e/with-xvfb.sh bash "$0" "$RUNS"
fi

probe="$BUILD/bin/startup_probe"
ours="$BUILD/bin/rectifier"
ref="$BUILD/bin/startup_reference"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# One unmeasured run each: fills the page cache and fontconfig's caches.
"$probe" "$TITLE" "$ours" >/dev/null
"$probe" "$TITLE" "$ref" >/dev/null

for i in $(seq 1 "$RUNS"); do
  # Alternate which goes first, so neither always follows the other.
  if [ $((i % 2)) -eq 0 ]; then
    "$probe" "$TITLE" "$ours" >>"$out/ours"
    "$probe" "$TITLE" "$ref" >>"$out/ref"
  else
    "$probe" "$TITLE" "$ref" >>"$out/ref"
    "$probe" "$TITLE" "$ours" >>"$out/ours"
  fi
done

median() { # FILE FIELD
  sed -n "s/.*$2=\([0-9]*\).*/\1/p" "$1" | sort -n | awk '{v[NR]=$1} END {
    if (NR % 2) print v[(NR+1)/2]; else print (v[NR/2] + v[NR/2+1]) / 2 }'
}

printf '%-22s %10s %10s %10s %12s\n' "median of $RUNS runs" "map (ms)" "CPU (ms)" "RSS (kB)" \
  "private (kB)"
for who in ours ref; do
  name=$([ "$who" = ours ] && echo rectifier || echo startup_reference)
  printf '%-22s %10.1f %10.1f %10s %12s\n' "$name" \
    "$(awk -v v="$(median "$out/$who" map_us)" 'BEGIN { print v / 1000 }')" \
    "$(awk -v v="$(median "$out/$who" cpu_us)" 'BEGIN { print v / 1000 }')" \
    "$(median "$out/$who" rss_kb)" "$(median "$out/$who" private_kb)"
done
for f in map_us cpu_us rss_kb private_kb; do
  printf 'ratio %-10s %.3f\n' "$f" \
    "$(awk -v a="$(median "$out/ours" $f)" -v b="$(median "$out/ref" $f)" 'BEGIN { print a / b }')"
done
