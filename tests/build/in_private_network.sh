#!/bin/sh
# Runs a command in network, UTS, mount and process-id namespaces of its own:
# - only the loopback interface exists, so a server the command starts is
#   reachable from nowhere else, and its ports and any bridge or address it
#   makes meet no other process's;
# - the host name is this run's own, rbf<pid of this script>, so that the
#   files octave-parallel's server names after its host
#   (/tmp/.octave-<host>.pid, /tmp/octave_error-<host>*) are not shared
#   with a run in another checkout at the same time; a test that simulates
#   more machines names them <host>h<k>;
# - what it mounts stays its own, and when the command ends, however it
#   ends, every process it left is killed and those files are removed.
# Exits 77 (ctest: skipped) where no such namespaces can be made (root only).
if ! unshare --mount --uts --net --pid --fork true 2>/dev/null; then
  echo "skipped: no private namespaces here (unshare --mount --uts --net --pid needs root)"
  exit 77
fi
if ! command -v ip >/dev/null; then
  echo "skipped: ip not found: the private network needs iproute2 (bash scripts/install-deps.sh iproute2)"
  exit 77
fi
exec unshare --mount --uts --net --pid --fork --kill-child --mount-proc sh -c '
  run=$1; shift
  hostname "$run" && ip link set lo up || exit 1
  "$@"; status=$?
  kill -KILL -1 2>/dev/null
  rm -f /tmp/.octave-"$run".pid /tmp/.octave-"$run"h[0-9]*.pid \
        /tmp/octave_error-"$run".* /tmp/octave_error-"$run"_* /tmp/octave_error-"$run"h[0-9]*
  exit $status' sh "rbf$$" "$@"
