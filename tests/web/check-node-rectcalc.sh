#!/usr/bin/env bash
# rectcalc under Node must be the Linux rectcalc byte for byte: the golden
# network file through `node rectcalc.js --batch`, then a table of command
# lines (results, warnings, wrong usage, failed calculations, odd batch input)
# run through both programs, comparing standard output, standard error and the
# exit status.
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

for row in "${cases[@]}"; do
  IFS='|' read -r name input args <<<"$row"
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

if [ "$failures" -ne 0 ]; then
  echo "$failures difference(s) between rectcalc and rectcalc.js"
  exit 1
fi
echo "rectcalc.js: ${#cases[@]} command lines give the Linux bytes and exit status"
