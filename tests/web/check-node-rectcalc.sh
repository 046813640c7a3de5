#!/usr/bin/env bash
# rectcalc under Node must be the Linux rectcalc byte for byte: the golden
# network file through `node rectcalc.js --batch`, then a table of command
# lines (results, warnings, wrong usage, failed calculations, odd batch input)
# run through both programs, comparing standard output, standard error and the
# exit status; then output that cannot be written and input that cannot be
# read, which must end with status 3.
#   check-node-rectcalc.sh LINUX_RECTCALC RECTCALC_JS
# Ends with 77 (skipped) when either program is missing.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
native=$1
js=$2
for program in "$native" "$js"; do
  if [ ! -f "$program" ]; then
    echo "SKIP: no $program"
    exit 77
  fi
done
if ! command -v node >/dev/null; then
  echo "SKIP: no node"
  exit 77
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
# The golden rows warn on standard error by the hundred: shown only on failure.
if ! bash "$here/../data/check-network-golden.sh" node "$js" 2>"$tmp/golden.err"; then
  head -n 20 "$tmp/golden.err"
  failures=$((failures + 1))
fi
# The supply model's recorded design points, from its own elementary functions.
if ! bash "$here/../data/check-supply-golden.sh" node "$js"; then
  failures=$((failures + 1))
fi

# name | standard input (printf format, '-' for none) | arguments
cases=(
  "worked example|-|12 5 50 1"
  "parts and ripple|-|--parts --ripple --diode-drop 0.7 12 5 50 1"
  "E12 and a tolerance|-|--parts --series E12 --tolerance 5 12 5 50 1"
  "lenient input warns|-|12,5 5 50 1"
  "quiet|-|--quiet 12,5 5 50 1"
  "negative number argument|-|-12 5 50 1"
  "overflow fails with 1|-|1e4000 5 50 1"
  "zero frequency|-|12 5 0 1"
  "zero ripple with --parts|-|--parts 12 0 50 1"
  "wrapped exponents|-|1e4294967296 12e-4294967295 50 1"
  "too few inputs|-|12 5 50"
  "unknown option|-|--bogus 12 5 50 1"
  "bad series|-|--parts --series E7 12 5 50 1"
  "bad tolerance|-|--parts --tolerance 100 12 5 50 1"
  "help|-|--help"
  "version|-|--version"
  "batch with extras|12\t5\t50\t1\n24\t10\t60\t2.5\n|--batch --parts --ripple"
  "batch with bad lines|12\t5\t50\t1\nabc\n\n1\t2\t3\n12\t5\t0\t1\n1e4000\t5\t50\t1\n|--batch"
  "batch CRLF and a missing last newline|12\t5\t50\t1\r\n6,3\t1\t400\t0.2|--batch"
  "batch non-ASCII bytes|\xd0\xa3\t5\t50\t1\n12\xff\t5\t50\t1\n|--batch"
  "batch empty input|-|--batch"
  "check with a winding|-|--check --source-resistance 1 --diode-drop 0.7 --esr 0.03 12 5 50 1"
  "check with limits|-|--check --parts --source-inductance 1e-3 --dropout 12 --cap-ripple-rating 1 12 5 50 1"
  "check that cannot hold|-|--check --source-resistance 10 12 5 50 1"
  "check, bad value|-|--check --mains-low 100 12 5 50 1"
)

# Every case in both languages, each program told by --lang.
for row in "${cases[@]}"; do
  for lang in ru en; do
    IFS='|' read -r name input args <<<"$row"
    name="$name (--lang $lang)"
    args="--lang $lang $args"
    if [ "$input" = - ]; then
      : >"$tmp/in"
    else
      # shellcheck disable=SC2059
      printf "$input" >"$tmp/in"
    fi
    # shellcheck disable=SC2086
    "$native" $args <"$tmp/in" >"$tmp/out.native" 2>"$tmp/err.native"
    rc_native=$?
    # shellcheck disable=SC2086
    node "$js" $args <"$tmp/in" >"$tmp/out.js" 2>"$tmp/err.js"
    rc_js=$?
    for stream in output error; do
      if ! cmp -s "$tmp/${stream:0:3}.native" "$tmp/${stream:0:3}.js"; then
        echo "FAIL: $name: standard $stream differs (Linux < > Node):"
        diff "$tmp/${stream:0:3}.native" "$tmp/${stream:0:3}.js" | head -n 20
        failures=$((failures + 1))
      fi
    done
    if [ "$rc_native" != "$rc_js" ]; then
      echo "FAIL: $name: exit status $rc_native on Linux, $rc_js under Node"
      failures=$((failures + 1))
    fi
  done
done

# Without --lang both read the locale variables: Node's own environment, not
# a made-up one. name | variables | the first caption
locales=0
while IFS='|' read -r name settings want; do
  locales=$((locales + 1))
  # shellcheck disable=SC2086
  env -u LC_ALL -u LC_MESSAGES -u LANG $settings "$native" 12 5 50 1 >"$tmp/out.native" 2>&1
  # shellcheck disable=SC2086
  env -u LC_ALL -u LC_MESSAGES -u LANG $settings node "$js" 12 5 50 1 >"$tmp/out.js" 2>&1
  if ! cmp -s "$tmp/out.native" "$tmp/out.js"; then
    echo "FAIL: locale, $name: the output differs (Linux < > Node):"
    diff "$tmp/out.native" "$tmp/out.js" | head -n 10
    failures=$((failures + 1))
  fi
  first=$(head -n 1 "$tmp/out.js")
  if [ "${first%%$'\t'*}" != "$want" ]; then
    echo "FAIL: locale, $name: Node's first caption is '${first%%$'\t'*}', not '$want'"
    failures=$((failures + 1))
  fi
done <<'ROWS'
nothing set||Diode voltage
LANG Russian|LANG=ru_RU.UTF-8|Напряжение диодов
LANG C|LANG=C|Diode voltage
LC_MESSAGES before LANG|LC_MESSAGES=ru LANG=en_US.UTF-8|Напряжение диодов
LC_ALL before the others|LC_ALL=POSIX LC_MESSAGES=ru_RU.UTF-8 LANG=ru_RU.UTF-8|Diode voltage
empty LC_ALL skipped|LC_ALL= LANG=ru_RU.UTF-8|Напряжение диодов
ROWS

# Standard output that cannot be written and standard input that cannot be
# read: status 3 and the Linux message. (A closed descriptor cannot be tried
# here: Node opens /dev/null in its place before the program starts.)
# name # command run by bash -c with "$@" the program # standard error
io_cases=0
while IFS='#' read -r name command message; do
  io_cases=$((io_cases + 1))
  bash -c "$command" _ node "$js" 2>"$tmp/err.js"
  rc_js=$?
  if [ "$rc_js" != 3 ] || [ "$(cat "$tmp/err.js")" != "$message" ]; then
    echo "FAIL: $name: status $rc_js, message: $(cat "$tmp/err.js")"
    failures=$((failures + 1))
  fi
done <<CASES
full disk#"\$@" 12 5 50 1 >/dev/full#rectcalc: cannot write standard output: no space left on the device
full disk in batch#printf '12\t5\t50\t1\n' | "\$@" --batch >/dev/full#rectcalc: cannot write standard output: no space left on the device
a folder as input#"\$@" --batch <"$tmp" >/dev/null#rectcalc: cannot read standard input: it is a directory
write-only input#"\$@" --batch 0>"$tmp/write-only" >/dev/null#rectcalc: cannot read standard input: it is not open for reading
CASES
# A reader that has gone: Node ignores SIGPIPE, so endless input must end on
# the failed write. timeout is only a bound.
io_cases=$((io_cases + 1))
yes $'12\t5\t50\t1' 2>/dev/null | timeout 20 node "$js" --batch 2>"$tmp/err.js" | head -n 1 >"$tmp/out.js"
rc_js=${PIPESTATUS[1]}
if [ "$rc_js" != 3 ] || [ "$(cat "$tmp/out.js")" != $'18\t1.45\t5307.85562632696\t15.6' ] ||
  [ "$(cat "$tmp/err.js")" != "rectcalc: cannot write standard output: the pipe has no reader any more" ]; then
  echo "FAIL: broken pipe: status $rc_js, output $(head -c 100 "$tmp/out.js"), message: $(cat "$tmp/err.js")"
  failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures difference(s) between rectcalc and rectcalc.js"
  exit 1
fi
echo "rectcalc.js: ${#cases[@]} command lines in two languages and $locales locales give the" \
  "Linux bytes and exit status;" \
  "$io_cases failed writes and reads end with status 3"
