#!/usr/bin/env bash
# Every check of the web build: rectcalc.js against the Linux rectcalc under
# Node, then each tests/web/*_test.py and the web platform's own
# tests/toolkit/web/*_test.py with Debian's /usr/bin/python3 (whose Selenium
# drives headless Chromium).
#   tests/web/run-web-tests.sh [LINUX_BUILD] [WEB_BUILD]   (default build, build-web)
# A page test finds the page through the environment: RECT_WEB_PAGE is
# rectifier.html, RECT_WEB_BUILD the web build folder and RECT_LINUX_BUILD the
# Linux one (all absolute). It ends with 0 when it passed, 77 when it could not
# run here (it says why; counted as skipped, never as passed), anything else
# when it failed.
set -uo pipefail
cd "$(dirname "$0")/../.."
RECT_LINUX_BUILD=$(realpath -m "${1:-build}")
RECT_WEB_BUILD=$(realpath -m "${2:-build-web}")
RECT_WEB_PAGE=$RECT_WEB_BUILD/rectifier.html
export RECT_LINUX_BUILD RECT_WEB_BUILD RECT_WEB_PAGE

passed=()
skipped=()
failed=()
run() { # name command...
  local name=$1
  shift
  echo "-- $name"
  "$@"
  case $? in
    0) passed+=("$name") ;;
    77) skipped+=("$name") ;;
    *) failed+=("$name") ;;
  esac
}

run rectcalc.js bash tests/web/check-node-rectcalc.sh "$RECT_LINUX_BUILD/bin/rectcalc" \
  "$RECT_WEB_BUILD/rectcalc.js"
for test in tests/web/*_test.py tests/toolkit/web/*_test.py; do
  [ -e "$test" ] || continue
  run "$(basename "$test" .py)" /usr/bin/python3 "$test"
done
# The page built with the runtime's checks: the paths where the program waits
# (start-up, the loop, the report and info boxes), typing, and what the user
# did before the program ran, again. A frame the page cannot resume stops it
# there with an error instead of going on.
checked=$RECT_WEB_BUILD/checked/rectifier.html
if [ -f "$RECT_WEB_PAGE" ] && [ ! -f "$checked" ]; then
  echo "-- checked page: $checked is missing (scripts/build-web.sh makes it)"
  failed+=("checked page")
elif [ -f "$checked" ]; then
  for test in ending_test keyboard_test early_input_test; do
    run "$test (checked page)" env RECT_WEB_PAGE="$checked" /usr/bin/python3 "tests/web/$test.py"
  done
fi

echo "web tests: ${#passed[@]} passed, ${#skipped[@]} skipped, ${#failed[@]} failed"
[ ${#skipped[@]} -eq 0 ] || echo "  skipped: ${skipped[*]}"
if [ ${#failed[@]} -ne 0 ]; then
  echo "  failed: ${failed[*]}"
  exit 1
fi
# Nothing failed but nothing ran either: skipped as a whole.
if [ ${#passed[@]} -eq 0 ]; then
  exit 77
fi
