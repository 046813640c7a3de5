#!/usr/bin/env bash
# rectcalc --waveform and --plot: the CSV's header and density, the SVG
# parsed as XML with its curves' extremes read back through the axes and
# compared with the CSV, '-' for standard output, wrong usage, and (where
# rsvg-convert is installed) the picture rendered.
# usage: plot_test.sh [EMULATOR...] PATH_TO_RECTCALC
set -u
# The captions are pinned to Russian, so the locale of the run decides nothing.
bin=("$@" --lang ru)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }
py=/usr/bin/python3
[ -x "$py" ] || py=python3

args=(--check --source-resistance 1 --diode-drop 0.7 --esr 0.03)
for point in "12 5 50 1" "330 5 50 0.2 --source-inductance 10e-3" "15 10 60 1 --load-resistance 15"; do
  set -- $point
  u=$1 p=$2 f=$3 i=$4
  shift 4
  if ! "${bin[@]}" --quiet "${args[@]}" "$@" --waveform "$tmp/w.csv" --plot "$tmp/p.svg" \
    "$u" "$p" "$f" "$i" >"$tmp/out"; then
    fail "$point: rectcalc failed"; continue
  fi
  grep -q $'^\xd0\x9d\xd0\xb0\xd0\xb8\xd0\xbc\xd0\xb5\xd0\xbd\xd1\x8c\xd1\x88\xd0\xb5\xd0\xb5 ' "$tmp/out" ||
    fail "$point: the lines are missing when the files go elsewhere"
  if ! "$py" - "$tmp/w.csv" "$tmp/p.svg" "$f" <<'PY'; then
import csv, sys, xml.etree.ElementTree as ET
rows = list(csv.reader(open(sys.argv[1])))
assert rows[0] == ["t_s", "v_source_V", "v_rectified_V", "v_out_V", "i_diode_A", "i_cap_A",
                   "i_source_A"], rows[0]
data = [[float(x) for x in r] for r in rows[1:]]
period = 1 / float(sys.argv[3])
assert len(data) >= 4001, len(data)
assert abs(data[-1][0] - 2 * period) < 1e-8 * period, data[-1][0]
for r in rows[1:]:
    for x in r:
        assert "e" not in x.lower() and len(x.replace("-", "").replace(".", "").lstrip("0")) <= 9, x
cols = {name: [r[k] for r in data] for k, name in enumerate(rows[0])}
assert all(abs(a - abs(b)) < 1e-9 * (1 + abs(b)) for a, b in zip(cols["v_rectified_V"], cols["v_source_V"]))
ns = {"s": "http://www.w3.org/2000/svg"}
svg = ET.parse(sys.argv[2]).getroot()
assert svg.get("width") == "800" and svg.get("height") == "500"
texts = "".join(t.text or "" for t in svg.iter("{http://www.w3.org/2000/svg}text"))
for word in ("Voltage, V", "Current, A", "Time, ms", "output voltage", "capacitor current"):
    assert word in texts, word
panels = {g.get("data-panel"): g for g in svg.iter("{http://www.w3.org/2000/svg}g") if g.get("data-panel")}
where = {"v_out_V": "Voltage, V", "v_rectified_V": "Voltage, V", "i_diode_A": "Current, A",
         "i_cap_A": "Current, A"}
seen = set()
for line in svg.iter("{http://www.w3.org/2000/svg}polyline"):
    name = line.get("data-series")
    g = panels[where[name]]
    top, height = float(g.get("data-top")), float(g.get("data-height"))
    y0, y1 = float(g.get("data-y0")), float(g.get("data-y1"))
    ys = [y1 - (float(pt.split(",")[1]) - top) / height * (y1 - y0) for pt in line.get("points").split()]
    tol = 0.01 / height * (y1 - y0) + 1e-9  # coordinates have two decimals
    assert abs(max(ys) - max(cols[name])) <= tol, (name, max(ys), max(cols[name]))
    assert abs(min(ys) - min(cols[name])) <= tol, (name, min(ys), min(cols[name]))
    seen.add(name)
assert seen == set(where), seen
PY
    fail "$point: the CSV and the picture disagree"
  fi
  if command -v rsvg-convert >/dev/null; then
    rsvg-convert -w 800 -h 500 "$tmp/p.svg" -o "$tmp/p.png" 2>"$tmp/rsvg.err" && [ -s "$tmp/p.png" ] ||
      fail "$point: rsvg-convert cannot render the picture: $(head -n 3 "$tmp/rsvg.err")"
  fi
done

# '-' writes to standard output instead of the lines.
"${bin[@]}" --quiet "${args[@]}" --waveform - 12 5 50 1 >"$tmp/out" || fail "--waveform - failed"
[ "$(head -n 1 "$tmp/out")" = "t_s,v_source_V,v_rectified_V,v_out_V,i_diode_A,i_cap_A,i_source_A" ] ||
  fail "--waveform - does not start with the header"
"${bin[@]}" --quiet "${args[@]}" --plot - 12 5 50 1 >"$tmp/out" || fail "--plot - failed"
grep -q '^<svg ' "$tmp/out" || fail "--plot - wrote no picture"

# Wrong usage: a message, exit code 2, nothing on standard output.
while IFS= read -r line; do
  # shellcheck disable=SC2086
  "${bin[@]}" $line >"$tmp/out" 2>"$tmp/err"
  rc=$?
  [ "$rc" = 2 ] && [ ! -s "$tmp/out" ] || fail "'$line': exit $rc, $(wc -c <"$tmp/out") bytes out"
done <<'USAGE'
--waveform w.csv 12 5 50 1
--check --waveform - --plot - 12 5 50 1
--check --batch --plot p.svg
--check --json --waveform w.csv 12 5 50 1
--check --plot
USAGE
# A file that cannot be written, and a circuit without a steady state: exit 1.
"${bin[@]}" --quiet --check --plot "$tmp/no/such/dir/p.svg" 12 5 50 1 >"$tmp/out" 2>"$tmp/err"
[ $? = 1 ] && grep -q "cannot write" "$tmp/err" || fail "an unwritable file is not an error"
"${bin[@]}" --quiet --check --source-resistance 10 --waveform "$tmp/x.csv" 12 5 50 1 >"$tmp/out" 2>"$tmp/err"
[ $? = 1 ] && [ ! -e "$tmp/x.csv" ] || fail "a circuit without a steady state wrote a waveform"

if [ "$failures" -ne 0 ]; then echo "$failures failure(s)"; exit 1; fi
echo "waveform and plot agree"
