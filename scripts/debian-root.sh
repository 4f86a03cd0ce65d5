#!/usr/bin/env bash
# A Debian root of another release (debootstrap, minbase, then the named
# packages), cached under /var/tmp, and a command run in a throw-away copy of
# it with a checkout mounted read-only at /src:
#   scripts/debian-root.sh --check SUITE
#       exits 0 where a root can be made and used here; otherwise prints why
#       not and exits 77 (not root, no debootstrap, the mirror unreachable)
#   scripts/debian-root.sh SUITE PACKAGES SOURCE_DIR COMMAND...
#       PACKAGES: the Debian packages the root holds, separated by spaces
# The root is made once and kept in RBF_DEBIAN_ROOTS (default
# /var/tmp/rbfkernels-roots) as <suite>-<arch>-<digest of suite, arch and
# package list>: a new package list makes a new root, and the roots of the
# same suite with other lists are removed. Each command runs on an overlay of
# its own over that root, in mount and process-id namespaces of its own, so
# the root is never changed, two runs at once do not meet, and whatever the
# command leaves running ends with it. The command runs as root with a clean
# environment (HOME=/root, the standard PATH, LANG=C.UTF-8) plus JOBS and
# RBF_EXP. The mirror is the first Debian one in this machine's apt sources
# (RBF_DEBIAN_MIRROR overrides it).
set -euo pipefail

roots=${RBF_DEBIAN_ROOTS:-/var/tmp/rbfkernels-roots}
arch=$(dpkg --print-architecture 2>/dev/null || echo amd64)

debian_mirror() {
  local mirror=${RBF_DEBIAN_MIRROR:-}
  if [ -z "$mirror" ]; then
    mirror=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
             awk '/^URIs:/ { for (i = 2; i <= NF; i++) if ($i !~ /security/) { print $i; exit } }')
  fi
  if [ -z "$mirror" ] && [ -f /etc/apt/sources.list ]; then
    mirror=$(awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z+]+:\/\// && $i !~ /security/) { print $i; exit } }' \
             /etc/apt/sources.list)
  fi
  echo "${mirror:-http://deb.debian.org/debian}"
}

# Why no root of SUITE can be made here; nothing where one can.
cannot_run() {
  local suite=$1 mirror probe
  [ "$(id -u)" -eq 0 ] || { echo "not root (debootstrap, chroot and mounts need root)"; return; }
  # bash's command -v names a file it cannot run where no other is found.
  [ -x "$(command -v debootstrap)" ] || { echo "debootstrap not found (Debian: debootstrap)"; return; }
  command -v unshare >/dev/null || { echo "unshare not found (Debian: util-linux)"; return; }
  if ls -d "$roots/$suite-$arch"-*/ >/dev/null 2>&1; then
    return   # a cached root needs no mirror until its package list changes
  fi
  mirror=$(debian_mirror)
  probe=$(mktemp -d)
  if ! timeout 60 /usr/lib/apt/apt-helper download-file "$mirror/dists/$suite/InRelease" "$probe/InRelease" \
       >/dev/null 2>&1; then
    echo "the Debian mirror $mirror does not answer for $suite"
  fi
  rm -rf "$probe"
}

if [ "${1:-}" = --check ]; then
  why=$(cannot_run "${2:?usage: $0 --check SUITE}")
  [ -z "$why" ] || { echo "$why"; exit 77; }
  exit 0
fi

[ $# -ge 4 ] || { echo "usage: $0 SUITE PACKAGES SOURCE_DIR COMMAND..." >&2; exit 2; }
suite=$1 source_dir=$(cd "$3" && pwd)
read -r -a packages <<<"$2"
shift 3
why=$(cannot_run "$suite")
[ -z "$why" ] || { echo "debian-root: cannot make a $suite root here: $why" >&2; exit 77; }

digest=$(printf '%s\n' "$suite" "$arch" $(printf '%s\n' "${packages[@]}" | sort -u) | sha256sum | cut -c1-12)
name=$suite-$arch-$digest
base=$roots/$name
mkdir -p "$roots"

# Runs COMMAND... chrooted in the root ROOT, in mount and process-id
# namespaces of its own, with /proc, /dev, /sys and a fresh /tmp and /run, in
# a clean environment plus the assignments in env. With BASE, RUN and SOURCE,
# ROOT is first made an overlay over BASE (its changes in RUN) with SOURCE
# mounted read-only at /src.
#   in_root ROOT [BASE RUN SOURCE] -- COMMAND...
in_root() {
  local r=$1 base= run= src=
  [ "$2" = -- ] || { base=$2 run=$3 src=$4; shift 3; }
  shift 2
  unshare --mount --propagation private --pid --fork --kill-child /bin/bash -c '
    set -e
    r=$1 base=$2 run=$3 src=$4; shift 4
    if [ -n "$base" ]; then
      if ! mount -t overlay overlay -o "lowerdir=$base,upperdir=$run/upper,workdir=$run/work" "$r" 2>/dev/null; then
        # This folder cannot hold an overlay'"'"'s changes (it is itself on an
        # overlay, as in a container): the changes in memory instead.
        mkdir -p "$run/layer"
        mount -t tmpfs -o mode=0755 tmpfs "$run/layer"
        mkdir "$run/layer/upper" "$run/layer/work"
        mount -t overlay overlay -o "lowerdir=$base,upperdir=$run/layer/upper,workdir=$run/layer/work" "$r"
      fi
      mkdir -p "$r/src"
      mount --bind "$src" "$r/src"
      mount -o remount,bind,ro "$r/src"
      printf "127.0.0.1 localhost\n127.0.1.1 %s\n" "$(hostname)" >"$r/etc/hosts"
    fi
    mount -t proc proc "$r/proc"
    mount --rbind /dev "$r/dev"; mount --make-rslave "$r/dev"
    mount --rbind /sys "$r/sys"; mount --make-rslave "$r/sys"
    mount -t tmpfs -o mode=1777 tmpfs "$r/tmp"
    mount -t tmpfs -o mode=0755 tmpfs "$r/run"
    mkdir -p "$r/run/lock"
    exec chroot "$r" "$@"' bash "$r" "$base" "$run" "$src" /usr/bin/env -i HOME=/root LANG=C.UTF-8 \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "${env[@]}" "$@"
}

# --- the cached root: made once per package list, under a lock -------------
exec 9>"$roots/$suite-$arch.lock"
flock 9
if [ ! -d "$base" ]; then
  t0=$(date +%s)
  mirror=$(debian_mirror)
  part=$base.part
  log=$roots/$name.log
  rm -rf --one-file-system "$part"
  echo "debian-root: making the $suite root $base (debootstrap minbase from $mirror, then ${packages[*]}; log $log)"
  debootstrap --arch="$arch" --variant=minbase "$suite" "$part" "$mirror" >"$log" 2>&1 ||
    { tail -20 "$log"; exit 1; }
  cat >"$part/etc/apt/sources.list.d/debian.sources" <<EOF
Types: deb
URIs: $mirror
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  case $mirror in
    */debian) printf '\nTypes: deb\nURIs: %s-security\nSuites: %s-security\nComponents: main\nSigned-By: %s\n' \
                "$mirror" "$suite" /usr/share/keyrings/debian-archive-keyring.gpg \
                >>"$part/etc/apt/sources.list.d/debian.sources" ;;
  esac
  rm -f "$part/etc/apt/sources.list"
  cp /etc/resolv.conf "$part/etc/resolv.conf"
  # A chroot must not start daemons on the host's behalf.
  printf '#!/bin/sh\nexit 101\n' >"$part/usr/sbin/policy-rc.d"
  chmod 755 "$part/usr/sbin/policy-rc.d"
  env=()
  { in_root "$part" -- apt-get update -q &&
    in_root "$part" -- apt-get -y -q dist-upgrade &&
    in_root "$part" -- apt-get install -y -q --no-install-recommends "${packages[@]}" &&
    in_root "$part" -- apt-get clean; } >>"$log" 2>&1 || { tail -20 "$log"; exit 1; }
  mv "$part" "$base"
  for other in "$roots/$suite-$arch"-*/; do
    [ "${other%/}" = "$base" ] || rm -rf --one-file-system "${other%/}"
  done
  echo "debian-root: made $base in $(( $(date +%s) - t0 )) s"
fi
exec 9>&-

# --- the run: an overlay of its own over the cached root ---------------------
run=$(mktemp -d "$roots/run.XXXXXX")
cleanup() { rm -rf --one-file-system "$run"; }
trap cleanup EXIT
mkdir -p "$run/upper" "$run/work" "$run/merged"
env=()
for v in JOBS RBF_EXP; do
  [ -z "${!v:-}" ] || env+=("$v=${!v}")
done
echo "debian-root: running in a copy of $base, with $source_dir at /src (read only)"
in_root "$run/merged" "$base" "$run" "$source_dir" -- "$@"
