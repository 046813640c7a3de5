#!/usr/bin/env bash
# The web page against a plain hand-written one (bench/web/plain.html) in
# headless Chromium: the time from the start of navigation to the first input
# box accepting a key, both pages opened in turn, RUNS times each; then the
# size of rectifier.html, whole and gzipped.
#   bench/web/measure.sh [RUNS] [WEB_BUILD]      (default 15, build-web)
# Builds the page first (scripts/build-web.sh) when there is none.
set -euo pipefail
cd "$(dirname "$0")/../.."
RUNS=${1:-15}
WEB=${2:-build-web}
page=$WEB/rectifier.html

[ -f "$page" ] || bash scripts/build-web.sh
if [ ! -f "$page" ]; then
  echo "no $page: the web build makes no page (toolkit/web/ missing?)" >&2
  exit 1
fi

echo "-- start-up, navigation start to the first key accepted (headless Chromium)"
/usr/bin/python3 bench/web/measure_startup.py "$RUNS" "$page" bench/web/plain.html

echo "-- size"
whole=$(stat -c %s "$page")
gz=$(gzip -9 -c "$page" | wc -c)
echo "$page: $whole bytes ($((whole / 1024)) KiB), gzipped $gz bytes ($((gz / 1024)) KiB)"
