#!/usr/bin/env bash
# Sets up everything and runs every test: unit tests (normal and sanitized
# builds), the command-line tests, the real-window tests under Xvfb (bare
# and with a window manager), the ARM64 build under qemu, the Windows
# build under Wine and the web build under Node and headless Chromium.
# Each stage's time and the total are printed at the end.
#
#   bash scripts/test.sh
#   JOBS=4 bash scripts/test.sh        # build with -j 4 (default: every core)
#   RECT_NO_GUI=1 bash scripts/test.sh # no window program: its stages are left
#                                      # out (without it, a build that registers
#                                      # no real-window test fails)
set -euo pipefail
cd "$(dirname "$0")/.."

JOBS=${JOBS:-$(nproc)}
# The real-window tests type Cyrillic text through xdotool, which needs a
# UTF-8 locale; a bare machine may have none set (C.UTF-8 is always there).
if [ "$(locale charmap 2>/dev/null)" != UTF-8 ]; then export LC_ALL=C.UTF-8; fi
if [ "${RECT_NO_GUI:-0}" = 1 ]; then gui=OFF; else gui=ON; fi

# Stage times: "== name" starts a stage and ends the one before; the table
# is printed however the run ends, so a failure shows where the time went.
stage_names=()
stage_secs=()
run_start=$(date +%s)
stage_start=$run_start
stage_end() {
  local now
  now=$(date +%s)
  if [ ${#stage_names[@]} -gt ${#stage_secs[@]} ]; then
    stage_secs+=($((now - stage_start)))
  fi
  stage_start=$now
}
stage() {
  stage_end
  stage_names+=("$2")
  echo "== $1"
}
mmss() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }
report_times() {
  local rc=$?
  stage_end
  echo "== stage times (min:s)"
  local i
  for i in "${!stage_secs[@]}"; do
    printf '%7s  %s\n' "$(mmss "${stage_secs[$i]}")" "${stage_names[$i]}"
  done
  printf '%7s  total%s\n' "$(mmss $(($(date +%s) - run_start)))" \
    "$([ "$rc" -eq 0 ] || echo ", FAILED in: ${stage_names[${#stage_names[@]} - 1]:-set-up}")"
}
trap report_times EXIT

stage "installing what is missing (scripts/deps.sh)" deps
bash scripts/deps.sh

stage "build (warnings as errors)" build
# The window program explicitly: an OFF cached by an earlier configure would
# otherwise drop every real-window stage without a word.
cmake -S . -B build -G Ninja -DRECT_WERROR=ON -DRECT_BUILD_GUI="$gui" >/dev/null
cmake --build build -j "$JOBS"

stage "style gate (clang-format, every test source registered with CTest)" lint
bash scripts/lint.sh build

stage "unit and command-line tests" unit
ctest --test-dir build -L 'unit|cli' --output-on-failure -j "$JOBS"

stage "golden files against the exact model (rationals; reader, printer, network)" model
/usr/bin/python3 tests/data/model/golden.py check
/usr/bin/python3 tests/data/model/golden.py compare --conv build/tests/conv_golden_rows build/bin/rectcalc

stage "sanitized build (AddressSanitizer + UndefinedBehaviorSanitizer)" asan
cmake -S . -B build-asan -G Ninja -DRECT_SANITIZE=ON -DRECT_BUILD_BENCH=OFF -DRECT_BUILD_GUI=OFF \
  -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-asan -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan -L 'unit|cli' --output-on-failure -j "$JOBS"

stage "fuzzing (clang, libFuzzer with the sanitizers): seed corpora, then a fixed seed and run count" fuzz
bash tests/fuzz/run-short.sh

# Real-window tests: the build must register them unless RECT_NO_GUI=1 asked
# for a build without the window.
registered() { ctest --test-dir build -N -L "^$1$" | grep -q 'Total Tests: [1-9]'; }
for label in e2e wm; do
  if [ "$gui" = OFF ]; then
    echo "== real-window tests ($label): LEFT OUT, as RECT_NO_GUI=1 asks"
    continue
  fi
  if [ "$label" = e2e ]; then
    stage "real-window tests under Xvfb" e2e
  else
    stage "real-window tests under a window manager (openbox)" wm
  fi
  if ! registered "$label"; then
    echo "the build registers no '$label' tests although the window program was asked for" \
      "(RECT_BUILD_GUI=ON); RECT_NO_GUI=1 leaves them out on purpose" >&2
    exit 1
  fi
  if [ "$label" = e2e ]; then
    bash tests/e2e/with-xvfb.sh ctest --test-dir build -L e2e --output-on-failure
  else
    bash tests/e2e/with-xvfb.sh --wm openbox ctest --test-dir build -L wm --output-on-failure
  fi
done

stage "ARM64 build under qemu" arm64
bash tests/arm64/run-arm64-tests.sh

stage "Windows build under Wine (cross-built with mingw-w64)" wine
RECT_LINUX_BUILD="$PWD/build" bash tests/wine/run-wine-tests.sh

stage "size of the shipped programs (Release builds)" size
JOBS=$JOBS bash scripts/size-report.sh

stage "web build (emscripten): rectcalc.js under Node, the page in headless Chromium" web
JOBS=$JOBS bash scripts/build-web.sh
web_rc=0
bash tests/web/run-web-tests.sh build build-web || web_rc=$?
if [ "$web_rc" -eq 77 ]; then
  echo "== web tests: SKIPPED, none could run here"
elif [ "$web_rc" -ne 0 ]; then
  exit "$web_rc"
fi
cmake --build build --target package-web

stage "Debian package (builds, lints; as root installs, runs and removes it)" package
ctest --test-dir build -L package --output-on-failure
