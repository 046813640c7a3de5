#!/usr/bin/env bash
# Cross-builds the calculation core, rectcalc and the unit tests for 64-bit
# ARM and runs them under qemu-user: the unit tests through ctest (the
# toolchain file makes qemu the tests' emulator) and rectcalc --batch on the
# golden network file and --check on the recorded design points, which must
# give the x86-64 bytes.
#   tests/arm64/run-arm64-tests.sh        # build folder build-arm64
# GoogleTest is built once from Debian's /usr/src/googletest with the cross
# compiler and kept in build-arm64/googletest.
set -euo pipefail
cd "$(dirname "$0")/../.."

BUILD=${RECT_ARM64_BUILD:-build-arm64}
JOBS=${JOBS:-2}
TOOLCHAIN=$PWD/cmake/aarch64-linux-gnu.cmake
GTEST=$PWD/$BUILD/googletest

if [ ! -f "$GTEST/install/lib/cmake/GTest/GTestConfig.cmake" ]; then
  echo "-- GoogleTest for ARM64 (once)"
  cmake -S /usr/src/googletest -B "$GTEST/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$GTEST/install" >/dev/null
  cmake --build "$GTEST/build" -j "$JOBS" >/dev/null
  cmake --install "$GTEST/build" >/dev/null
fi

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DRECT_WERROR=ON \
  -DRECT_BUILD_GUI=OFF -DRECT_BUILD_BENCH=OFF -DGTest_DIR="$GTEST/install/lib/cmake/GTest" \
  >/dev/null
cmake --build "$BUILD" -j "$JOBS"

ctest --test-dir "$BUILD" -L 'unit|cli' --output-on-failure -j "$JOBS"
echo "-- rectcalc --batch on the golden network file under qemu-aarch64"
bash tests/data/check-network-golden.sh qemu-aarch64 -L /usr/aarch64-linux-gnu "$BUILD/bin/rectcalc"
echo "-- rectcalc --batch --check on the recorded design points under qemu-aarch64"
bash tests/data/check-supply-golden.sh qemu-aarch64 -L /usr/aarch64-linux-gnu "$BUILD/bin/rectcalc"
