#!/usr/bin/env bash
# with-xvfb.sh CMD... — runs CMD under a private X server and returns its exit
# code. The server is Xvfb at 1280x1024x24 and 96 dpi with no window manager,
# on a free display number it picks itself; it is stopped afterwards.
set -u

if [ $# -eq 0 ]; then
  echo "usage: $0 CMD..." >&2
  exit 2
fi
command -v Xvfb >/dev/null || { echo "with-xvfb: Xvfb is not installed" >&2; exit 2; }
command -v xdpyinfo >/dev/null || { echo "with-xvfb: xdpyinfo is not installed" >&2; exit 2; }

dir=$(mktemp -d "${TMPDIR:-/tmp}/with-xvfb.XXXXXX")
log="$dir/xvfb.log"
# -displayfd: the server takes the first free display number and writes it back.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$dir/display" >"$log" 2>&1 &
server=$!

stop_server() {
  if kill -0 "$server" 2>/dev/null; then
    kill "$server" 2>/dev/null
    for _ in $(seq 1 100); do kill -0 "$server" 2>/dev/null || break; sleep 0.05; done
    kill -9 "$server" 2>/dev/null
  fi
  wait "$server" 2>/dev/null
  rm -rf "$dir"
}
trap stop_server EXIT
trap 'exit 130' INT TERM

# Wait (up to 20 s) for the number, then for the server to answer.
ready=0
for _ in $(seq 1 400); do
  if ! kill -0 "$server" 2>/dev/null; then break; fi
  number=$(tr -d '[:space:]' <"$dir/display" 2>/dev/null)
  if [ -n "$number" ] && xdpyinfo -display ":$number" >/dev/null 2>&1; then
    ready=1
    break
  fi
  sleep 0.05
done
if [ "$ready" != 1 ]; then
  echo "with-xvfb: the X server did not start" >&2
  cat "$log" >&2
  exit 2
fi

export DISPLAY=":$number"
"$@"
exit $?
