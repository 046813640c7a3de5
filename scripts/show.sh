#!/usr/bin/env bash
# Shows the working calculator.
#   With a display: starts the window (arguments go to the program).
#   Without one: starts a private Xvfb, types 12 V, 5 %, 50 Hz and 1 A into
#   the window, presses "Расчёт", prints the four results as the window shows
#   them (read back through the clipboard), saves a screenshot and closes it.
# RECT_BUILD_DIR names the build folder (default: build).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${RECT_BUILD_DIR:-$root/build}"
bin="$build/bin/rectifier"
layout="$build/bin/rect-layout"
if [ ! -x "$bin" ] || [ ! -x "$layout" ]; then
  echo "show.sh: $bin is not built yet (bash scripts/run.sh builds it)" >&2
  exit 1
fi

if [ "${RECT_SHOW_DRIVE:-}" != 1 ]; then
  if [ -n "${DISPLAY:-}" ]; then
    exec "$bin" "$@"
  fi
  echo "No display: running the calculator on a private Xvfb and driving it."
  exec env RECT_SHOW_DRIVE=1 bash "$root/tests/e2e/with-xvfb.sh" bash "$0"
fi

# --- driving the window (inside the private X server) -----------------------
for tool in xdotool xclip import; do
  command -v "$tool" >/dev/null || { echo "show.sh: $tool is not installed (scripts/deps.sh)" >&2; exit 1; }
done

# Polls a command until it succeeds, every 50 ms for at most $1 seconds.
wait_until() {
  local seconds=$1; shift
  local tries=$((seconds * 20))
  for _ in $(seq 1 "$tries"); do
    if "$@"; then return 0; fi
    sleep 0.05
  done
  return 1
}

# The layout table: rectangles and texts of the controls by name.
declare -A rect text
while IFS=$'\t' read -r name _kind left top width height _face _size _charset caption; do
  rect[$name]="$left $top $width $height"
  text[$name]="$caption"
done < <("$layout")

"$bin" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

title="${text[LabelTitle]}"
# xdotool's name patterns do not match Cyrillic, so titles are compared here.
find_window() {
  local w
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    if [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$title" ]; then
      wid=$w
      return 0
    fi
  done
  return 1
}
wait_until 20 find_window || { echo "show.sh: the window did not appear" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$wid")" # X, Y, WIDTH, HEIGHT

click() {
  local l t w h
  read -r l t w h <<<"${rect[$1]}"
  xdotool mousemove $((X + l + w / 2)) $((Y + t + h / 2)) click 1
}

marker="<<clipboard-unchanged>>"
clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }
clipboard_is_marker() { [ "$(clipboard)" = "$marker" ]; }
clipboard_changed() { [ "$(clipboard)" != "$marker" ]; }
# What the focused box copies on Ctrl+A, Ctrl+C.
copy_focused() {
  printf '%s' "$marker" | xclip -selection clipboard -i
  wait_until 5 clipboard_is_marker || true
  xdotool key ctrl+a ctrl+c
  wait_until 5 clipboard_changed || return 1
  clipboard
}
read_box() { click "$1"; copy_focused; }
type_into() {
  for _ in 1 2 3; do
    click "$1"
    xdotool key ctrl+a
    xdotool type --delay 40 -- "$2"
    [ "$(copy_focused || true)" = "$2" ] && return 0
  done
  echo "show.sh: could not type into $1" >&2
  return 1
}

type_into EditVoltage 12
type_into EditRipple 5
type_into EditFrequency 50
type_into EditCurrent 1
click ButtonCalc

echo "Entered: ${text[LabelVoltage]} 12 ${text[UnitVoltage]}, ${text[LabelRipple]} 5 ${text[UnitRipple]}," \
  "${text[LabelFrequency]} 50 ${text[UnitFrequency]}, ${text[LabelCurrent]} 1 ${text[UnitCurrent]}"
echo "The window shows:"
for row in DiodeVoltage DiodeCurrent Capacitance CapacitorVoltage; do
  value=$(read_box "Edit$row") || value="?"
  printf '%s\t%s\t%s\n' "${text[Label$row]}" "$value" "${text[Unit$row]}"
done

shot=$(mktemp "${TMPDIR:-/tmp}/rectifier-show.XXXXXX")
mv "$shot" "$shot.png"
shot="$shot.png"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shot"
echo "Screenshot: $shot"

xdotool mousemove $((X + 10)) $((Y + 10)) key alt+F4
rc=0
wait "$pid" || rc=$?
trap - EXIT
echo "The calculator closed with exit code $rc."
exit "$rc"
