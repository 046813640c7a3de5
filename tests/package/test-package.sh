#!/usr/bin/env bash
# test-package.sh BUILD_DIR — builds the Debian package from a built build
# folder and checks it as Debian's tools and a user see it: the file list and
# control fields, lintian, the desktop entry, the manual pages, the zip of the
# Windows programs. Then, as root, installs it with apt-get, runs rectcalc and
# the window from /usr/bin, and removes it again.
#
# Environment (set by CTest, see cmake/Package.cmake):
#   RECT_SOURCE_DIR   the source tree (default: two folders up from here)
#   RECT_EXPECT_GUI   1 when the build has the window program, 0 when not
#                     (default: whether BUILD_DIR/bin/rectifier exists)
#   RECT_X11CLOSE     the x11close helper (default: looked up in BUILD_DIR)
# Needs: cpack, dpkg-deb, dpkg-parsechangelog (dpkg-dev), lintian,
# desktop-file-validate (desktop-file-utils), groff, readelf; for the window:
# xdotool and tests/e2e/with-xvfb.sh.
# Exit code: 0 every check passed, 1 a check failed, 77 (skipped) the checks
# before the installation passed but it needs root.
# shellcheck disable=SC2317  # functions run through wait_for and trap
set -euo pipefail

# The window-check mode runs inside the private X server (see the end).
if [ "${1:-}" = "--window-check" ]; then
  mode=window
  shift
else
  mode=package
fi

PKG=rectifier-calculator
TITLE="Расчёт выпрямителя"
export LC_ALL=C.UTF-8

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
step() { echo "== $*"; }

# Polls CMD every 0.1 s until it succeeds or SECONDS pass.
wait_for() {
  local seconds=$1
  shift
  local tries=$((seconds * 10))
  for _ in $(seq 1 "$tries"); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

# --- the installed window, under Xvfb ------------------------------------------
if [ "$mode" = window ]; then
  closer=${1:?"--window-check needs the x11close path"}
  /usr/bin/rectifier &
  app=$!
  stop_app() {
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
  }
  trap stop_app EXIT
  wid=""
  # This xdotool cannot match a Cyrillic title in `search --name` (it converts
  # the title through the C locale), but it reads titles back byte for byte:
  # list the visible named windows and compare their titles here.
  find_window() {
    local w
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
      if [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$TITLE" ]; then
        wid=$w
        return 0
      fi
    done
    return 1
  }
  exited() { ! kill -0 "$app" 2>/dev/null; }
  if ! wait_for 30 find_window; then
    echo "FAIL: no window titled \"$TITLE\" within 30 s" >&2
    exit 1
  fi
  echo "window $wid is up; closing it"
  if ! "$closer" --id "$wid"; then
    echo "FAIL: x11close could not send the close request" >&2
    exit 1
  fi
  if ! wait_for 20 exited; then
    echo "FAIL: the program did not end within 20 s of the close request" >&2
    exit 1
  fi
  code=0
  wait "$app" || code=$?
  trap - EXIT
  if [ "$code" -ne 0 ]; then
    echo "FAIL: the program ended with exit code $code after the close, expected 0" >&2
    exit 1
  fi
  echo "the window closed, exit code 0"
  exit 0
fi

# --- set-up ----------------------------------------------------------------------
build=$(cd "${1:?usage: test-package.sh BUILD_DIR}" && pwd)
src=${RECT_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
gui=${RECT_EXPECT_GUI:-}
if [ -z "$gui" ]; then
  if [ -x "$build/bin/rectifier" ]; then gui=1; else gui=0; fi
fi

missing=()
for tool in cpack dpkg-deb dpkg-parsechangelog lintian desktop-file-validate groff readelf gzip; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "FAIL: missing tools: ${missing[*]} (apt-get install lintian desktop-file-utils groff dpkg-dev binutils)" >&2
  exit 1
fi
for program in rectcalc $([ "$gui" = 1 ] && echo rectifier); do
  if [ ! -x "$build/bin/$program" ]; then
    echo "FAIL: $build/bin/$program is not built; build first (cmake --build $build)" >&2
    exit 1
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/test-package.XXXXXX")
# apt reads the .deb as its unprivileged user: the folder must be readable.
chmod 755 "$work"
installed_by_us=0
cleanup() {
  if [ "$installed_by_us" = 1 ]; then
    echo "== removing $PKG after an interrupted run"
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq "$PKG" >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# --- build the package -----------------------------------------------------------
step "cpack -G DEB"
if ! (cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "FAIL: cpack could not build the package" >&2
  exit 1
fi
debs=("$work"/out/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "FAIL: expected one .deb in $work/out, found: ${debs[*]}" >&2
  exit 1
fi
deb=${debs[0]}
echo "built $(basename "$deb")"

# --- file list ---------------------------------------------------------------------
step "dpkg-deb -c"
dpkg-deb -c "$deb" >"$work/contents"
expected=(
  ./usr/bin/rectcalc
  "./usr/share/doc/$PKG/changelog.gz"
  "./usr/share/doc/$PKG/copyright"
  ./usr/share/man/man1/rectcalc.1.gz
  "./usr/share/lintian/overrides/$PKG"
)
if [ "$gui" = 1 ]; then
  expected+=(
    ./usr/bin/rectifier
    "./usr/share/applications/$PKG.desktop"
    "./usr/share/icons/hicolor/48x48/apps/$PKG.png"
    ./usr/share/man/man1/rectifier.1.gz
  )
fi
printf '%s\n' "${expected[@]}" | sort >"$work/expected"
awk '$1 !~ /^d/ { print $6 }' "$work/contents" | sort >"$work/actual"
if ! diff -u "$work/expected" "$work/actual"; then
  fail "the package's files differ from the list above (- expected, + found)"
fi
# Owner root, programs 0755, everything else 0644, folders 0755.
while read -r mode owner _ _ _ path _; do
  case "$path" in
    */) want=drwxr-xr-x ;;
    ./usr/bin/*) want=-rwxr-xr-x ;;
    *) want=-rw-r--r-- ;;
  esac
  [ "$mode" = "$want" ] || fail "$path has mode $mode, expected $want"
  [ "$owner" = root/root ] || fail "$path is owned by $owner, expected root/root"
done <"$work/contents"

# --- control fields ----------------------------------------------------------------
step "control fields"
field() { dpkg-deb -f "$deb" "$1"; }
changelog_version=$(dpkg-parsechangelog -l "$src/packaging/changelog" -S Version)
program_version=$("$build/bin/rectcalc" --version | awk '{ print $2 }')
[ "$(field Package)" = "$PKG" ] || fail "Package is '$(field Package)', expected $PKG"
[ "$(field Version)" = "$changelog_version" ] ||
  fail "Version $(field Version) differs from the changelog's newest entry $changelog_version"
[ "$(field Version)" = "$program_version" ] ||
  fail "Version $(field Version) differs from rectcalc --version ($program_version)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^@\>]+\>$ ]] ||
  fail "Maintainer '$(field Maintainer)' is not 'Name <address>'"
[ "$(field Description | wc -l)" -ge 3 ] || fail "the Description has no long part"
depends=$(field Depends)
echo "Depends: $depends"
wanted_deps=(libc6 libstdc++6)
[ "$gui" = 1 ] && wanted_deps+=(libfltk1.3 fonts-liberation)
# The package names alone, one a line (alternatives and versions dropped).
dep_names=$(printf '%s\n' "$depends" | tr ',|' '\n' | sed 's/^ *//; s/[ (].*//')
for dep in "${wanted_deps[@]}"; do
  grep -qxF "$dep" <<<"$dep_names" || fail "Depends lacks $dep"
done

# --- the files themselves ----------------------------------------------------------
step "contents: binaries, compression, copyright, changelog, icon"
dpkg-deb -x "$deb" "$work/root"
for program in "$work"/root/usr/bin/*; do
  if readelf -S "$program" | grep -Eq '\.(symtab|debug_[a-z]+)\b'; then
    fail "$(basename "$program") is not stripped"
  fi
done
# gzip -9n: no file name (flag bit 3) and no time stamp in the header.
while IFS= read -r gz; do
  gzip -t "$gz" || fail "$gz is not a valid gzip file"
  read -r -a header < <(od -An -tu1 -j3 -N5 "$gz")
  if [ $((header[0] & 8)) -ne 0 ] || [ "${header[1]}${header[2]}${header[3]}${header[4]}" != 0000 ]; then
    fail "${gz#"$work"/root} carries a file name or time stamp (compress with gzip -9n)"
  fi
done < <(find "$work/root" -name '*.gz')
doc=$work/root/usr/share/doc/$PKG
head -n 1 "$doc/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
grep -qx 'License: MIT' "$doc/copyright" || fail "the copyright file names no MIT licence"
[ "$(zcat "$doc/changelog.gz" | dpkg-parsechangelog -l- -S Version)" = "$changelog_version" ] ||
  fail "the installed changelog does not parse to version $changelog_version"
if [ "$gui" = 1 ]; then
  icon=$work/root/usr/share/icons/hicolor/48x48/apps/$PKG.png
  # PNG signature, then the IHDR width and height as 32-bit big-endian numbers.
  signature=$(od -An -tx1 -N8 "$icon" | tr -d ' \n')
  size=$(od -An -tu1 -j16 -N8 "$icon" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }')
  [ "$signature" = 89504e470d0a1a0a ] || fail "the icon is not a PNG"
  [ "$size" = 48x48 ] || fail "the icon is $size, expected 48x48"
fi

# --- desktop entry ------------------------------------------------------------------
step "desktop-file-validate"
desktop=$src/packaging/$PKG.desktop
if [ "$gui" = 1 ]; then desktop=$work/root/usr/share/applications/$PKG.desktop; fi
if ! desktop-file-validate "$desktop"; then fail "desktop-file-validate rejects $desktop"; fi
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Name)" = "$TITLE" ] || fail "the desktop entry's Name is '$(entry Name)', expected '$TITLE'"
[ "$(entry Exec)" = rectifier ] || fail "the desktop entry starts '$(entry Exec)', expected rectifier"
[ "$(entry Icon)" = "$PKG" ] || fail "the desktop entry's Icon is '$(entry Icon)', expected $PKG"
[ -n "$(entry GenericName)" ] || fail "the desktop entry has no GenericName"
[[ "$(entry Categories)" =~ (^|;)Education\; && "$(entry Categories)" =~ (^|;)Electronics\; ]] ||
  fail "the desktop entry's Categories are '$(entry Categories)', expected Education and Electronics"

# --- manual pages --------------------------------------------------------------------
step "manual pages (groff -ww)"
for page in "$src"/packaging/*.1.in $(find "$work/root/usr/share/man" -name '*.1.gz'); do
  case "$page" in
    *.gz) text=$(zcat "$page") ;;
    *) text=$(cat "$page") ;;
  esac
  warnings=$(printf '%s\n' "$text" | MANROFFSEQ='' groff -ww -man -Tutf8 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    printf '%s\n' "$warnings" >&2
    fail "groff warns about $page"
  fi
done
# The examples the page promises; rectcalc itself must agree with them.
for case in '12,5|187.5' '12 В|18' 'abc|0' '1e2.5|150'; do
  input=${case%%|*} want=${case#*|}
  got=$("$build/bin/rectcalc" -- "$input" 5 50 1 | head -n 1 | cut -f 2)
  [ "$got" = "$want" ] || fail "rectcalc reads '$input' into a diode voltage of '$got', the manual says $want"
done
# Every caption --help lists, in both languages, is in the page's list too.
page_text=$(MANROFFSEQ='' groff -man -Tutf8 -P-cbou "$src/packaging/rectcalc.1.in" 2>/dev/null |
  sed 's/^ *//')
while IFS= read -r caption; do
  grep -qxF -- "$caption" <<<"$page_text" || fail "the manual page lacks the caption line '$caption'"
done < <("$build/bin/rectcalc" --help | sed -n '/^Captions, Russian/,$p' | tail -n +2 | sed 's/^ *//')
overflow=$("$build/bin/rectcalc" 1e309 5 50 1 2>&1 >/dev/null) && fail "rectcalc 1e309 did not fail"
[ "$overflow" = "Floating point overflow" ] || fail "rectcalc 1e309 says '$overflow'"

# --- lintian ----------------------------------------------------------------------------
step "lintian"
# Root is fine on a throwaway machine; lintian only warns about it. Every tag
# is shown (warnings we accept are listed in docs/INSTALL.md); errors fail.
lintian_rc=0
lintian --fail-on error --display-info "$deb" >"$work/lintian.log" 2>&1 || lintian_rc=$?
grep -v 'running with root privileges' "$work/lintian.log" || echo "no tags"
[ "$lintian_rc" -eq 0 ] || fail "lintian reports errors (exit code $lintian_rc)"
# The programs are hardened (PIE, RELRO, bound at start-up, checked calls,
# stack canaries): no hardening tag may show, at any level.
if grep -E '^[EWI]: [^ ]+: hardening-' "$work/lintian.log" >/dev/null; then
  fail "lintian finds the programs not hardened (hardening-* tags above)"
fi

# --- Windows zip -------------------------------------------------------------------------
step "Windows zip (package-windows)"
zip_run() {
  cmake -DBIN_DIR="$1" -DOUT_DIR="$work/zip" -DPACKAGE_NAME=$PKG -DPROJECT_VERSION="$program_version" \
    -DREADME="$src/packaging/README-windows.txt.in" -P "$src/packaging/WindowsZip.cmake"
}
mkdir -p "$work/zip" "$work/winbin"
zip_run "$work/no-such-folder" >"$work/zip.log" 2>&1 || fail "the zip script fails without a Windows build"
[ -z "$(ls -A "$work/zip")" ] || fail "the zip script made something without a Windows build"
printf 'MZ stand-in\n' >"$work/winbin/rectifier.exe"
printf 'MZ stand-in\n' >"$work/winbin/rectcalc.exe"
zip_run "$work/winbin" >"$work/zip.log" 2>&1 || { cat "$work/zip.log" >&2; fail "the zip script failed"; }
zip=$work/zip/$PKG-$program_version-windows-x64.zip
if [ -f "$zip" ]; then
  (cd "$work/zip" && cmake -E tar xf "$zip")
  folder=$work/zip/$PKG-$program_version-windows-x64
  for f in rectifier.exe rectcalc.exe README.txt; do
    [ -f "$folder/$f" ] || fail "the zip lacks $f"
  done
  [ "$(grep -c $'\r$' "$folder/README.txt")" = "$(wc -l <"$folder/README.txt")" ] ||
    fail "README.txt in the zip does not have CRLF line ends"
  grep -q "$program_version" "$folder/README.txt" || fail "README.txt does not name the version"
else
  fail "no $zip"
fi

# --- install, run, remove --------------------------------------------------------------
if [ "$(id -u)" -ne 0 ]; then
  [ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
  # 77: CTest's skip code (see cmake/Package.cmake); half a test is not a pass.
  echo "SKIP: installing, running and removing the package needs root; the checks above passed"
  exit 77
fi
if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed; not installing the package" >&2
  exit 1
fi

step "apt-get install $deb"
if dpkg-query -W -f='${db:Status-Status}' "$PKG" 2>/dev/null | grep -qx installed; then
  echo "note: $PKG was installed before this test; it is replaced and removed"
fi
installed_by_us=1
if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --reinstall "$deb" >"$work/apt.log" 2>&1; then
  cat "$work/apt.log" >&2
  echo "FAIL: apt-get could not install the package" >&2
  exit 1
fi

step "installed rectcalc"
expected_output=$'Напряжение диодов\t18\tВ\nТок диодов\t1.45\tА\nЁмкость конденсатора, не менее\t5307.85562632696\tмкФ\nНапряжение конденсатора\t15.6\tВ'
# Pinned to Russian: the captions' language otherwise follows the locale.
output=$(/usr/bin/rectcalc --lang ru 12 5 50 1) || fail "/usr/bin/rectcalc --lang ru 12 5 50 1 failed"
if [ "$output" != "$expected_output" ]; then
  diff -u <(printf '%s\n' "$expected_output") <(printf '%s\n' "$output") >&2 || true
  fail "/usr/bin/rectcalc --lang ru 12 5 50 1 printed something else"
fi
[ "$(man -w rectcalc 2>/dev/null)" = /usr/share/man/man1/rectcalc.1.gz ] ||
  fail "man does not find the rectcalc page"

if [ "$gui" = 1 ]; then
  step "installed rectifier under Xvfb"
  closer=${RECT_X11CLOSE:-}
  if [ -z "$closer" ]; then closer=$(find "$build" -type f -name x11close -perm -u+x | head -n 1); fi
  if [ -z "$closer" ] || [ ! -x "$closer" ]; then
    fail "no x11close helper (build the x11close target of tests/support)"
  elif ! command -v xdotool >/dev/null; then
    fail "xdotool is not installed"
  elif ! bash "$src/tests/e2e/with-xvfb.sh" bash "$0" --window-check "$closer"; then
    fail "the installed window did not open and close cleanly"
  fi
fi

step "apt-get remove $PKG"
if DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq "$PKG" >"$work/apt.log" 2>&1; then
  installed_by_us=0
else
  cat "$work/apt.log" >&2
  fail "apt-get could not remove the package"
fi
for path in "${expected[@]}"; do
  [ ! -e "${path#.}" ] || fail "${path#.} is still there after the removal"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package test passed"
