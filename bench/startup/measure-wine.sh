#!/usr/bin/env bash
# Start-up cost of rectifier.exe under Wine against the plain Win32 reference
# window (startup_reference.exe, reference_win32.cpp): time from spawn to the
# mapped main window, CPU time until idle and memory once idle, measured by
# startup_probe under a private Xvfb and a private, warmed-up Wine prefix, the
# two programs alternating run by run. Prints the medians and the ratios
# ours / reference.
#
#   bench/startup/measure-wine.sh [RUNS]     # RUNS per program, default 11
#
# Builds build-win-rel (Release cross build) and startup_probe in build-bench
# first. Not part of the test command: the figures depend on the machine;
# bench/README.md keeps them.
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD

RUNS=${1:-11}
WIN_BUILD=${RECT_WIN_BUILD:-build-win-rel}
BUILD=build-bench
TITLE='Расчёт выпрямителя'

if [ -z "${RECT_MEASURE_UNDER_X:-}" ]; then
  if [ -z "${NO_BUILD:-}" ]; then # NO_BUILD=1: measure the binaries as they are
    cmake -S . -B "$WIN_BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" \
      -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$WIN_BUILD" -j "${JOBS:-2}" --target rectifier startup_reference >/dev/null
    cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$BUILD" -j "${JOBS:-2}" --target startup_probe >/dev/null
  fi
  RECT_MEASURE_UNDER_X=1 exec bash tests/e2e/with-xvfb.sh bash "$0" "$RUNS"
fi

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/rect-wine-bench.XXXXXX")
export WINEPREFIX
out=$(mktemp -d)
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX" "$out"
}
trap cleanup EXIT

# A persistent server, kept running between runs as in a user's session.
wineserver -p >/dev/null 2>&1 || true
wineboot -i >/dev/null 2>&1
# As in the Wine tests: Wine draws the frames itself, no crash dialog.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1

probe="$ROOT/$BUILD/bin/startup_probe"
wine=$(command -v wine)
win_bin=$(cd "$WIN_BUILD/bin" && pwd)
ours="$win_bin/rectifier.exe"
ref="$win_bin/startup_reference.exe"

# One unmeasured run each: fills the page cache and Wine's caches.
"$probe" "$TITLE" "$wine" "$ours" >/dev/null
"$probe" "$TITLE" "$wine" "$ref" >/dev/null

for i in $(seq 1 "$RUNS"); do
  # Alternate which goes first, so neither always follows the other.
  if [ $((i % 2)) -eq 0 ]; then
    "$probe" "$TITLE" "$wine" "$ours" >>"$out/ours"
    "$probe" "$TITLE" "$wine" "$ref" >>"$out/ref"
  else
    "$probe" "$TITLE" "$wine" "$ref" >>"$out/ref"
    "$probe" "$TITLE" "$wine" "$ours" >>"$out/ours"
  fi
done

# shellcheck source=report.sh
. bench/startup/report.sh
report "$out" "$RUNS" rectifier.exe startup_reference.exe
