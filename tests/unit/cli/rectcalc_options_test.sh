#!/usr/bin/env bash
# The added options through the real program: exit codes, nothing on standard
# output for wrong usage, warnings only on standard error.
# usage: rectcalc_options_test.sh [EMULATOR...] PATH_TO_RECTCALC
set -u
# The captions are pinned to Russian, so the locale of the run decides nothing.
bin=("$@" --lang ru)
# shellcheck source=check.sh
. "$(dirname "$0")/check.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

out=$("${bin[@]}" --parts 12 5 50 1 | tail -n 4); rc=$?
check "parts lines" $'Стандартная ёмкость\t6800\tмкФ\nНоминальное напряжение конденсатора\t16\tВ\nКласс диодов по напряжению\t50\tВ\nКласс диодов по току\t1.5\tА' "$out"
check "parts exit" 0 "$rc"

while IFS= read -r args; do
  # shellcheck disable=SC2086
  "${bin[@]}" $args >"$tmp/out" 2>"$tmp/err"; rc=$?
  check "exit for: $args" 2 "$rc"
  check "stdout for: $args" "" "$(cat "$tmp/out")"
  [ -s "$tmp/err" ] || { echo "FAIL: no message for: $args"; failures=$((failures + 1)); }
done <<'ARGS'
--parts --series E5 12 5 50 1
--parts --tolerance 100 12 5 50 1
--parts --tolerance -1 12 5 50 1
--ripple --diode-drop abc 12 5 50 1
--parts 12 5 50 1 --tolerance
--series E12 12 5 50 1
--diode-drop 0.7 12 5 50 1
ARGS

printf '12\t5\t50\t1\n12,5\t5\t50\t1\n1e309\t5\t50\t1\n' | "${bin[@]}" --batch --ripple >"$tmp/out" 2>"$tmp/err"; rc=$?
check "batch exit" 1 "$rc"
check "batch ripple columns" $'18\t1.45\t5307.85562632696\t15.6\t1.88\t1.56\t10.4\t5.13\n187.5\t1.45\t509.554140127389\t162.5\t19.6\t16.2\t109\t5.13\nERROR\tFloating point overflow' "$(cat "$tmp/out")"
check "batch warning names the line" 'rectcalc: warning: line 2: U "12,5" read as 125: the comma is not a decimal point here and was skipped' "$(cat "$tmp/err")"

"${bin[@]}" --quiet 12,5 5 50 1 >"$tmp/out" 2>"$tmp/err"; rc=$?
check "quiet exit" 0 "$rc"
check "quiet stderr" "" "$(cat "$tmp/err")"
"${bin[@]}" 12,5 5 50 1 >"$tmp/loud" 2>/dev/null
cmp -s "$tmp/out" "$tmp/loud" || { echo "FAIL: warnings changed stdout"; failures=$((failures + 1)); }

if [ "$failures" -ne 0 ]; then echo "$failures failure(s)"; exit 1; fi
echo "rectcalc options: all checks passed"
