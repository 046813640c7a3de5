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

# shellcheck source=report.sh
. bench/startup/report.sh
report "$out" "$RUNS" rectifier startup_reference
