#!/usr/bin/env bash
# run-wine-tests.sh — the Windows build under Wine: cross-builds rectifier.exe,
# rectcalc.exe and the test driver (build-win), makes a private Wine prefix and
# runs, on a private Xvfb display, the scenarios of the Linux real-window
# tests: the worked examples, edge cases, "/ih" and its variants with their
# exit codes, the overflow report with exit code 1, Tab order, typing, closing
# with exit code 0; every control against tests/data/window_layout.tsv
# (layoutprobe.exe); the shared key-rule table (keyprobe.exe); the shared
# control table (ctlprobe.exe); children of a
# never-shown window against those of a window shown before (holdprobe.exe);
# then checks that rectcalc.exe --batch writes exactly the bytes the Linux
# rectcalc writes, and ends with status 3 when its output cannot be written
# or its input read. A
# screenshot of the window is left in build-win/wine-window.png.
#
# Needs: g++-mingw-w64-x86-64 wine wine64 xvfb xdotool imagemagick, and the
# Linux rectcalc (built into build-w when missing). Exit code 0 when every
# check passed.
set -u
cd "$(dirname "$0")/../.."
ROOT=$PWD
BUILD=${RECT_WIN_BUILD:-$ROOT/build-win}
LINUX_BUILD=${RECT_LINUX_BUILD:-$ROOT/build-w}

if [ "${1:-}" != "--inner" ]; then
  set -e
  for tool in x86_64-w64-mingw32-g++ wine xdotool Xvfb; do
    command -v "$tool" >/dev/null || { echo "run-wine-tests: $tool is missing" >&2; exit 2; }
  done
  echo "== cross build ($BUILD)"
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" \
    -DRECT_WERROR=ON >/dev/null
  cmake --build "$BUILD" -j 2 --target rectifier rectcalc
  cmake -S tests/wine -B "$BUILD/wine" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" -DRECT_WERROR=ON >/dev/null
  cmake --build "$BUILD/wine" -j 2 --target driver faultprobe keyprobe ctlprobe holdprobe \
    layoutprobe rectifier-faults
  if [ ! -x "$LINUX_BUILD/bin/rectcalc" ]; then
    echo "== Linux rectcalc ($LINUX_BUILD)"
    cmake -S . -B "$LINUX_BUILD" -G Ninja -DRECT_BUILD_BENCH=OFF >/dev/null
    cmake --build "$LINUX_BUILD" -j 2 --target rectcalc
  fi
  set +e
  exec bash tests/e2e/with-xvfb.sh bash "$0" --inner
fi

# ---------------------------------------------------------------------------
# Inside the private X server.

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/rect-wine.XXXXXX")
export WINEPREFIX
cleanup() {
  wineserver -k >/dev/null 2>&1
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

echo "== Wine prefix $WINEPREFIX"
wineboot -i >/dev/null 2>&1
# No window manager: Wine draws the frames itself, so window and client
# rectangles are those of Windows.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
# A crash the program did not report itself ends it at once instead of
# waiting in Wine's crash dialog.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
wineserver -w
# One server for every run below, until the cleanup ends it. Left to itself
# it exits three seconds after its last program, and a program starting just
# then reaches a server on its way out ("recvmsg: Connection reset by
# peer"): on a loaded machine that happened between two checks.
wineserver -p

EXE_DIR="$BUILD/bin"
RECTIFIER_WIN=$(winepath -w "$EXE_DIR/rectifier.exe" 2>/dev/null)
DRIVER="$BUILD/wine/driver.exe"
TITLE="Расчёт выпрямителя"

pass=0
fail=0
check() { # name actual expected
  if [ "$2" == "$3" ]; then
    pass=$((pass + 1))
    echo "ok    $1"
  else
    fail=$((fail + 1))
    echo "FAIL  $1"
    echo "      got:      $(printf '%q' "$2")"
    echo "      expected: $(printf '%q' "$3")"
  fi
}

drv() { wine "$DRIVER" "$@" 2>/dev/null | tr -d '\r'; }

# Every wait below is for a condition, with a generous bound: a loaded machine
# runs Wine slowly, and a fixed pause would be too short there and wasted here.
WAIT=60
# Polls CMD every 0.1 s until it succeeds or SECONDS pass.
wait_for() { # seconds cmd...
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}
# Condition helpers for wait_for.
focus_is_not() { [ "$(drv focus)" != "$1" ]; }
text_is() { [ "$(drv get "$1")" = "$2" ]; }
text_is_not() { [ "$(drv get "$1")" != "$2" ]; }
x_focus_is() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
x_window_found() { XWIN=$(xdotool search --name "$TITLE" 2>/dev/null | head -1) && [ -n "$XWIN" ]; }
app_ended() { ! kill -0 "$RUN_PID" 2>/dev/null; }
# Sends KEY to the window and prints where the focus went once it moved (or,
# after the bound, where it stayed).
focus_after() { # key
  local before
  before=$(drv focus)
  xdotool key --window "$XWIN" "$1"
  wait_for "$WAIT" focus_is_not "$before"
  drv focus
}
# Gives the window the X keyboard focus (no window manager runs to do it).
focus_window() {
  wait_for "$WAIT" x_window_found
  xdotool windowfocus --sync "$XWIN" 2>/dev/null
  wait_for "$WAIT" x_focus_is "$XWIN"
}

# Starts rectifier.exe with exactly the given command-line tail; the driver
# that started it prints "exit N" into $RUN_OUT when it ends.
RUN_OUT=$(mktemp)
start_app() { # command-line tail [program, Windows path]
  : >"$RUN_OUT"
  wine "$DRIVER" run "${2:-$RECTIFIER_WIN}" "$1" >"$RUN_OUT" 2>/dev/null &
  RUN_PID=$!
}
# Waits (up to $WAIT s) for the program to end and prints its exit code.
app_exit() {
  if ! wait_for "$WAIT" app_ended; then
    kill "$RUN_PID" 2>/dev/null
    echo "still running"
    return
  fi
  wait "$RUN_PID" 2>/dev/null
  tr -d '\r' <"$RUN_OUT" | sed -n 's/^exit //p'
}

# The worked cases and their outputs come from the table every layer's tests
# share; a case is named by its first field.
CASES="$ROOT/tests/data/worked_cases.tsv"
case_rows() { grep -v -e '^#' -e '^$' "$CASES"; }
expected_case() { # name -> its four outputs, tab-separated, as the driver prints them
  case_rows | awk -F'\t' -v name="$1" '$1 == name { print $6 "\t" $7 "\t" $8 "\t" $9 }'
}

# --- the window, the worked examples and edge cases ------------------------
echo "== the calculator window"
start_app ""
check "window shown at (0,0), 917x748" "$(drv wait-main | cut -d' ' -f1-4)" "0 0 917 748"
check "title" "$(drv title)" "$TITLE"
check "the focus starts in the ripple box" "$(drv focus)" "EditRipple"
# Border style 3: caption and system menu, no sizing frame, no boxes; window edge.
styles=$(drv styles)
check "frame: caption and system menu only" \
  "$(printf '%06X' $((0x${styles%% *} & 0xCF0000)))" "C80000"
check "frame: window edge, not layered" "$(printf '%X' $((0x${styles##* } & 0x80181)))" "100"
check "a session end is allowed" "$(drv query-end)" "yes"
# The captions' alignment was set (left): the static's type is plain left,
# which wraps long texts, no longer left without word wrap; clicks notify,
# ampersands show as they are.
styles=$(drv styles LabelVoltage)
check "caption: left-aligned static that wraps, notifies, no prefix" \
  "$(printf '%X' $((0x${styles%% *} & 0x19F)))" "180"

# Fields apart by a unit separator: read would merge neighbouring tabs, and
# an empty field is an empty box. The driver runs under Wine, which must not
# read the table, so it comes in on descriptor 3.
[ -n "$(case_rows)" ] || check "the worked cases table has rows" "none" "some"
while IFS=$'\037' read -r -u 3 name u p f i dv dc cap cv; do
  check "calc $name" "$(drv calc "$u" "$p" "$f" "$i")" "$dv"$'\t'"$dc"$'\t'"$cap"$'\t'"$cv"
done 3< <(case_rows | tr '\t' '\037')
# A press that does not empty the boxes first: one box holds a text of its
# own and the others another result, and the press must replace them all.
drv calc 310 3 50 2 >/dev/null
drv set EditDiodeVoltage typed
check "an output box takes a text of its own" "$(drv get EditDiodeVoltage)" "typed"
drv set EditVoltage 12
drv set EditRipple 5
drv set EditFrequency 50
drv set EditCurrent 1
check "an output box is editable and overwritten" "$(drv press)" "$(expected_case "12 5 50 1")"
drv set EditVoltage 12
import -window root -crop 917x748+0+0 "$BUILD/wine-window.png" 2>/dev/null
echo "      screenshot: $BUILD/wine-window.png"

drv close
check "close: exit code 0" "$(app_exit)" "0"

# --- the layout ------------------------------------------------------------------
# Every child against the hand-written layout table (not the program's own),
# read from inside the program (layoutprobe.exe): a line per row, what Windows
# reports and what the table says, then the number of rows it printed. The
# table comes in on standard input: the program under Wine reads no file of
# the source tree.
echo "== layout (layoutprobe.exe)"
layout_log=$(mktemp)
timeout 120 wine "$BUILD/wine/layoutprobe.exe" <"$ROOT/tests/data/window_layout.tsv" 2>/dev/null |
  tr -d '\r' >"$layout_log"
check "layout: every row printed" "rows $(grep -c $'\t' "$layout_log")" "$(tail -n 1 "$layout_log")"
check "layout: as many controls as the table has rows" "$(grep -c $'\t' "$layout_log")" \
  "$(grep -c -v -e '^#' -e '^$' "$ROOT/tests/data/window_layout.tsv")"
while IFS=$'\t' read -r name got expected; do
  check "layout: $name" "$got" "$expected"
done <"$layout_log"
rm -f "$layout_log"

# --- keyboard: Tab order, typing, Enter ----------------------------------------
# A fresh window: a pressed button keeps the focus.
echo "== keyboard"
start_app ""
drv wait-main >/dev/null
focus_window
check "the focus starts in the ripple box (keyboard)" "$(drv focus)" "EditRipple"
order=""
for _ in $(seq 1 9); do
  order+="$(focus_after Tab) "
done
check "Tab order" "$order" \
  "EditFrequency EditCurrent EditVoltage ButtonCalc EditCapacitance EditDiodeCurrent EditDiodeVoltage EditCapacitorVoltage EditRipple "
check "Shift+Tab from the ripple box" "$(focus_after shift+Tab)" "EditCapacitorVoltage"
focus_after Tab >/dev/null
drv set EditRipple ""
xdotool type --window "$XWIN" --delay 50 "7,5"
wait_for "$WAIT" text_is EditRipple "7,5"
check "typing into the ripple box" "$(drv get EditRipple)" "7,5"
# Keys that should do nothing visible are each followed by a probe: End and a
# typed "k". Once the box shows the probe, the key before it was handled.
probe=""
probe_after() { # key
  xdotool key --window "$XWIN" "$1" End
  xdotool type --window "$XWIN" k
  probe+=k
  wait_for "$WAIT" text_is EditRipple "7,5$probe"
}
probe_after Return
check "Enter leaves the text and presses nothing" \
  "$(drv get EditRipple)|$(drv get EditDiodeVoltage)" "7,5k|"
moved=""
for key in Down Up Right Left Next Prior End Home Escape; do
  probe_after "$key"
  moved+="$(drv focus) "
done
check "arrows, page keys and Escape keep the focus (and the window)" \
  "$moved$(drv get EditRipple)|$(drv title)" \
  "$(printf 'EditRipple %.0s' $(seq 1 9))7,5kkkkkkkkkk|$TITLE"
backwards=""
for _ in $(seq 1 5); do
  backwards+="$(focus_after shift+Tab) "
done
check "Shift+Tab five times: the button" "$backwards" \
  "EditCapacitorVoltage EditDiodeVoltage EditDiodeCurrent EditCapacitance ButtonCalc "
drv set EditVoltage 12
drv set EditRipple 5
drv set EditFrequency 50
drv set EditCurrent 1
xdotool key --window "$XWIN" space
wait_for "$WAIT" text_is_not EditDiodeVoltage ""
check "Space on the focused button calculates" "$(drv outputs)" "$(expected_case "12 5 50 1")"
drv close
check "close after typing: exit code 0" "$(app_exit)" "0"

echo "== Alt+F4"
start_app ""
drv wait-main >/dev/null
focus_window
xdotool key --window "$XWIN" alt+F4
check "Alt+F4: exit code 0" "$(app_exit)" "0"

# --- the overflow report ---------------------------------------------------------
echo "== overflow"
for u in 1e309 1e308; do
  start_app ""
  drv wait-main >/dev/null
  # Known results first, then a press that does not empty the boxes: after
  # the report they must still show exactly these.
  seeded=$(drv calc 12 5 50 1)
  check "calc $u: the results before" "$seeded" "$(expected_case "12 5 50 1")"
  drv set EditVoltage "$u"
  check "calc $u: report instead of results" "$(drv press)" "REPORT"
  box=$(drv box)
  caption=$(sed -n 1p <<<"$box")
  line1=$(sed -n 2p <<<"$box")
  line2=$(sed -n 3p <<<"$box")
  check "report caption (the system's own)" "$caption" "Error"
  check "report first line" \
    "$(sed -E 's/ at [0-9A-F]{8}\.$/ at OFFSET./; s/module .*\\rectifier\.exe/module PATH\\rectifier.exe/' <<<"$line1")" \
    "Exception Exception in module PATH\\rectifier.exe at OFFSET."
  check "report second line" "$line2" "Floating point overflow"
  check "no output box changed" "$(drv outputs)" "$seeded"
  drv box-ok
  check "after the report: exit code 1" "$(app_exit)" "1"
done

# Faults planted in a test build of the program: during a press, the report
# of the error module; after the error module, the fallback box.
FAULTS_WIN=$(winepath -w "$BUILD/wine/rectifier-faults.exe" 2>/dev/null)
planted=(
  "press-segv|Error|Access violation at address ADDR in module 'rectifier-faults.exe'. Write of address 00000010|1"
  "press-divide|Error|Division by zero|1"
)
for row in "${planted[@]}"; do
  IFS='|' read -r fault caption message code <<<"$row"
  export RECT_FAULT=$fault
  start_app "" "$FAULTS_WIN"
  drv wait-main >/dev/null
  check "$fault: report instead of results" "$(drv calc 12 5 50 1)" "REPORT"
  box=$(drv box)
  check "$fault: caption" "$(sed -n 1p <<<"$box")" "$caption"
  check "$fault: first line" "$(sed -n 2p <<<"$box" | sed -E 's/ at [0-9A-F]{8}\.$/ at OFFSET./')" \
    "Exception Exception in module $FAULTS_WIN at OFFSET."
  check "$fault: second line" "$(sed -n 3p <<<"$box" | sed -E 's/[0-9A-F]{9,16}|[0-9A-F]{8}( in)/ADDR\1/')" \
    "$message"
  drv box-ok
  check "$fault: exit code $code" "$(app_exit)" "$code"
done
export RECT_FAULT=shutdown-segv
start_app "" "$FAULTS_WIN"
drv wait-main >/dev/null
drv close
box=$(drv box)
check "shutdown-segv: fallback caption" "$(sed -n 1p <<<"$box")" "Error"
check "shutdown-segv: fallback text" "$(sed -n 2p <<<"$box" | sed -E 's/[0-9A-F]{8}$/OFFSET/')" \
  "Runtime error 216 at OFFSET"
drv box-ok
check "shutdown-segv: exit code 216" "$(app_exit)" "216"
unset RECT_FAULT

# --- the information switch ------------------------------------------------------
echo "== /ih"
for tail in '/ih' '"/ih"' '"" /ih' '/ih more args'; do
  start_app "$tail"
  box=$(drv box)
  check "[$tail] info box caption" "$(sed -n 1p <<<"$box")" "Nodra Info"
  check "[$tail] info box text" "$(sed -n 2p <<<"$box")" "Сделано в Nodra."
  check "[$tail] no calculator window" "$(drv title 2>&1)" ""
  drv box-ok
  check "[$tail] exit code 0" "$(app_exit)" "0"
done
for tail in '/IH' '/ih2' '-ih' 'x /ih'; do
  start_app "$tail"
  check "[$tail] starts the calculator" "$(drv wait-main >/dev/null && drv title)" "$TITLE"
  drv close
  check "[$tail] exit code 0" "$(app_exit)" "0"
done

# --- hardware faults (the error module's filters, in faultprobe.exe) ------------
echo "== hardware faults"
PROBE="$BUILD/wine/faultprobe.exe"
hex='[0-9A-F]{8,}'
# The probe's first line gives its modules' load addresses, passed on as a
# fourth field; the report's offset must be the faulting address less the
# load address of its module.
probe() { # mode [before] -> "exit|line1|line2|load addresses"
  local out code tmp
  tmp=$(mktemp)
  timeout 60 wine "$PROBE" "$@" >"$tmp" 2>/dev/null
  code=$?
  out=$(tr -d '\r' <"$tmp")
  rm -f "$tmp"
  local modules
  modules=$(sed -n 's/^modules //p' <<<"$out")
  out=$(sed '/^modules /d' <<<"$out")
  printf '%s|%s|%s|%s' "$code" "$(sed -n 1p <<<"$out")" "$(sed -n 2p <<<"$out")" "$modules"
}
# "faulting address - load address = offset" of an access violation's report,
# or what did not add up.
offset_agrees() { # "exit|line1|line2|load addresses" module-index (1 the program, 2 msvcrt.dll)
  local line1 line2 modules offset address base
  IFS='|' read -r _ line1 line2 modules <<<"$1"
  offset=$(sed -nE 's/.* at ([0-9A-F]+)\.$/\1/p' <<<"$line1")
  address=$(sed -nE 's/^Access violation at address ([0-9A-F]+) .*/\1/p' <<<"$line2")
  base=$(cut -d' ' -f"$2" <<<"$modules")
  if [ -z "$offset" ] || [ -z "$address" ] || [ -z "$base" ]; then
    echo "unreadable: offset '$offset', address '$address', load address '$base'"
  elif [ $((16#$address - 16#$base)) -eq $((16#$offset)) ]; then
    echo "agrees"
  else
    printf 'offset %s, but %s - %s = %X\n' "$offset" "$address" "$base" $((16#$address - 16#$base))
  fi
}
mask() { sed -E "s/$hex/ADDR/g; s/module [A-Z]:\\\\[^ ]*\\\\([^\\\\ ]+) at/module PATH\\\\\\1 at/"; }
faults=(
  "read|1|Exception Exception in module PATH\\faultprobe.exe at ADDR.|Access violation at address ADDR in module 'faultprobe.exe'. Read of address ADDR"
  "write|1|Exception Exception in module PATH\\faultprobe.exe at ADDR.|Access violation at address ADDR in module 'faultprobe.exe'. Write of address ADDR"
  "divide|1|Exception Exception in module PATH\\faultprobe.exe at ADDR.|Division by zero"
  "system|1|Exception Exception in module PATH\\msvcrt.dll at ADDR.|Access violation at address ADDR in module 'msvcrt.dll'. Write of address ADDR"
  "throw|0|caught: passes by|"
)
for row in "${faults[@]}"; do
  mode=${row%%|*}
  got=$(probe "$mode")
  check "fault $mode" "$(mask <<<"${got%|*}")" "${row#*|}"
  case $mode in
  read | write) check "fault $mode: the report's offset" "$(offset_agrees "$got" 1)" "agrees" ;;
  system) check "fault $mode: the report's offset" "$(offset_agrees "$got" 2)" "agrees" ;;
  esac
done
before=(
  "read|216|Runtime error 216 at ADDR|"
  "write|216|Runtime error 216 at ADDR|"
  "divide|200|Runtime error 200 at ADDR|"
  "system|216|Runtime error 216 at ADDR|"
)
for row in "${before[@]}"; do
  mode=${row%%|*}
  got=$(probe "$mode" before)
  check "fault $mode outside the error module" "$(mask <<<"${got%|*}")" "${row#*|}"
done

# A table probe prints a line "name<TAB>got<TAB>expected" per row and ends with
# "WORD N", N the rows it printed: every row must have come, and agree.
#   run_table_probe EXE WORD "check of the count" "prefix of each row's check"
run_table_probe() {
  local exe=$1 word=$2 ran=$3 prefix=$4 log name got expected
  log=$(mktemp)
  wine "$BUILD/wine/$exe" 2>/dev/null | tr -d '\r' >"$log"
  check "$ran" "$word $(grep -c $'\t' "$log")" "$(tail -n 1 "$log")"
  while IFS=$'\t' read -r name got expected; do
    check "$prefix: $name" "$got" "$expected"
  done <"$log"
  rm -f "$log"
}

# --- the shared key-rule table against the Win32 backend ---------------------------
echo "== key rules (keyprobe.exe)"
run_table_probe keyprobe.exe rows "keyprobe ran every row" "key rule"

# --- the shared control table against the Win32 backend ---------------------------
echo "== control rules (ctlprobe.exe)"
run_table_probe ctlprobe.exe lines "ctlprobe ran every row" "control rule"

# --- children held until their window is first shown ------------------------------
# Each row: what a child of a never-shown window did, then a child of a window
# shown before.
echo "== held children (holdprobe.exe)"
run_table_probe holdprobe.exe lines "holdprobe printed every line" "held as native"

# --- rectcalc.exe ------------------------------------------------------------------
echo "== rectcalc.exe"
batch=$(mktemp)
{
  case_rows | cut -f2-5
  printf '1e309\t5\t50\t1\n'
} | sed 's/$/\r/' >"$batch"
# Warnings can quote a caption: both programs are told the language.
"$LINUX_BUILD/bin/rectcalc" --lang ru --batch <"$batch" >"$batch.linux" 2>&1
linux_code=$?
wine "$EXE_DIR/rectcalc.exe" --lang ru --batch <"$batch" >"$batch.win" 2>&1
win_code=$?
check "rectcalc --batch: the same bytes" "$(cmp "$batch.linux" "$batch.win" && echo same)" "same"
check "rectcalc --batch: the same exit code" "$win_code" "$linux_code"
# The added lines use the C library's mathematics: the same digits on both.
extra=(--lang ru --batch --parts --series E12 --ripple --diode-drop 0.7)
"$LINUX_BUILD/bin/rectcalc" "${extra[@]}" <"$batch" >"$batch.linux" 2>&1
wine "$EXE_DIR/rectcalc.exe" "${extra[@]}" <"$batch" >"$batch.win" 2>&1
check "rectcalc --batch --parts --ripple: the same bytes" "$(cmp "$batch.linux" "$batch.win" && echo same)" "same"
for lang in ru en; do
  "$LINUX_BUILD/bin/rectcalc" --lang $lang 12 5 50 1 >"$batch.linux" 2>&1
  wine "$EXE_DIR/rectcalc.exe" --lang $lang 12 5 50 1 >"$batch.win" 2>&1
  check "rectcalc --lang $lang U p f I: the same bytes" "$(cmp "$batch.linux" "$batch.win" && echo same)" "same"
done
# Without --lang the captions follow the user's interface language, which
# Wine takes from the locale it runs in: pinned here, both ways.
for row in "ru_RU.UTF-8 ru" "C en"; do
  read -r locale lang <<<"$row"
  "$LINUX_BUILD/bin/rectcalc" --lang "$lang" 12 5 50 1 >"$batch.linux" 2>&1
  env -u LANG -u LC_MESSAGES LC_ALL="$locale" wine "$EXE_DIR/rectcalc.exe" 12 5 50 1 >"$batch.win" 2>&1
  check "rectcalc.exe under LC_ALL=$locale: the --lang $lang bytes" \
    "$(cmp "$batch.linux" "$batch.win" && echo same)" "same"
done
# The supply model has its own elementary functions: the recorded bytes here
# too, and the text form of the worked example.
check "rectcalc --batch --check: the recorded bytes" \
  "$(bash "$ROOT/tests/data/check-supply-golden.sh" wine "$EXE_DIR/rectcalc.exe" >/dev/null 2>&1 && echo same)" "same"
check_args=(--parts --ripple --check --source-resistance 1 --diode-drop 0.7 --esr 0.03 12 5 50 1)
for lang in ru en; do
  "$LINUX_BUILD/bin/rectcalc" --lang $lang "${check_args[@]}" >"$batch.linux" 2>&1
  wine "$EXE_DIR/rectcalc.exe" --lang $lang "${check_args[@]}" >"$batch.win" 2>&1
  check "rectcalc --lang $lang --check U p f I: the same bytes" \
    "$(cmp "$batch.linux" "$batch.win" && echo same)" "same"
done
rm -f "$batch" "$batch.linux" "$batch.win" "$RUN_OUT"

# Standard output that cannot be written and standard input that cannot be
# read: status 3 and a message, as on Linux. The message is a pattern: Wine
# gives a read of a folder or of a closed input no cause of its own.
echo "== rectcalc.exe: failed writes and reads"
io=$(mktemp -d)
while IFS='#' read -r name command message; do
  bash -c "$command" _ wine "$EXE_DIR/rectcalc.exe" 2>"$io/err"
  code=$?
  check "rectcalc.exe, $name: exit code 3" "$code" 3
  got=$(cat "$io/err")
  # shellcheck disable=SC2053
  [[ $got == $message ]] && got=$message
  check "rectcalc.exe, $name: message" "$got" "$message"
done <<CASES
full disk#"\$@" 12 5 50 1 >/dev/full#rectcalc: cannot write standard output: no space left on the device
full disk in batch#printf '12\t5\t50\t1\n' | "\$@" --batch >/dev/full#rectcalc: cannot write standard output: no space left on the device
closed output#"\$@" 12 5 50 1 >&-#rectcalc: cannot write standard output: it is not open for writing
a folder as input#"\$@" --batch <"$io" >/dev/null#rectcalc: cannot read standard input: *
closed input#"\$@" --batch <&- >/dev/null#rectcalc: cannot read standard input: *
write-only input#"\$@" --batch 0>"$io/write-only" >/dev/null#rectcalc: cannot read standard input: it is not open for reading
CASES
# A reader that has gone, SIGPIPE ignored: endless input ends at once.
# timeout is only a bound.
(
  trap '' PIPE
  yes $'12\t5\t50\t1' 2>/dev/null |
    timeout 20 wine "$EXE_DIR/rectcalc.exe" --batch 2>"$io/err" | head -n 1 >"$io/out"
  echo "${PIPESTATUS[1]}" >"$io/rc"
)
check "rectcalc.exe, broken pipe: first answer" "$(cat "$io/out")" $'18\t1.45\t5307.85562632696\t15.6'
check "rectcalc.exe, broken pipe: exit code 3" "$(cat "$io/rc")" 3
check "rectcalc.exe, broken pipe: message" "$(cat "$io/err")" \
  "rectcalc: cannot write standard output: the pipe has no reader any more"
rm -rf "$io"

echo "== $pass passed, $fail failed"
[ "$fail" -eq 0 ]
