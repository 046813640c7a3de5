#!/usr/bin/env bash
# Builds the web programs with Debian's emscripten:
#   build-web/rectcalc.js     rectcalc under Node: node build-web/rectcalc.js --batch
#   build-web/rectifier.html  the calculator as one offline page (when the
#                             DOM backend toolkit/web/ is there)
# Installs what it needs first (scripts/deps.sh --web).
#   scripts/build-web.sh              # JOBS=n for the build's -j (default 2)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${RECT_WEB_BUILD:-build-web}
JOBS=${JOBS:-2}

bash scripts/deps.sh --web

# emcc finds its JavaScript modules (acorn, terser) only through NODE_PATH;
# configuring links test programs, so it is needed before CMake's launchers.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRECT_WERROR=ON >/dev/null
cmake --build "$BUILD" -j "$JOBS"

for out in rectcalc.js rectifier.html; do
  if [ -f "$BUILD/$out" ]; then
    echo "$BUILD/$out: $(stat -c %s "$BUILD/$out") bytes"
  fi
done
