#!/usr/bin/env bash
# Tries the project on a bare machine: makes a minimal Debian 12 (bookworm)
# root with debootstrap, clones the current commit into it and runs a command
# there, by default the test command. Returns the command's exit code.
# Runs as root; not part of the test command.
#
#   sudo bash scripts/fresh-debian.sh                     # bash scripts/test.sh in a new root
#   sudo bash scripts/fresh-debian.sh --root DIR -- CMD…  # CMD in a new root at DIR
#   sudo bash scripts/fresh-debian.sh --keep              # keep the root afterwards
#
#   --root DIR  where the root is made; it must not exist yet or be empty
#               (default: a new folder /var/tmp/rect-fresh-debian.XXXXXX)
#   --keep      leave the root in place (it is removed otherwise); enter it
#               again with `chroot DIR` after mounting /proc and /dev
#
# The commit is what HEAD names: changes not committed are not in the clone.
# The apt mirror is the one this machine's apt sources name for bookworm
# (/etc/apt/sources.list, sources.list.d/*.list and *.sources), and those
# sources are copied into the root with resolv.conf. The root gets /proc,
# /sys, /dev, /dev/pts and a fresh /dev/shm (Xvfb, Chromium, Wine and qemu
# need them); they are unmounted however the run ends. The command runs in
# /root/rectifier with only HOME, PATH and TERM set (and JOBS, when given).
# shellcheck disable=SC2317  # cleanup runs through the trap
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
SUITE=bookworm

usage() {
  sed -n '7,15p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}
root=""
keep=0
while [ $# -gt 0 ]; do
  case "$1" in
  --root) [ $# -ge 2 ] || usage; root=$2; shift 2 ;;
  --keep) keep=1; shift ;;
  --) shift; break ;;
  -h | --help) usage ;;
  *) break ;;
  esac
done
cmd=("$@")
[ ${#cmd[@]} -gt 0 ] || cmd=(bash scripts/test.sh)

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-debian: run as root (debootstrap, mount and chroot need it)" >&2
  exit 2
fi
commit=$(git -C "$repo" rev-parse --verify HEAD)

# --- the mirror from this machine's apt sources ------------------------------------
# Prints "URI suite" for every enabled deb entry, one-line and deb822 alike.
apt_entries() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    # deb [options] URI suite components...
    sed -e 's/#.*//' -e 's/\[[^]]*\]//' "$f" | awk '$1 == "deb" && NF >= 3 { print $2, $3 }'
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk '
      function flush(   i, j, nu, ns, u, s) {
        if (types ~ /(^| )deb( |$)/ && tolower(enabled) != "no") {
          nu = split(uris, u, " "); ns = split(suites, s, " ")
          for (i = 1; i <= nu; i++) for (j = 1; j <= ns; j++) print u[i], s[j]
        }
        types = uris = suites = ""; enabled = "yes"; field = ""
      }
      BEGIN { enabled = "yes" }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      /^[ \t]/ { value = $0; sub(/^[ \t]+/, "", value); add(field, value); next }
      {
        field = tolower($0); sub(/:.*/, "", field)
        value = $0; sub(/^[^:]*:[ \t]*/, "", value)
        add(field, value)
      }
      function add(f, v) {
        if (f == "types") types = types " " v
        else if (f == "uris") uris = uris " " v
        else if (f == "suites") suites = suites " " v
        else if (f == "enabled") enabled = v
      }
      END { flush() }
    ' "$f"
  done
}
mirror=$(apt_entries | awk -v suite="$SUITE" '$2 == suite { print $1; exit }')
if [ -z "$mirror" ]; then
  echo "fresh-debian: this machine's apt sources name no mirror for $SUITE:" >&2
  apt_entries >&2
  exit 2
fi

# --- the root -------------------------------------------------------------------------
if [ -z "$root" ]; then
  root=$(mktemp -d /var/tmp/rect-fresh-debian.XXXXXX)
elif [ -e "$root" ] && [ -n "$(ls -A "$root")" ]; then
  echo "fresh-debian: $root exists and is not empty; give a new folder" >&2
  exit 2
fi
mkdir -p "$root"
root=$(cd "$root" && pwd)
case "$root" in
/ | "$repo" | "$repo"/*) echo "fresh-debian: $root cannot be the root" >&2; exit 2 ;;
esac
# The root's / as on any machine (mktemp makes it 0700): apt's and man-db's
# own users must be able to reach their files.
chmod 755 "$root"

# Under the root still mounted, deepest first.
mounts_below() { awk -v r="$root/" 'index($2 "/", r) == 1 { print $2 }' /proc/self/mounts | sort -r; }
cleanup() {
  local rc=$? proc m
  trap - EXIT INT TERM
  set +e
  # Whatever the command left running in the root (a server, a daemon) holds
  # the mounts: end those processes first.
  for proc in /proc/[0-9]*; do
    [ "$(readlink "$proc/root" 2>/dev/null)" = "$root" ] && kill -9 "${proc#/proc/}" 2>/dev/null
  done
  sleep 0.2
  for m in $(mounts_below); do
    umount "$m" 2>/dev/null || umount -l "$m" || true
  done
  if [ -n "$(mounts_below)" ]; then
    echo "fresh-debian: still mounted under $root, left in place:" >&2
    mounts_below >&2
  elif [ "$keep" = 1 ]; then
    echo "fresh-debian: the root stays in $root"
  else
    rm -rf --one-file-system "$root"
  fi
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

start=$(date +%s)
if ! command -v debootstrap >/dev/null; then
  echo "== installing debootstrap"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null 2>&1 ||
    { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null; }
fi
echo "== debootstrap --variant=minbase $SUITE $root $mirror"
debootstrap --variant=minbase "$SUITE" "$root" "$mirror" >"$root.debootstrap.log" 2>&1 || {
  tail -n 30 "$root.debootstrap.log" >&2
  echo "fresh-debian: debootstrap failed (log: $root.debootstrap.log)" >&2
  exit 1
}
rm -f "$root.debootstrap.log"
echo "   $(($(date +%s) - start)) s"

# The machine's apt sources and name servers; keyrings that a source names
# and the root lacks come along.
rm -f "$root/etc/apt/sources.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  cp "$f" "$root$f"
  sed -n 's/.*[Ss]igned-[Bb]y[:=][ \t]*\([^] \t]*\).*/\1/p' "$f" | while read -r key; do
    if [ -f "$key" ] && [ ! -e "$root$key" ]; then
      mkdir -p "$(dirname "$root$key")"
      cp "$key" "$root$key"
    fi
  done
done
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
# The network's own trust: a machine whose traffic passes a proxy with its own
# certificate authority has it among its local anchors, and npm is told to
# use the system's bundle. A bare Debian on that network is given the same
# (ca-certificates, once installed, takes the local anchors in).
if [ -d /usr/local/share/ca-certificates ]; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp -r /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
fi
[ -f /etc/npmrc ] && cp /etc/npmrc "$root/etc/npmrc"

mount -t proc proc "$root/proc"
mount --bind /sys "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"

echo "== cloning $commit into $root/root/rectifier"
git clone -q --no-hardlinks "$repo" "$root/root/rectifier"
git -C "$root/root/rectifier" -c advice.detachedHead=false checkout -q "$commit"

echo "== running in the root: ${cmd[*]}"
rc=0
chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" ${JOBS:+JOBS="$JOBS"} \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  /bin/bash -c 'cd /root/rectifier && exec "$@"' bash "${cmd[@]}" || rc=$?
echo "== fresh-debian: exit code $rc after $(($(date +%s) - start)) s in all"
exit "$rc"
