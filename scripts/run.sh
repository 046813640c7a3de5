#!/usr/bin/env bash
# Sets up, builds and starts the calculator.
set -euo pipefail
cd "$(dirname "$0")/.."
# Running the calculator needs no Windows cross-compiler or Wine.
RECT_NO_WINDOWS=1 bash scripts/deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"
if [ -x build/bin/rectifier ]; then
  exec bash scripts/show.sh "$@"
fi
echo "The window was not built (RECT_BUILD_GUI is off); the calculation for 12 V, 5 %, 50 Hz, 1 A:"
exec build/bin/rectcalc 12 5 50 1
