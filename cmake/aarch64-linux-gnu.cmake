# Cross-building for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu:
#   cmake -S . -B build-arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
#     -DRECT_BUILD_GUI=OFF -DRECT_BUILD_BENCH=OFF -DGTest_DIR=<cross-built GoogleTest>
# ctest runs the programs through qemu-user (Debian's qemu-user), which finds
# the ARM64 C and C++ libraries under /usr/aarch64-linux-gnu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(RECT_ARM64_TRIPLE aarch64-linux-gnu)
find_program(CMAKE_C_COMPILER NAMES ${RECT_ARM64_TRIPLE}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${RECT_ARM64_TRIPLE}-g++ REQUIRED)

find_program(RECT_QEMU_AARCH64 NAMES qemu-aarch64 qemu-aarch64-static)
if(RECT_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${RECT_QEMU_AARCH64} -L /usr/${RECT_ARM64_TRIPLE})
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${RECT_ARM64_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
