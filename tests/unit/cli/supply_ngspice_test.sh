#!/usr/bin/env bash
# Physics check of rectcalc --check: a circuit simulator runs the same supply
# (an EMF behind the winding's resistance and inductance, each diode a switch
# in series with a DC source for its drop and a resistor, the capacitor with
# its ESR, a constant-current or resistive load) at design points from 5 V
# logic supplies to 400 V valve supplies, and every figure must agree:
# voltages within 0.5 % (peak-to-peak and the ripple factors 1 %), RMS
# currents, VA, power factor and efficiency 1 %, peaks and the conduction
# angle 2 %, the inrush 3 %.
# usage: supply_ngspice_test.sh [EMULATOR...] PATH_TO_RECTCALC
# Exit 77 (skipped) when ngspice is not installed.
set -u
bin=("$@")
command -v ngspice >/dev/null 2>&1 || { echo "ngspice not found: skipped"; exit 77; }
failures=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

calc() { awk "BEGIN { printf \"%.12g\", $1 }"; }

# A snubber of 1 nF and 3.3 kOhm across each switch damps the ringing of the
# leakage inductance when a diode opens; it takes microamperes at mains
# frequency, far below every tolerance here, and the diode's current is
# measured in the switch alone (Vs1). It conducts when that current is above
# the simulator's noise, which grows with the voltage.
# The circuit; $1 = U, f, C_uF, I, Rs, Ls, drop, Rd, ESR, RL (0: current load),
# the initial capacitor voltage, and the analysis lines.
netlist() {
  local u=$1 f=$2 c=$3 i=$4 rs=$5 ls=$6 drop=$7 rd=$8 esr=$9 rl=${10} v0=${11} phase=${12}
  local winding="Rs a1 a2 $(calc "$rs + 1e-9")"
  if [ "$(calc "($ls > 0)")" = 1 ]; then winding="$winding
Ls a2 a $ls IC=0"; else winding="$winding
Vl a2 a DC 0"; fi
  local load="I1 p 0 DC $i"
  [ "$(calc "($rl > 0)")" = 1 ] && load="RL p 0 $rl"
  cat <<NET
* single-phase bridge supply
V1 a1 b SIN(0 $u $f 0 0 $phase)
$winding
Vd1 a m1 DC $drop
S1 m1 k1 m1 n1 diode
Vs1 k1 n1 DC 0
Cs1 m1 s1 1n
Rs1 s1 n1 3.3k
Rd1 n1 p $(calc "$rd + 1e-9")
Vd2 b m2 DC $drop
S2 m2 k2 m2 n2 diode
Vs2 k2 n2 DC 0
Cs2 m2 s2 1n
Rs2 s2 n2 3.3k
Rd2 n2 p $(calc "$rd + 1e-9")
Vd3 0 m3 DC $drop
S3 m3 k3 m3 n3 diode
Vs3 k3 n3 DC 0
Cs3 m3 s3 1n
Rs3 s3 n3 3.3k
Rd3 n3 a $(calc "$rd + 1e-9")
Vd4 0 m4 DC $drop
S4 m4 k4 m4 n4 diode
Vs4 k4 n4 DC 0
Cs4 m4 s4 1n
Rs4 s4 n4 3.3k
Rd4 n4 b $(calc "$rd + 1e-9")
Resr p cx $(calc "$esr + 1e-9")
Vc cx cc DC 0
C1 cc 0 ${c}u IC=$v0
$load
Bdev dev 0 V=v(p)-$v0
Bon on 0 V=u(i(Vs1)-1e-4*$i-1e-6*$u)
Bpin pin 0 V=-v(a1,b)*i(V1)
Bpout pout 0 V=v(p)*($( [ "$(calc "($rl > 0)")" = 1 ] && echo "v(p)/$rl" || echo "$i"))
Bsq sq 0 V=i(Vs1)*i(Vs1)
.model diode sw vt=0 vh=1n ron=0.1m roff=1g
.options reltol=1e-6 abstol=1e-12 vntol=1e-9 method=gear
NET
}

near() { # name simulated computed tolerance
  if ! awk -v s="$2" -v c="$3" -v t="$4" 'BEGIN { d = s - c; if (d < 0) d = -d; if (s < 0) s = -s
      exit !(d <= t * s) }'; then
    echo "FAIL: $1: simulated $2, rectcalc $3 (tolerance $4)"
    failures=$((failures + 1))
  fi
}

row() { awk -F'\t' -v n="$1" 'NR == n { print $2 }' "$tmp/calc"; }

# U p f I Rs Ls drop Rd ESR RL periods (simulated, from the mean voltage
# rectcalc gives; the last one is measured), and 1 where the worst case (the
# mains 10 % low) is simulated too. With an inductance the diodes need some
# resistance, or the simulator's time step collapses.
while read -r u p f i rs ls drop rd esr rl periods low; do
  [ -z "$u" ] && continue
  name="$u V $p % $f Hz $i A, Rs $rs L $ls drop $drop Rd $rd ESR $esr RL $rl"
  began=$SECONDS
  opts=(--check --source-resistance "$rs" --source-inductance "$ls" --diode-drop "$drop"
    --diode-resistance "$rd" --esr "$esr")
  [ "$rl" != 0 ] && opts+=(--load-resistance "$rl")
  if ! "${bin[@]}" --quiet "${opts[@]}" "$u" "$p" "$f" "$i" >"$tmp/calc"; then
    echo "FAIL: $name: rectcalc failed"; failures=$((failures + 1)); continue
  fi
  c=$(row 5); vmean=$(row 6); vmin=$(row 7); vmax=$(row 8); pp=$(row 9); rrms=$(row 10)
  rh1=$(row 11); icap=$(row 12); dpk=$(row 13); drms=$(row 14); davg=$(row 15); cond=$(row 16)
  isrc=$(row 17); va=$(row 18); pf=$(row 19); eff=$(row 20); ipk=$(row 21); i2t=$(row 22)
  worst=$(row 23)
  if [ "$vmean" = - ] || [ -z "$vmean" ]; then
    echo "FAIL: $name: rectcalc gives no steady state"; failures=$((failures + 1)); continue
  fi
  T=$(calc "1 / $f"); t1=$(calc "($periods - 1) / $f"); t2=$(calc "$periods / $f")
  tp=$(calc "($periods - 2) / $f")
  {
    netlist "$u" "$f" "$c" "$i" "$rs" "$ls" "$drop" "$rd" "$esr" "$rl" "$vmean" 0
    echo ".tran $(calc "$T / 2000") $t2 0 $(calc "$T / 2000") uic"
    for m in "vmax MAX v(p)" "vmin MIN v(p)" "prevmin MIN v(p) from=$tp to=$t1" "dav AVG v(dev)" \
      "drms RMS v(dev)" "icap RMS i(Vc)" "dpk MAX i(Vs1)" "drmsi RMS i(Vs1)" "davg AVG i(Vs1)" \
      "on AVG v(on)" "isrc RMS i(V1)" "pin AVG v(pin)" "pout AVG v(pout)"; do
      set -- $m
      if [ "$1" = prevmin ]; then echo ".meas tran $m"; else echo ".meas tran $m from=$t1 to=$t2"; fi
    done
    echo ".four $(calc "2 * $f") v(p)"
    echo ".end"
  } >"$tmp/circuit.cir"
  if ! ngspice -b "$tmp/circuit.cir" >"$tmp/log" 2>&1; then
    echo "FAIL: $name: ngspice failed"; tail -n 20 "$tmp/log"; failures=$((failures + 1)); continue
  fi
  m() { awk -v k="$1" '$1 == k && $2 == "=" { print $3; exit }' "$tmp/log"; }
  h1=$(awk '$1 == "1" && NF >= 6 { print $3; exit }' "$tmp/log")
  dc=$(awk '$1 == "0" && $2 == "0" { print $3; exit }' "$tmp/log")
  if [ -z "$(m vmin)" ] || [ -z "$h1" ]; then
    echo "FAIL: $name: no measurements in the simulator's output"; tail -n 20 "$tmp/log"
    failures=$((failures + 1)); continue
  fi
  # Settled: the last period's lowest voltage is the one before's.
  near "$name: settled (lowest voltage, last two periods)" "$(m prevmin)" "$(m vmin)" 0.0005
  smean=$(calc "$vmean + $(m dav)")
  srms=$(calc "100 * sqrt($(m drms)^2 - $(m dav)^2) / $smean")
  near "$name: mean voltage" "$smean" "$vmean" 0.005
  near "$name: lowest voltage" "$(m vmin)" "$vmin" 0.005
  near "$name: highest voltage" "$(m vmax)" "$vmax" 0.005
  near "$name: peak-to-peak" "$(calc "$(m vmax) - $(m vmin)")" "$pp" 0.01
  near "$name: ripple factor (RMS)" "$srms" "$rrms" 0.01
  near "$name: ripple factor (first harmonic)" "$(calc "100 * $h1 / $dc")" "$rh1" 0.01
  near "$name: capacitor RMS current" "$(m icap)" "$icap" 0.01
  near "$name: diode peak" "$(m dpk)" "$dpk" 0.02
  near "$name: diode RMS" "$(m drmsi)" "$drms" 0.01
  near "$name: diode average" "$(m davg)" "$davg" 0.01
  near "$name: conduction angle" "$(calc "360 * $(m on)")" "$cond" 0.02
  near "$name: source RMS" "$(m isrc)" "$isrc" 0.01
  near "$name: VA" "$(calc "$u / sqrt(2) * $(m isrc)")" "$va" 0.01
  near "$name: power factor" "$(calc "$(m pin) / ($u / sqrt(2) * $(m isrc))")" "$pf" 0.01
  near "$name: efficiency" "$(calc "100 * $(m pout) / $(m pin)")" "$eff" 0.01
  echo "$name: C $c uF; lowest $(m vmin) V (rectcalc $vmin), diode peak $(m dpk) A (rectcalc $dpk)," \
    "capacitor $(m icap) A (rectcalc $icap), PF $(calc "$(m pin) / ($u / sqrt(2) * $(m isrc))") (rectcalc $pf)"

  # Switch-on at the EMF's peak with the capacitor empty.
  if [ "$ipk" != - ]; then
    {
      netlist "$u" "$f" "$c" "$i" "$rs" "$ls" "$drop" "$rd" "$esr" "$rl" 0 90
      echo ".tran $(calc "$T / 40000") $(calc "0.75 * $T") 0 $(calc "$T / 40000") uic"
      echo ".meas tran ipk MAX i(Vs1) from=0 to=$(calc "0.75 * $T")"
      echo ".meas tran i2t INTEG v(sq) from=0 to=$(calc "0.75 * $T")"
      echo ".end"
    } >"$tmp/inrush.cir"
    if ! ngspice -b "$tmp/inrush.cir" >"$tmp/log" 2>&1 || [ -z "$(m ipk)" ]; then
      echo "FAIL: $name: ngspice failed on the inrush"; tail -n 20 "$tmp/log"
      failures=$((failures + 1)); continue
    fi
    near "$name: inrush peak" "$(m ipk)" "$ipk" 0.03
    near "$name: inrush I2t" "$(m i2t)" "$i2t" 0.03
    echo "  inrush $(m ipk) A (rectcalc $ipk), $(m i2t) A2s (rectcalc $i2t)"
  fi
  if [ "$low" = 1 ]; then
    ulow=$(calc "0.9 * $u")
    {
      netlist "$ulow" "$f" "$c" "$i" "$rs" "$ls" "$drop" "$rd" "$esr" "$rl" "$worst" 0
      echo ".tran $(calc "$T / 2000") $t2 0 $(calc "$T / 2000") uic"
      echo ".meas tran vmin MIN v(p) from=$t1 to=$t2"
      echo ".end"
    } >"$tmp/low.cir"
    if ! ngspice -b "$tmp/low.cir" >"$tmp/log" 2>&1 || [ -z "$(m vmin)" ]; then
      echo "FAIL: $name: ngspice failed on the worst case"; failures=$((failures + 1)); continue
    fi
    near "$name: worst-case lowest voltage" "$(m vmin)" "$worst" 0.005
    echo "  worst case $(m vmin) V (rectcalc $worst)"
  fi
  echo "  $((SECONDS - began)) s"
done <<'POINTS'
12 5 50 1 1 0 0.7 0 0.03 0 40 1
7 10 50 0.5 0.8 0 0.45 0.05 0.1 0 40 1
9 5 60 2 0.3 0.5e-3 0.8 0.02 0.05 0 60 1
24 20 400 3 0.2 50e-6 0.6 0.01 0.02 0 200 0
48 2 50 10 0.05 0.2e-3 0.9 0.005 0.01 0 150 0
16 3 50 20 0.02 0 1 0.003 0.005 0 100 0
400 1 50 0.05 50 0 1 0 0.5 0 15 0
330 5 50 0.2 20 10e-3 1 0.5 0.3 0 30 1
30 40 50 1 0.5 0 0.7 0 0.05 0 40 1
15 10 60 1 0.5 1e-3 0.7 0.01 0.05 15 60 1
230 5 50 0.3 10 0 1 0 0.2 770 15 0
5 5 400 0.1 0.5 0 0.35 0.1 0.2 0 200 1
POINTS

if [ "$failures" -ne 0 ]; then echo "$failures failure(s)"; exit 1; fi
echo "supply model agrees with the circuit simulator"
