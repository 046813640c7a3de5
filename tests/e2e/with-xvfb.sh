#!/usr/bin/env bash
# with-xvfb.sh [--wm openbox] CMD... — runs CMD under a private X server and
# returns its exit code. The server is Xvfb at 1280x1024x24 and 96 dpi on a free
# display number it picks itself; it is stopped afterwards.
# Without --wm there is no window manager. With --wm openbox, openbox runs on
# the server with the tests' own configuration (tests/e2e/wm/openbox-rc.xml)
# and CMD starts once it manages the screen; when openbox is not installed CMD
# runs without it (the tests that need it then report themselves skipped).
set -u

usage() {
  echo "usage: $0 [--wm openbox] CMD..." >&2
  exit 2
}
wm=""
if [ "${1:-}" = "--wm" ]; then
  [ "${2:-}" = "openbox" ] || usage
  wm=openbox
  shift 2
fi
[ $# -gt 0 ] || usage
here=$(cd "$(dirname "$0")" && pwd)
command -v Xvfb >/dev/null || { echo "with-xvfb: Xvfb is not installed" >&2; exit 2; }
command -v xdpyinfo >/dev/null || { echo "with-xvfb: xdpyinfo is not installed" >&2; exit 2; }

dir=$(mktemp -d "${TMPDIR:-/tmp}/with-xvfb.XXXXXX")
log="$dir/xvfb.log"
# -displayfd: the server takes the first free display number and writes it back.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$dir/display" >"$log" 2>&1 &
server=$!

wm_pid=""
stop_server() {
  if [ -n "$wm_pid" ] && kill -0 "$wm_pid" 2>/dev/null; then
    kill "$wm_pid" 2>/dev/null
    wait "$wm_pid" 2>/dev/null
  fi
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

if [ "$wm" = openbox ]; then
  if ! command -v openbox >/dev/null; then
    echo "with-xvfb: openbox is not installed; running without a window manager" >&2
  else
    # No session manager, no user configuration: the same window manager
    # settings on every machine.
    openbox --sm-disable --config-file "$here/wm/openbox-rc.xml" >"$dir/openbox.log" 2>&1 &
    wm_pid=$!
    # It manages the screen once the root window names its check window (up to 20 s).
    managed=0
    for _ in $(seq 1 400); do
      kill -0 "$wm_pid" 2>/dev/null || break
      if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        managed=1
        break
      fi
      sleep 0.05
    done
    if [ "$managed" != 1 ]; then
      echo "with-xvfb: openbox did not start" >&2
      cat "$dir/openbox.log" >&2
      exit 2
    fi
  fi
fi

"$@"
exit $?
