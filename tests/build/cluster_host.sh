#!/bin/sh
# One simulated machine of a test cluster, inside the caller's own network
# namespace (which holds the bridge): network, host name, mounts, processes
# and /proc of its own, whose first process is a `sleep LIFETIME`, so that
# when the lifetime ends, or the caller kills that process, every process of
# the machine (server and sessions) is gone with it.
#   cluster_host.sh bridge BRIDGE ADDRESS/PREFIX
#   cluster_host.sh start NAME ADDRESS/PREFIX BRIDGE LIFETIME SERVER_USER [FOLDER [SOURCE]]
#       prints the machine's pid; FOLDER is covered there by an empty folder
#       (a machine without the plug-ins) or by the folder SOURCE (another
#       build); the server runs with the words of SERVER_ENV, if set, in its
#       environment (e.g. GLIBC_TUNABLES=glibc.cpu.hwcaps=-FMA: a CPU
#       without FMA for glibc), started by the shell commands of
#       SERVER_START where set (doc/scale-out.md's start block, its user
#       SERVER_USER), else directly as SERVER_USER
#   cluster_host.sh kill-sessions PID   SIGKILL to the machine's Octave sessions
#   cluster_host.sh hold-sessions PID   SIGSTOP to them: they take no more work,
#       while what is sent to them waits in their sockets
#   cluster_host.sh release-sessions PID   SIGCONT to them
#   cluster_host.sh wait-unread PID BYTES LIMIT   returns once the machine's
#       sockets hold BYTES unread (a job's data reached a held session), or
#       fails after LIMIT seconds
#   cluster_host.sh drop-link NAME      the machine's link to the bridge down
#   cluster_host.sh outsider NAME ADDRESS/PREFIX BRIDGE LIFETIME   a machine
#       with no server, on the bridge (one the firewall does not let in);
#       prints its pid
#   cluster_host.sh reaches PID ADDRESS PORT   whether a TCP connection from
#       machine PID to ADDRESS:PORT succeeds within 5 s (exit 0) or not
#   cluster_host.sh firewall PID FILE   loads the nftables rules of FILE there
#   cluster_host.sh run PID FOLDER COMMANDS   the shell COMMANDS there, in FOLDER
#   cluster_host.sh stop PID            SIGTERM to everything there, then the end
set -eu

# The pid of a machine's first process, the child of HOLDER once it is in a
# NAMESPACE (uts, net) other than ours: a wait bounded by a deadline long
# enough for a machine under any load.
machine_pid() {
  holder=$1 namespace=$2 name=$3 pid= deadline=$(( $(date +%s) + 60 ))
  while [ "$(date +%s)" -lt "$deadline" ]; do
    pid=$(cat /proc/$holder/task/$holder/children 2>/dev/null | tr -d ' ')
    [ -n "$pid" ] && [ "$(readlink /proc/$pid/ns/$namespace)" != "$(readlink /proc/self/ns/$namespace)" ] && break
    pid=
    sleep 0.05
  done
  [ -n "$pid" ] || { echo "cluster_host: machine $name did not start" >&2; exit 1; }
  echo "$pid"
}

# The machine PID's eth0, with ADDRESS, on BRIDGE.
plug_in() {
  ip link add "v$2" type veth peer name eth0 netns "$1"
  ip link set "v$2" master "$4" up
  nsenter -t "$1" --net sh -c "ip link set lo up && ip addr add $3 dev eth0 && ip link set eth0 up"
}

action=$1; shift
case $action in
  bridge)
    ip link add "$1" type bridge
    ip addr add "$2" dev "$1"
    ip link set "$1" up
    ip link set lo up ;;
  start)
    name=$1 address=$2 bridge=$3 lifetime=$4 user=$5 cover=${6:-} source=${7:-}
    unshare --net --uts --mount --pid --fork --mount-proc --kill-child \
      sh -c 'hostname "$1"
             if [ -n "$4" ]; then mount --bind "$4" "$2"
             elif [ -n "$2" ]; then mount -t tmpfs -o mode=755 none "$2"; fi
             exec sleep "$3"' \
      sh "$name" "$cover" "$lifetime" "$source" </dev/null >/dev/null 2>&1 &
    pid=$(machine_pid $! uts "$name")
    plug_in "$pid" "$name" "$address" "$bridge"
    group=$(id -gn "$user")
    # shellcheck disable=SC2086  # SERVER_ENV: words, each VAR=value
    if [ -n "${SERVER_START:-}" ]; then
      nsenter -t "$pid" --net --uts --mount --pid env ${SERVER_ENV:-} sh -c "$SERVER_START" >/dev/null
    else
      nsenter -t "$pid" --net --uts --mount --pid env ${SERVER_ENV:-} \
        setpriv --reuid="$user" --regid="$group" --clear-groups \
        /usr/libexec/octave-pserver --octave-binary="$(command -v octave-cli)" --no-auth >/dev/null
    fi
    deadline=$(( $(date +%s) + 60 ))
    while [ "$(date +%s)" -lt "$deadline" ] && [ ! -s "/tmp/.octave-$name.pid" ]; do
      sleep 0.05
    done
    [ -s "/tmp/.octave-$name.pid" ] || { echo "cluster_host: no server on $name" >&2; exit 1; }
    echo "$pid" ;;
  outsider)
    name=$1 address=$2 bridge=$3 lifetime=$4
    unshare --net --uts --pid --fork --kill-child sh -c 'hostname "$1"; exec sleep "$2"' \
      sh "$name" "$lifetime" </dev/null >/dev/null 2>&1 &
    pid=$(machine_pid $! net "$name")
    plug_in "$pid" "$name" "$address" "$bridge"
    echo "$pid" ;;
  reaches)
    nsenter -t "$1" --net timeout 5 bash -c "exec 3<>/dev/tcp/$2/$3" 2>/dev/null ;;
  firewall)
    nsenter -t "$1" --net nft -f "$2" ;;
  run)
    nsenter -t "$1" --net --uts --mount --pid sh -c 'cd "$1" && eval "$2"' sh "$2" "$3" ;;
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
