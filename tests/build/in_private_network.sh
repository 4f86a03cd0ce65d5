#!/bin/sh
# Runs a command in network, UTS and mount namespaces of its own: only the loopback
# interface exists, so a server the command starts is reachable from nowhere
# else and its ports meet no other process's; and the host name is this
# run's own, so that the files octave-parallel's server names after the host
# (/tmp/.octave-<host>.pid, /tmp/octave_error-<host>.log) are not shared with
# a run in another checkout at the same time; what it mounts stays its own.
# Exits 77 (ctest: skipped) where
# no such namespaces can be made (it needs root).
if ! unshare --mount --uts --net true 2>/dev/null; then
  echo "skipped: no private network namespace here (unshare --mount --uts --net needs root)"
  exit 77
fi
if ! command -v ip >/dev/null; then
  echo "ip not found: the private network needs iproute2 (bash scripts/install-deps.sh iproute2)" >&2
  exit 1
fi
exec unshare --mount --uts --net sh -c 'hostname "rbf-test-$$" && ip link set lo up && exec "$@"' sh "$@"
