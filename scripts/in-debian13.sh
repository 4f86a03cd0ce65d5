#!/usr/bin/env bash
# Runs COMMAND... in the Debian 13 root (Octave 9), with this checkout
# read-only at /src (scripts/debian-root.sh: made once, cached, each run on a
# throw-away overlay). The root holds what the Octave tests and benches need:
# octave-parallel for parcellfun and the cluster, iproute2, nftables and
# procps for the cluster's simulated machines, GoogleTest for the tests'
# CMake; nothing more.
#   scripts/in-debian13.sh --check      exits 0 where the root can be had, else 77 saying why
#   scripts/in-debian13.sh COMMAND...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
packages=(octave octave-dev octave-parallel cmake g++ make libgtest-dev iproute2 nftables procps)
if [ "${1:-}" = --check ]; then
  exec bash "$here/debian-root.sh" --check trixie
fi
exec bash "$here/debian-root.sh" trixie "${packages[*]}" "$here/.." "$@"
