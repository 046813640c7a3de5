#!/usr/bin/env bash
# Builds the web programs with Debian's emscripten:
#   build-web/rectcalc.js     rectcalc under Node: node build-web/rectcalc.js --batch
#   build-web/rectifier.html  the calculator as one offline page (when the
#                             DOM backend toolkit/web/ is there)
#   build-web/keyprobe.html   the key-rule probe page of the browser tests
#   build-web/ctlprobe.html   the control-table probe page of the browser tests
#   build-web/checked/rectifier.html  the page with the runtime's checks, for
#                             the browser tests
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
# Only the two programs: every emcc link is slow, and the rest is for tests
# and tools that the web build does not run.
targets=(rectcalc)
if cmake --build "$BUILD" --target help | grep -q '^rectifier:'; then
  targets+=(rectifier rectifier-checked)
fi
# The probe pages of the browser tests: the key table (keyrules_test.py) and
# the control table (controlrules_test.py).
for probe in keyprobe ctlprobe; do
  if cmake --build "$BUILD" --target help | grep -q "^$probe:"; then
    targets+=("$probe")
  fi
done
cmake --build "$BUILD" -j "$JOBS" --target "${targets[@]}"

for out in rectcalc.js rectifier.html keyprobe.html ctlprobe.html; do
  if [ -f "$BUILD/$out" ]; then
    echo "$BUILD/$out: $(stat -c %s "$BUILD/$out") bytes"
  fi
done
