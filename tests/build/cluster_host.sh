#!/bin/sh
# One simulated machine of a test cluster, inside the caller's own network
# namespace (which holds the bridge): network, host name, mounts, processes
# and /proc of its own, whose first process is a `sleep LIFETIME`, so that
# when the lifetime ends, or the caller kills that process, every process of
# the machine (server and sessions) is gone with it.
#   cluster_host.sh bridge BRIDGE ADDRESS/PREFIX
#   cluster_host.sh start NAME ADDRESS/PREFIX BRIDGE LIFETIME SERVER_USER [HIDE_FOLDER]
#       prints the machine's pid; HIDE_FOLDER is covered by an empty folder
#       there (a machine without the plug-ins)
#   cluster_host.sh kill-sessions PID   SIGKILL to the machine's Octave sessions
#   cluster_host.sh hold-sessions PID   SIGSTOP to them: they take no more work,
#       while what is sent to them waits in their sockets
#   cluster_host.sh release-sessions PID   SIGCONT to them
#   cluster_host.sh wait-unread PID BYTES LIMIT   returns once the machine's
#       sockets hold BYTES unread (a job's data reached a held session), or
#       fails after LIMIT seconds
#   cluster_host.sh drop-link NAME      the machine's link to the bridge down
#   cluster_host.sh stop PID            SIGTERM to everything there, then the end
set -eu
action=$1; shift
case $action in
  bridge)
    ip link add "$1" type bridge
    ip addr add "$2" dev "$1"
    ip link set "$1" up
    ip link set lo up ;;
  start)
    name=$1 address=$2 bridge=$3 lifetime=$4 user=$5 hide=${6:-}
    unshare --net --uts --mount --pid --fork --mount-proc --kill-child \
      sh -c 'hostname "$1"; [ -z "$2" ] || mount -t tmpfs -o mode=755 none "$2"; exec sleep "$3"' \
      sh "$name" "$hide" "$lifetime" </dev/null >/dev/null 2>&1 &
    holder=$!
    # Waits bounded by a deadline, long enough for a machine under any load.
    pid= deadline=$(( $(date +%s) + 60 ))
    while [ "$(date +%s)" -lt "$deadline" ]; do
      pid=$(cat /proc/$holder/task/$holder/children 2>/dev/null | tr -d ' ')
      [ -n "$pid" ] && [ "$(readlink /proc/$pid/ns/uts)" != "$(readlink /proc/self/ns/uts)" ] && break
      pid=
      sleep 0.05
    done
    [ -n "$pid" ] || { echo "cluster_host: machine $name did not start" >&2; exit 1; }
    ip link add "v$name" type veth peer name eth0 netns "$pid"
    ip link set "v$name" master "$bridge" up
    nsenter -t "$pid" --net sh -c "ip link set lo up && ip addr add $address dev eth0 && ip link set eth0 up"
    group=$(id -gn "$user")
    nsenter -t "$pid" --net --uts --mount --pid \
      setpriv --reuid="$user" --regid="$group" --clear-groups \
      /usr/libexec/octave-pserver --octave-binary="$(command -v octave-cli)" --no-auth >/dev/null
    deadline=$(( $(date +%s) + 60 ))
    while [ "$(date +%s)" -lt "$deadline" ] && [ ! -s "/tmp/.octave-$name.pid" ]; do
      sleep 0.05
    done
    [ -s "/tmp/.octave-$name.pid" ] || { echo "cluster_host: no server on $name" >&2; exit 1; }
    echo "$pid" ;;
  kill-sessions|hold-sessions|release-sessions)
    case $action in kill-*) signal=KILL ;; hold-*) signal=STOP ;; *) signal=CONT ;; esac
    nsenter -t "$1" --mount --pid sh -c \
      'for p in $(ls /proc | grep -x "[0-9]*"); do
         [ "$(cat /proc/$p/comm 2>/dev/null)" = octave-cli ] && kill -"$1" "$p"; done; true' sh "$signal" ;;
  wait-unread)
    pid=$1 bytes=$2 deadline=$(( $(date +%s) + $3 ))
    while :; do
      unread=$(nsenter -t "$pid" --net ss -tnH state established | awk '{s += $1} END {print s + 0}')
      [ "$unread" -ge "$bytes" ] && exit 0
      [ "$(date +%s)" -lt "$deadline" ] || { echo "cluster_host: $unread of $bytes bytes unread after $3 s" >&2; exit 1; }
      sleep 0.02
    done ;;
  drop-link)
    ip link set "v$1" down ;;
  stop)
    nsenter -t "$1" --mount --pid kill -TERM -1 2>/dev/null || true
    sleep 0.3
    kill -KILL "$1" 2>/dev/null || true
    for _ in $(seq 40); do
      [ -e "/proc/$1" ] || break
      sleep 0.05
    done ;;
esac
