#!/usr/bin/env bash
# End-to-end checks of the rectcalc program:
#   rectcalc_test.sh [EMULATOR...] PATH_TO_RECTCALC
set -u
# The captions are pinned to Russian, so the locale of the run decides nothing.
bin=("$@" --lang ru)
plain=("$@")
# shellcheck source=check.sh
. "$(dirname "$0")/check.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

out=$("${bin[@]}" 12 5 50 1); rc=$?
check "single form text" $'Напряжение диодов\t18\tВ\nТок диодов\t1.45\tА\nЁмкость конденсатора, не менее\t5307.85562632696\tмкФ\nНапряжение конденсатора\t15.6\tВ' "$out"
check "single form exit" 0 "$rc"

out=$("${bin[@]}" -12 5 50 1 | head -n 1); check "negative first input" $'Напряжение диодов\t-18\tВ' "$out"

"${bin[@]}" 1e308 5 50 1 >"$tmp/out" 2>"$tmp/err"; rc=$?
check "fault exit" 1 "$rc"
check "fault message" "Floating point overflow" "$(cat "$tmp/err")"
check "fault prints no results" "" "$(cat "$tmp/out")"

"${bin[@]}" 1 2 3 >/dev/null 2>"$tmp/err"; rc=$?
check "usage exit" 2 "$rc"
grep -q '^Usage: rectcalc' "$tmp/err" || { echo "FAIL: usage text"; failures=$((failures + 1)); }
"${bin[@]}" --bogus >/dev/null 2>&1; check "unknown option exit" 2 "$?"
"${bin[@]}" --help >/dev/null; check "help exit" 0 "$?"
out=$("${bin[@]}" --version); check "version" "rectcalc" "${out%% *}"

out=$(printf '12\t5\t50\t1\r\n220\t10\t50\t0.5\n' | "${bin[@]}" --batch); rc=$?
check "batch text" $'18\t1.45\t5307.85562632696\t15.6\n330\t0.725\t72.3798494499131\t286' "$out"
check "batch exit" 0 "$rc"

out=$(printf '1e309\t5\t50\t1\n12 В\t5 %%\t50 Гц\t1 А\nonly one\n' | "${bin[@]}" --batch); rc=$?
check "batch errors go on" $'ERROR\tFloating point overflow\n18\t1.45\t5307.85562632696\t15.6\nERROR\texpected 4 tab-separated fields (U, p, f, I), got 1' "$out"
check "batch error exit" 1 "$rc"

# A megabyte-long line, binary junk, NUL bytes: an answer per line, no crash.
{ head -c 1048576 /dev/zero | tr '\0' '9'; printf '\t5\t50\t1\n'; } >"$tmp/huge"
out=$("${bin[@]}" --batch <"$tmp/huge"); rc=$?
check "huge line" $'ERROR\tFloating point overflow' "$out"
check "huge line exit" 1 "$rc"
head -c 200000 /dev/urandom >"$tmp/junk"
"${bin[@]}" --batch <"$tmp/junk" >"$tmp/out" 2>"$tmp/err"; rc=$?
[ "$rc" -le 1 ] || { echo "FAIL: junk exit $rc"; failures=$((failures + 1)); }
lines_in=$(tr -cd '\n' <"$tmp/junk" | wc -c)
lines_out=$(tr -cd '\n' <"$tmp/out" | wc -c)
[ $((lines_out - lines_in)) -le 1 ] && [ "$lines_out" -ge "$lines_in" ] ||
  { echo "FAIL: junk gave $lines_out lines for $lines_in"; failures=$((failures + 1)); }

# Standard output that cannot be written and standard input that cannot be
# read end the program with status 3 and a message, never with success.
# name # command run by bash -c with "$@" the program # exit # standard error
while IFS='#' read -r name command code message; do
  # The inner shell gets no locale: one the system lacks makes it warn on
  # standard error, which is read here.
  env -u LC_ALL -u LC_MESSAGES -u LANG bash -c "$command" _ "${bin[@]}" 2>"$tmp/err"; rc=$?
  check "$name: exit" "$code" "$rc"
  check "$name: message" "$message" "$(cat "$tmp/err")"
done <<CASES
full disk#"\$@" 12 5 50 1 >/dev/full#3#rectcalc: cannot write standard output: no space left on the device
full disk in batch#printf '12\t5\t50\t1\n' | "\$@" --batch >/dev/full#3#rectcalc: cannot write standard output: no space left on the device
closed output#"\$@" 12 5 50 1 >&-#3#rectcalc: cannot write standard output: it is not open for writing
help to a full disk#"\$@" --help >/dev/full#3#rectcalc: cannot write standard output: no space left on the device
a folder as input#"\$@" --batch <"$tmp" >/dev/null#3#rectcalc: cannot read standard input: it is a directory
closed input#"\$@" --batch <&- >/dev/null#3#rectcalc: cannot read standard input: it is not open for reading
write-only input#"\$@" --batch 0>"$tmp/write-only" >/dev/null#3#rectcalc: cannot read standard input: it is not open for reading
CASES

# A reader that has gone, with SIGPIPE ignored (as under Node): endless input
# must end at once with status 3, not run on. timeout is only a bound.
(
  trap '' PIPE
  yes $'12\t5\t50\t1' 2>/dev/null | timeout 20 "${bin[@]}" --batch 2>"$tmp/err" | head -n 1 >"$tmp/out"
  echo "${PIPESTATUS[1]}" >"$tmp/rc"
)
check "broken pipe: first answer" $'18\t1.45\t5307.85562632696\t15.6' "$(cat "$tmp/out")"
check "broken pipe: exit" 3 "$(cat "$tmp/rc")"
check "broken pipe: message" "rectcalc: cannot write standard output: the pipe has no reader any more" "$(cat "$tmp/err")"

# Where the program itself reads the locale: the first of LC_ALL, LC_MESSAGES
# and LANG that is set and not empty, "ru..." for Russian; --lang above all.
# name | variables (each VAR=value) | arguments before the inputs | first caption
while IFS='|' read -r name settings options want; do
  # shellcheck disable=SC2086
  out=$(env -u LC_ALL -u LC_MESSAGES -u LANG $settings "${plain[@]}" $options 12 5 50 1 | head -n 1)
  check "locale: $name" "$want" "${out%%$'\t'*}"
done <<'ROWS'
nothing set|||Diode voltage
LANG Russian|LANG=ru_RU.UTF-8||Напряжение диодов
LANG ru_UA|LANG=ru_UA||Напряжение диодов
LANG C|LANG=C||Diode voltage
LANG English|LANG=en_US.UTF-8||Diode voltage
LC_MESSAGES before LANG|LC_MESSAGES=ru_RU.UTF-8 LANG=C||Напряжение диодов
LC_ALL before the others|LC_ALL=C LC_MESSAGES=ru_RU.UTF-8 LANG=ru_RU.UTF-8||Diode voltage
empty LC_ALL skipped|LC_ALL= LANG=ru_RU.UTF-8||Напряжение диодов
--lang en over a Russian locale|LANG=ru_RU.UTF-8|--lang en|Diode voltage
--lang ru over no locale||--lang ru|Напряжение диодов
ROWS
"${plain[@]}" --lang xx 12 5 50 1 >"$tmp/out" 2>"$tmp/err"; rc=$?
check "unknown language: exit" 2 "$rc"
check "unknown language: nothing on standard output" "" "$(cat "$tmp/out")"
check "unknown language: message" "rectcalc: unknown language 'xx' (ru or en)" "$(head -n 1 "$tmp/err")"

if [ "$failures" -ne 0 ]; then echo "$failures failure(s)"; exit 1; fi
echo "rectcalc: all checks passed"
