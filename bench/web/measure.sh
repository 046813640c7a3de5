#!/usr/bin/env bash
# The web page against a plain hand-written one (bench/web/plain.html) in
# headless Chromium: the time from the start of navigation to the first input
# box accepting a key, both pages opened in turn, RUNS times each; then the
# size of rectifier.html, whole and gzipped. With SERIES above 1 it does that
# SERIES times, each with a fresh browser, and gives the ratio of each and
# their median: single series differ by 10-20 ms on a shared machine.
#   bench/web/measure.sh [RUNS] [WEB_BUILD] [SERIES]   (default 15, build-web, 1)
# Builds the page first (scripts/build-web.sh) when there is none.
set -euo pipefail
cd "$(dirname "$0")/../.."
RUNS=${1:-15}
WEB=${2:-build-web}
SERIES=${3:-1}
page=$WEB/rectifier.html

[ -f "$page" ] || bash scripts/build-web.sh
if [ ! -f "$page" ]; then
  echo "no $page: the web build makes no page (toolkit/web/ missing?)" >&2
  exit 1
fi

echo "-- start-up, navigation start to the first key accepted (headless Chromium)"
ratios=()
for ((series = 1; series <= SERIES; series++)); do
  out=$(/usr/bin/python3 bench/web/measure_startup.py "$RUNS" "$page" bench/web/plain.html)
  echo "$out"
  ratios+=("$(sed -n 's/^ratio .*: \([0-9.]*\) .*/\1/p' <<<"$out")")
done
if [ "$SERIES" -gt 1 ]; then
  echo "ratio of each series: ${ratios[*]}"
  printf '%s\n' "${ratios[@]}" | /usr/bin/python3 -c \
    'import statistics, sys; print("median of the series: %.2f" % statistics.median(float(x) for x in sys.stdin))'
fi

echo "-- size"
whole=$(stat -c %s "$page")
gz=$(gzip -9 -c "$page" | wc -c)
echo "$page: $whole bytes ($((whole / 1024)) KiB), gzipped $gz bytes ($((gz / 1024)) KiB)"
