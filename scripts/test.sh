#!/usr/bin/env bash
# Sets up everything and runs every test: unit tests (normal and sanitized
# builds), the command-line tests, the real-window tests under Xvfb (bare
# and with a window manager), the ARM64 build under qemu, the Windows
# build under Wine and the web build under Node and headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

JOBS=$(nproc)

echo "== build (warnings as errors)"
cmake -S . -B build -G Ninja -DRECT_WERROR=ON >/dev/null
cmake --build build -j "$JOBS"

echo "== style gate (clang-format, every test source registered with CTest)"
bash scripts/lint.sh build

echo "== unit and command-line tests"
ctest --test-dir build -L 'unit|cli' --output-on-failure -j "$JOBS"

echo "== golden files against the exact model (rationals; reader, printer, network)"
/usr/bin/python3 tests/data/model/golden.py check
/usr/bin/python3 tests/data/model/golden.py compare --conv build/tests/conv_golden_rows build/bin/rectcalc

echo "== sanitized build (AddressSanitizer + UndefinedBehaviorSanitizer)"
cmake -S . -B build-asan -G Ninja -DRECT_SANITIZE=ON -DRECT_BUILD_BENCH=OFF -DRECT_BUILD_GUI=OFF \
  -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-asan -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan -L 'unit|cli' --output-on-failure -j "$JOBS"

echo "== fuzzing (clang, libFuzzer with the sanitizers): seed corpora, then a fixed seed and run count"
bash tests/fuzz/run-short.sh

if ctest --test-dir build -N -L e2e | grep -q 'Total Tests: [1-9]'; then
  echo "== real-window tests under Xvfb"
  bash tests/e2e/with-xvfb.sh ctest --test-dir build -L e2e --output-on-failure
else
  echo "== real-window tests: LEFT OUT, this build registers none (no window program)"
fi

if ctest --test-dir build -N -L wm | grep -q 'Total Tests: [1-9]'; then
  echo "== real-window tests under a window manager (openbox)"
  bash tests/e2e/with-xvfb.sh --wm openbox ctest --test-dir build -L wm --output-on-failure
fi

echo "== ARM64 build under qemu"
bash tests/arm64/run-arm64-tests.sh

echo "== Windows build under Wine (cross-built with mingw-w64)"
RECT_LINUX_BUILD="$PWD/build" bash tests/wine/run-wine-tests.sh

echo "== size of the shipped programs (Release builds)"
JOBS=$JOBS bash scripts/size-report.sh

echo "== web build (emscripten): rectcalc.js under Node, the page in headless Chromium"
JOBS=$JOBS bash scripts/build-web.sh
web_rc=0
bash tests/web/run-web-tests.sh build build-web || web_rc=$?
if [ "$web_rc" -eq 77 ]; then
  echo "== web tests: SKIPPED, none could run here"
elif [ "$web_rc" -ne 0 ]; then
  exit "$web_rc"
fi
cmake --build build --target package-web

echo "== Debian package (builds, lints; as root installs, runs and removes it)"
ctest --test-dir build -L package --output-on-failure
