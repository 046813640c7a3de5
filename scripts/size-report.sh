#!/usr/bin/env bash
# Size of every shipped program in its Release build: the Linux rectifier and
# rectcalc (as built and stripped) from build-rel, rectifier.exe and
# rectcalc.exe from the mingw-w64 cross build build-win-rel. Builds only those
# four targets. Prints one line per program with its limit; it reports and
# does not fail, because sizes move with the compiler.
#
#   scripts/size-report.sh            # JOBS=n to change the build's -j (default 2)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=${JOBS:-2}

cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DRECT_BUILD_TESTS=OFF \
  -DRECT_BUILD_BENCH=OFF >/dev/null
cmake --build build-rel -j "$JOBS" --target rectifier rectcalc >/dev/null
have_win=
if command -v x86_64-w64-mingw32-g++ >/dev/null; then
  cmake -S . -B build-win-rel -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build-win-rel -j "$JOBS" --target rectifier rectcalc >/dev/null
  have_win=1
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

row() { # NAME FILE LIMIT_BYTES LIMIT_TEXT
  local size
  size=$(stat -c %s "$2")
  printf '%-28s %9d bytes %8.1f KiB   limit %-9s %s\n' "$1" "$size" \
    "$(awk -v s="$size" 'BEGIN { print s / 1024 }')" "$4" \
    "$([ "$size" -le "$3" ] && echo within || echo OVER)"
}

printf 'Release builds, %s\n' "$(git rev-parse --short HEAD 2>/dev/null || echo '?')"
for prog in rectifier rectcalc; do
  strip -o "$tmp/$prog" "build-rel/bin/$prog"
done
row "rectifier (Linux, stripped)" "$tmp/rectifier" 450000 "450 KB"
row "rectcalc (Linux, stripped)" "$tmp/rectcalc" 1000000000 "-"
if [ -n "$have_win" ]; then
  row "rectifier.exe" build-win-rel/bin/rectifier.exe $((600 * 1024)) "600 KiB"
  row "rectcalc.exe" build-win-rel/bin/rectcalc.exe $((300 * 1024)) "300 KiB"
else
  echo "(no mingw-w64: Windows programs not built)"
fi
