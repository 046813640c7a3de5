#!/usr/bin/env bash
# Physics check of rectcalc --ripple: a circuit simulator runs the same
# circuit (full bridge of near-ideal diodes, the computed capacitor, a
# constant-current load) and its peak-to-peak ripple and ripple factor must
# agree with rectcalc's within 1 %. The lowest voltage is compared through the
# sag below the charged peak, U - 2 x drop - lowest: within 1 % of the lowest
# voltage itself a wrong diode drop would pass (9.11 V against 9.04 V for a
# drop 5 % too small), within 1 % of the sag it does not.
# usage: ripple_ngspice_test.sh [EMULATOR...] PATH_TO_RECTCALC
# Exit 77 (skipped) when ngspice is not installed.
set -u
bin=("$@")
command -v ngspice >/dev/null 2>&1 || { echo "ngspice not found: skipped"; exit 77; }
failures=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Each diode is a DC source (its forward drop) in series with a switch that
# closes when the voltage across it is positive. A hysteresis of 1 nV over an
# on-resistance of 1 mOhm opens it as soon as its current turns negative;
# a larger one would drag the capacitor down after the peak.
netlist() { # U f I C_uF drop
  cat <<NET
* single-phase bridge, smoothing capacitor, constant-current load
V1 a b SIN(0 $1 $2)
Vd1 a m1 DC $5
S1 m1 p m1 p diode
Vd2 b m2 DC $5
S2 m2 p m2 p diode
Vd3 0 m3 DC $5
S3 m3 a m3 a diode
Vd4 0 m4 DC $5
S4 m4 b m4 b diode
C1 p 0 $4u IC=$(awk -v u="$1" -v d="$5" 'BEGIN { printf "%.15g", u - 2 * d }')
I1 p 0 DC $3
.model diode sw vt=0 vh=1n ron=0.1m roff=1g
.options reltol=1e-6 abstol=1e-12 vntol=1e-9
.tran $(awk -v f="$2" 'BEGIN { t = 1 / f; printf "%.6g %.6g 0 %.6g uic", t / 10000, 2 * t, t / 10000 }')
.meas tran vmax MAX v(p) from=$(awk -v f="$2" 'BEGIN { printf "%.6g to=%.6g", 0.5 / f, 2 / f }')
.meas tran vmin MIN v(p) from=$(awk -v f="$2" 'BEGIN { printf "%.6g to=%.6g", 0.5 / f, 2 / f }')
.four $(awk -v f="$2" 'BEGIN { printf "%.6g", 2 * f }') v(p)
.end
NET
}

near() { # name simulated computed
  if ! awk -v s="$2" -v c="$3" 'BEGIN { d = s - c; if (d < 0) d = -d; exit !(d <= 0.01 * s) }'; then
    echo "FAIL: $1: simulated $2, rectcalc $3"
    failures=$((failures + 1))
  fi
}

# The sag, U - 2 x drop - lowest, of the simulation and of rectcalc: within
# 1 % of the simulated sag plus half a unit of the third digit of rectcalc's
# lowest voltage (it prints three significant digits).
sag_near() { # name U drop simulated-lowest rectcalc-lowest
  local verdict
  if ! verdict=$(awk -v u="$2" -v d="$3" -v s="$4" -v c="$5" 'BEGIN {
      top = u - 2 * d; ss = top - s; cs = top - c
      m = c < 0 ? -c : c; unit = 1
      while (unit * 1000 <= m) unit *= 10
      while (unit * 100 > m) unit /= 10
      allowed = 0.01 * ss + unit / 2
      diff = ss - cs; if (diff < 0) diff = -diff
      printf "simulated %.6g V, rectcalc %.6g V, allowed %.3g V", ss, cs, allowed
      exit !(diff <= allowed) }'); then
    echo "FAIL: $1: sag U - 2 x drop - lowest: $verdict"
    failures=$((failures + 1))
  fi
}

# U p f I diode-drop
while read -r u p f i drop; do
  name="$u V $p % $f Hz $i A, drop $drop V"
  if ! "${bin[@]}" --quiet --ripple --diode-drop "$drop" "$u" "$p" "$f" "$i" >"$tmp/calc"; then
    echo "FAIL: $name: rectcalc failed"; failures=$((failures + 1)); continue
  fi
  read -r c pp lowest factor < <(awk -F'\t' 'NR == 3 { c = $2 } NR == 6 { pp = $2 }
    NR == 7 { lo = $2 } NR == 8 { rf = $2 } END { print c, pp, lo, rf }' "$tmp/calc")
  netlist "$u" "$f" "$i" "$c" "$drop" >"$tmp/circuit.cir"
  if ! ngspice -b "$tmp/circuit.cir" >"$tmp/log" 2>&1; then
    echo "FAIL: $name: ngspice failed"; tail -n 20 "$tmp/log"; failures=$((failures + 1)); continue
  fi
  read -r vmax vmin dc first < <(awk '$1 == "vmax" { mx = $3 } $1 == "vmin" { mn = $3 }
    $1 == "0" && $2 == "0" { dc = $3 } $1 == "1" && NF >= 6 { h1 = $3 }
    END { print mx, mn, dc, h1 }' "$tmp/log")
  if [ -z "$first" ]; then
    echo "FAIL: $name: no measurements in the simulator's output"; tail -n 20 "$tmp/log"
    failures=$((failures + 1)); continue
  fi
  simpp=$(awk -v a="$vmax" -v b="$vmin" 'BEGIN { printf "%.6g", a - b }')
  simfactor=$(awk -v h="$first" -v m="$dc" 'BEGIN { printf "%.6g", 100 * h / m }')
  echo "$name: C $c uF; ripple $simpp V (rectcalc $pp), lowest $vmin V (rectcalc $lowest)," \
    "ripple factor $simfactor % (rectcalc $factor)"
  near "$name: peak-to-peak ripple" "$simpp" "$pp"
  sag_near "$name: lowest voltage" "$u" "$drop" "$vmin" "$lowest"
  near "$name: ripple factor" "$simfactor" "$factor"
done <<'POINTS'
12 5 50 1 0
12 5 50 1 0.7
310 3 50 2 1
220 10 60 0.5 0
24 20 400 3 0.5
5 2 1000 0.1 0.35
POINTS

if [ "$failures" -ne 0 ]; then echo "$failures failure(s)"; exit 1; fi
echo "ripple model agrees with the circuit simulator"
