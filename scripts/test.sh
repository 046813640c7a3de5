#!/usr/bin/env bash
# Sets up everything and runs every test: unit tests (normal and sanitized
# builds), the command-line tests and the real-window tests under Xvfb.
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

echo "== sanitized build (AddressSanitizer + UndefinedBehaviorSanitizer)"
cmake -S . -B build-asan -G Ninja -DRECT_SANITIZE=ON -DRECT_BUILD_BENCH=OFF -DRECT_BUILD_GUI=OFF \
  -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-asan -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan -L 'unit|cli' --output-on-failure -j "$JOBS"

echo "== short fuzzing runs (clang, libFuzzer with the sanitizers)"
bash tests/fuzz/run-short.sh 20

if ctest --test-dir build -N -L e2e | grep -q 'Total Tests: [1-9]'; then
  echo "== real-window tests under Xvfb"
  bash tests/e2e/with-xvfb.sh ctest --test-dir build -L e2e --output-on-failure
fi

echo "== Windows build under Wine (cross-built with mingw-w64)"
RECT_LINUX_BUILD="$PWD/build" bash tests/wine/run-wine-tests.sh

echo "== size of the shipped programs (Release builds)"
JOBS=$JOBS bash scripts/size-report.sh

echo "== Debian package (builds, lints; as root installs, runs and removes it)"
ctest --test-dir build -L package --output-on-failure
