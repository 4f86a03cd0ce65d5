#!/bin/sh
# Runs a command in a network namespace of its own, where only the loopback
# interface exists: a server the command starts is reachable from nowhere
# else, and its ports meet no other process's. Exits 77 (ctest: skipped)
# where no such namespace can be made (it needs root).
if ! unshare --net true 2>/dev/null; then
  echo "skipped: no private network namespace here (unshare --net needs root)"
  exit 77
fi
exec unshare --net sh -c 'ip link set lo up && exec "$@"' sh "$@"
