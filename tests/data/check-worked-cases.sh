#!/usr/bin/env bash
# Runs the inputs of tests/data/worked_cases.tsv through `rectcalc --batch`
# and compares each line with the table's outputs.
#   check-worked-cases.sh [WRAPPER...] RECTCALC
# A wrapper (qemu-aarch64 -L ..., wine) goes before the program.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
table="$here/worked_cases.tsv"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

grep -v '^#' "$table" | grep -v '^$' >"$tmp/rows"
if [ ! -s "$tmp/rows" ]; then
  echo "FAIL: $table has no rows"
  exit 1
fi
cut -f2-5 "$tmp/rows" >"$tmp/inputs"
cut -f6-9 "$tmp/rows" >"$tmp/expected"
"$@" --lang ru --batch <"$tmp/inputs" 2>"$tmp/stderr" | tr -d '\r' >"$tmp/actual"
rc=${PIPESTATUS[0]}
if [ "$rc" -ne 0 ]; then
  echo "FAIL: rectcalc --batch exited with $rc"
  cat "$tmp/stderr"
  exit 1
fi
if ! cmp -s "$tmp/expected" "$tmp/actual"; then
  echo "FAIL: the outputs differ from $table (expected < > now):"
  diff <(paste <(cut -f1 "$tmp/rows") "$tmp/expected") <(paste <(cut -f1 "$tmp/rows") "$tmp/actual")
  exit 1
fi
echo "worked cases: $(wc -l <"$tmp/rows") rows as in the table"
