# Cross-building for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64):
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# The programs come out as single static .exe files that need no DLL of ours:
# libgcc, libstdc++ and the threads runtime are linked in.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(RECT_MINGW_TRIPLE x86_64-w64-mingw32)

# Prefer the posix thread model when Debian installed both: its libstdc++ is
# the complete one, and with -static its winpthread goes into the .exe too.
foreach(lang C CXX)
  if(lang STREQUAL "C")
    set(driver gcc)
  else()
    set(driver g++)
  endif()
  find_program(RECT_MINGW_${lang} NAMES ${RECT_MINGW_TRIPLE}-${driver}-posix
                                        ${RECT_MINGW_TRIPLE}-${driver} REQUIRED)
  set(CMAKE_${lang}_COMPILER ${RECT_MINGW_${lang}})
endforeach()
find_program(CMAKE_RC_COMPILER NAMES ${RECT_MINGW_TRIPLE}-windres REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${RECT_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One static file per program; --gc-sections and -s keep it small.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--gc-sections")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
set(CMAKE_EXE_LINKER_FLAGS_RELWITHDEBINFO_INIT "-s")
set(CMAKE_C_FLAGS_INIT "-ffunction-sections -fdata-sections")
set(CMAKE_CXX_FLAGS_INIT "-ffunction-sections -fdata-sections")

# Tests and benchmarks run on the build machine; the Wine run builds its own driver.
set(RECT_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(RECT_BUILD_BENCH OFF CACHE BOOL "" FORCE)
