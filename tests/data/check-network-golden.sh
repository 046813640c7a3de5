#!/usr/bin/env bash
# Runs the inputs of tests/data/network_golden.tsv through `rectcalc --batch`
# and compares every output byte with the recorded ones.
#   check-network-golden.sh [WRAPPER...] RECTCALC
# A wrapper (qemu-aarch64 -L ..., wine) goes before the program.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
golden="$here/network_golden.tsv"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cut -f1-4 "$golden" >"$tmp/inputs"
cut -f5- "$golden" >"$tmp/expected"
"$@" --lang ru --batch <"$tmp/inputs" >"$tmp/actual"
rc=$?
if [ "$rc" -gt 1 ]; then
  echo "FAIL: rectcalc --batch exited with $rc"
  exit 1
fi
if ! cmp -s "$tmp/expected" "$tmp/actual"; then
  echo "FAIL: the outputs differ from $golden (recorded < > now):"
  diff <(paste "$tmp/inputs" "$tmp/expected") <(paste "$tmp/inputs" "$tmp/actual") | head -n 40
  exit 1
fi
echo "network golden: $(wc -l <"$golden") rows identical"
