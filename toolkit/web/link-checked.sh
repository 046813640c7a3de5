#!/usr/bin/env bash
# Links a page program (emcc with NODE_PATH set) and fails the link when a
# name in its list of wait paths names no function: its callers would be left
# unable to resume, and the page would stop at its first wait.
#   link-checked.sh NODE_PATH command...
set -uo pipefail
export NODE_PATH=$1
shift
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" 2>"$log"
rc=$?
cat "$log" >&2
[ "$rc" -eq 0 ] || exit "$rc"
if grep -q "Asyncify onlylist contained a non-existing function name" "$log"; then
  echo "error: a function named in the wait paths is not in the program (renamed or inlined?)" >&2
  exit 1
fi
