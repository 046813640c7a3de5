#!/usr/bin/env bash
# Soak of the real window: PRESSES presses (default 10000) with changing
# inputs through the calculator's own window and message loop, each checked
# against the headless network; prints resident memory after 100 presses and
# after the last. Runs under a private Xvfb; not part of the test command.
#
#   bench/soak/soak.sh [PRESSES]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=build-bench
if [ -z "${NO_BUILD:-}" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$BUILD" -j "${JOBS:-2}" --target soak_window >/dev/null
fi
exec bash tests/e2e/with-xvfb.sh "$BUILD/bin/soak_window" "${1:-10000}"
