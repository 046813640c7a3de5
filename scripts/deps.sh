#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Safe to run again: apt-get skips what is already there.
#   scripts/deps.sh          # build, tests, ARM64 and Windows
#   scripts/deps.sh --web    # only what the web build and its tests add
set -euo pipefail

# Everything the test command runs comes from here: a bare Debian has nothing
# else (scripts/fresh-debian.sh tries that).
PACKAGES=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfltk1.3-dev libx11-dev libxft-dev libfontconfig1-dev
  fonts-liberation fonts-dejavu-core
  lintian desktop-file-utils groff dpkg-dev
  man-db # `man -w` finds the installed page in the package test
  xvfb xdotool xclip x11-utils imagemagick strace valgrind
  ngspice openbox
  librsvg2-bin     # rsvg-convert: renders rectcalc --plot in its test
  clang-format git # the style gate: formatting, and git ls-files for the file list
  python3          # /usr/bin/python3: the style gate's check, the exact golden model
  util-linux       # setarch: fuzzing without address randomisation
)
# The Windows cross-build and Wine are installed with their recommended
# packages (Wine's fonts and helpers).
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64 wine wine64)
# The ARM64 cross-build and qemu-user to run its tests.
ARM64_PACKAGES=(g++-aarch64-linux-gnu qemu-user)
# The web build and its tests: emscripten and Node for the page and
# rectcalc.js, headless Chromium driven by Selenium (Debian's modules are for
# /usr/bin/python3), fontTools' pyftsubset to cut the embedded font (Liberation
# Sans, as the Linux window uses), zopfli to pack the page's program tighter
# than gzip does (the page must stay within its size). Only
# `deps.sh --web` (scripts/build-web.sh, the web stage of the test command)
# installs them; a machine with Node from elsewhere keeps it.
WEB_PACKAGES=(emscripten chromium chromium-driver python3-selenium python3-fonttools
  fonts-liberation zopfli)
# npm fetches the accessibility checker the browser tests inject into the
# page (tests/web/structure_test.py): one pinned version, its tarball checked
# against the registry's integrity value, kept in the git-ignored .cache/.
# A Node from elsewhere comes with its own npm (and Debian's would conflict).
command -v npm >/dev/null || WEB_PACKAGES+=(npm)
AXE_VERSION=4.14.1
AXE_INTEGRITY=sha512-FHfa+lmNjQZfJz1q8wKqIDwC6DExcHt/pkjNQb09a3NPjCKg2rhu5qb2S4r76ASyFNNtuFooJpZe37OgudVGtQ==
AXE_DIR=$(cd "$(dirname "$0")/.." && pwd)/.cache/npm/axe-core-$AXE_VERSION

missing() {
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
updated=0
install() {
  local recommends=$1
  shift
  local want
  want=$(missing "$@")
  [ -n "$want" ] || return 0
  echo "Installing:" $want
  if [ "$updated" -eq 0 ]; then
    $SUDO apt-get update -qq
    updated=1
  fi
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $recommends $want
}

# axe-core into $AXE_DIR (axe.min.js and its licence), unless it is there.
# A tarball whose digest is not the pinned one is refused.
fetch_axe() {
  [ -f "$AXE_DIR/axe.min.js" ] && return 0
  local tmp tarball got
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"; trap - RETURN' RETURN
  tarball=$(cd "$tmp" && npm pack --silent --cache "$tmp/npm-cache" "axe-core@$AXE_VERSION" | tail -n 1)
  got=sha512-$(/usr/bin/python3 -c 'import base64, hashlib, sys
print(base64.b64encode(hashlib.sha512(open(sys.argv[1], "rb").read()).digest()).decode())' \
    "$tmp/$tarball")
  if [ "$got" != "$AXE_INTEGRITY" ]; then
    echo "deps.sh: axe-core $AXE_VERSION has the digest $got, not $AXE_INTEGRITY" >&2
    return 1
  fi
  mkdir -p "$tmp/out"
  tar -xzf "$tmp/$tarball" -C "$tmp/out" --strip-components=1 package/axe.min.js package/LICENSE
  mkdir -p "$(dirname "$AXE_DIR")"
  rm -rf "$AXE_DIR"
  mv "$tmp/out" "$AXE_DIR"
}

if [ "${1:-}" = --web ]; then
  # Node: emscripten depends on it; any nodejs (Debian's or a newer one) does.
  install --no-install-recommends "${WEB_PACKAGES[@]}"
  fetch_axe
  exit 0
fi

install --no-install-recommends "${PACKAGES[@]}" "${ARM64_PACKAGES[@]}"
if [ "${RECT_NO_WINDOWS:-0}" != 1 ]; then
  install "" "${WINDOWS_PACKAGES[@]}"
fi
