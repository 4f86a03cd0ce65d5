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
    pid=
    for _ in $(seq 50); do
      pid=$(cat /proc/$holder/task/$holder/children 2>/dev/null | tr -d ' ')
      [ -n "$pid" ] && [ "$(readlink /proc/$pid/ns/uts)" != "$(readlink /proc/self/ns/uts)" ] && break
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
    for _ in $(seq 50); do
      [ -s "/tmp/.octave-$name.pid" ] && break
      sleep 0.1
    done
    [ -s "/tmp/.octave-$name.pid" ] || { echo "cluster_host: no server on $name" >&2; exit 1; }
    echo "$pid" ;;
  kill-sessions)
    nsenter -t "$1" --mount --pid sh -c \
      'for p in $(ls /proc | grep -x "[0-9]*"); do
         [ "$(cat /proc/$p/comm 2>/dev/null)" = octave-cli ] && kill -9 "$p"; done; true' ;;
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
