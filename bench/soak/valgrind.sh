#!/usr/bin/env bash
# Memory check of a short scripted session of the real program: valgrind
# memcheck runs build-bench/bin/rectifier under a private Xvfb while xdotool
# types the four inputs, presses "Расчёт", reads an output back through the
# clipboard and closes the window with its close request. Passes when
# memcheck reports no error and nothing definitely lost outside the X,
# font and FLTK libraries (valgrind.supp names them by library).
# Valgrind runs the x87 unit with 64-bit doubles only, so the digits shown
# under it are not checked here; the unit and end-to-end tests check them.
#
#   bench/soak/valgrind.sh            # log: build-bench/valgrind-session.log
set -euo pipefail
cd "$(dirname "$0")/../.."

BUILD=build-bench
LOG=$PWD/$BUILD/valgrind-session.log

if [ -z "${RECT_UNDER_X:-}" ]; then
  if [ -z "${NO_BUILD:-}" ]; then
    cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$BUILD" -j "${JOBS:-2}" --target rectifier x11find x11close >/dev/null
  fi
  RECT_UNDER_X=1 exec bash tests/e2e/with-xvfb.sh bash "$0" "$@"
fi

TITLE='Расчёт выпрямителя'
valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite \
  --errors-for-leak-kinds=definite --error-exitcode=99 --num-callers=40 \
  --suppressions=bench/soak/valgrind.supp --log-file="$LOG" \
  "$BUILD/bin/rectifier" &
pid=$!

fail() { echo "valgrind session: $*" >&2; kill "$pid" 2>/dev/null || true; exit 1; }

found=$("$BUILD/bin/x11find" --timeout 120 "$TITLE") || fail "the window did not appear"
win=${found%% *}

# Client coordinates of the layout table's controls (centres).
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; }
type_into() { click "$1" "$2"; xdotool key --delay 30 ctrl+a; xdotool type --delay 30 "$3"; }
type_into 330 150 "12"      # EditVoltage
type_into 330 210 "5"       # EditRipple
type_into 330 270 "50"      # EditFrequency
type_into 330 330 "1"       # EditCurrent
click 460 417               # ButtonCalc

# The press has run once the capacitance box (700, 260) shows a number.
shown=""
for _ in $(seq 1 600); do
  click 745 270
  xdotool key --delay 30 ctrl+a ctrl+c
  shown=$(xclip -o -selection clipboard 2>/dev/null || true)
  case "$shown" in [0-9]*) break ;; esac
  sleep 0.2
done
case "$shown" in [0-9]*) ;; *) fail "no result appeared (clipboard: '$shown')" ;; esac

"$BUILD/bin/x11close" --timeout 30 --name "$TITLE" || fail "could not send the close request"
status=0
wait "$pid" || status=$?

grep -E "ERROR SUMMARY|definitely lost|indirectly lost|possibly lost" "$LOG" || true
if [ "$status" -ne 0 ]; then
  echo "valgrind session: FAILED (exit $status, capacitance shown: $shown); see $LOG" >&2
  exit 1
fi
echo "valgrind session: clean (capacitance shown: $shown)"
