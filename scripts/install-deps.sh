#!/usr/bin/env bash
# Installs, from Debian's packages, whichever of the named packages are
# missing (default: what building and testing need). Non-interactive; uses
# sudo when not root. Says what it installs, and nothing when all is there.
# The names are those Debian 12 and Debian 13 share (octave-dev, not
# Debian 12's transitional liboctave-dev, which Debian 13 lacks; clang and
# libclang-rt-dev, that release's clang: 14 and 19), so one list serves both;
# a name this release's apt does not know is named before anything is installed.
set -euo pipefail

packages=("$@")
if [ ${#packages[@]} -eq 0 ]; then
  packages=(g++ make cmake libgtest-dev libmpfr-dev octave octave-dev octave-parallel iproute2 nftables
    python3-numpy pybind11-dev python3-pybind11 python3-pytest python3-venv python3-pip python3-setuptools)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

# Without root, sudo must be able to ask (a terminal) or need no password.
cannot_install() {
  echo "install-deps: $1, so these Debian packages cannot be installed: ${missing[*]}" >&2
  echo "install-deps: install them as root, then run this command again:" >&2
  echo "    apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
  echo "install-deps: (the plug-ins alone need only octave octave-dev cmake g++ make: with those, 'make' builds them)" >&2
  exit 1
}
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || cannot_install "not root and no sudo here"
  if ! sudo -n true 2>/dev/null && ! [ -t 0 ]; then
    cannot_install "not root, and sudo needs a password but there is no terminal to ask on"
  fi
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
unknown=()
for p in "${missing[@]}"; do
  # grep reads all of it: with -q it would stop at the first line, and
  # apt-cache's SIGPIPE would fail the pipeline (pipefail) for a known name.
  apt-cache showpkg "$p" 2>/dev/null | grep '^Package: ' >/dev/null || unknown+=("$p")
done
if [ ${#unknown[@]} -gt 0 ]; then
  release=$( (. /etc/os-release && echo "$PRETTY_NAME") 2>/dev/null || echo "this system")
  echo "install-deps: $release has no package ${unknown[*]}" >&2
  exit 1
fi
echo "install-deps: installing ${missing[*]}"
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "install-deps: done"
