#!/usr/bin/env bash
# Runs the design points of tests/data/supply_golden.tsv through
# `rectcalc --batch --check` with each recorded set of circuit options and
# compares every output byte with the recorded ones: the supply model uses
# the program's own elementary functions, so the Linux, Windows, ARM64 and
# Node builds must all give these bytes, the --json numbers at full
# precision and the --waveform bytes (as checksums) included.
#   check-supply-golden.sh [WRAPPER...] RECTCALC
#   check-supply-golden.sh --record RECTCALC     rewrites the file
# A wrapper (qemu-aarch64 -L ..., wine, node) goes before the program. The
# warnings in --json quote captions, so the language is pinned.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
golden="$here/supply_golden.tsv"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Each option set is a line "# options: ..." followed by its rows (inputs,
# then outputs).
option_sets=(
  "--check --source-resistance 1 --diode-drop 0.7 --esr 0.03"
  "--check --parts --source-resistance 0.3 --source-inductance 0.5e-3 --diode-drop 0.8 --diode-resistance 0.02 --esr 0.05"
  "--check --source-resistance 0.5 --source-inductance 1e-3 --diode-drop 0.7 --diode-resistance 0.01 --esr 0.05 --load-resistance 15 --mains-low 15"
  "--check"
  "--json --check --parts --ripple --source-resistance 1 --diode-drop 0.7 --esr 0.03"
)
inputs='12	5	50	1
7	10	50	0.5
9	5	60	2
24	20	400	3
48	2	50	10
400	1	50	0.05
330	5	50	0.2
30	40	50	1
5	5	400	0.1
12	5	50	20
12	0	50	1
1e4000	5	50	1
12,5	5	50	1'

# Two periods of --waveform, recorded as a checksum of their bytes.
waveforms=(
  "--check --source-resistance 1 --diode-drop 0.7 --esr 0.03 12 5 50 1"
  "--check --source-resistance 0.5 --source-inductance 1e-3 --diode-drop 0.7 --load-resistance 15 15 10 60 1"
)

record() {
  for options in "${option_sets[@]}"; do
    echo "# options: $options"
    # shellcheck disable=SC2086
    "$@" --lang ru --quiet --batch $options <<<"$inputs" | paste <(printf '%s\n' "$inputs") -
  done
  for options in "${waveforms[@]}"; do
    # shellcheck disable=SC2086
    echo "# waveform $options: $("$@" --lang ru --quiet $options --waveform - | tr -d '\r' | sha256sum | cut -d' ' -f1)"
  done
}

if [ "${1:-}" = "--record" ]; then
  shift
  record "$@" >"$golden"
  echo "recorded $golden"
  exit 0
fi
record "$@" | tr -d '\r' >"$tmp/actual"
if ! cmp -s "$golden" "$tmp/actual"; then
  echo "FAIL: the outputs differ from $golden (recorded < > now):"
  diff "$golden" "$tmp/actual" | head -n 40
  exit 1
fi
echo "supply golden: $(grep -vc '^#' "$golden") rows identical"
