#!/usr/bin/env bash
# Sets up, builds and starts the calculator.
set -euo pipefail
cd "$(dirname "$0")/.."
# Running the calculator needs no Windows cross-compiler or Wine.
RECT_NO_WINDOWS=1 bash scripts/deps.sh
cmake -S . -B build -G Ninja >/dev/null
# Only what runs here: the window, rectcalc and the layout table show.sh reads
# (the tests and benchmarks are built by the test command).
targets=(rectcalc)
if cmake --build build --target help | grep -q '^rectifier:'; then
  targets+=(rectifier rect-layout)
fi
cmake --build build -j "$(nproc)" --target "${targets[@]}"
if [ -x build/bin/rectifier ]; then
  exec bash scripts/show.sh "$@"
fi
echo "The window was not built (RECT_BUILD_GUI is off); the calculation for 12 V, 5 %, 50 Hz, 1 A:"
exec build/bin/rectcalc 12 5 50 1
