#!/usr/bin/env bash
# Builds the paths bench (bench/paths) against one source tree's kernel in
# each exp and lanes form, under OUT/<exp>/<native|portable>/:
#   scripts/bench-paths.sh SOURCE_DIR OUT JOBS
# Both folders may hold spaces; nothing here goes through a shell unquoted.
set -euo pipefail
source_dir=$1 out=$2 jobs=$3
case $jobs in ''|*[!0-9]*) echo "bench-paths: JOBS must be a count, not '$jobs'" >&2; exit 2 ;; esac
bench_dir=$(cd "$(dirname "$0")/../bench/paths" && pwd)
for exp in platform correctly_rounded; do
  for lanes in native portable; do
    portable=OFF
    [ "$lanes" = portable ] && portable=ON
    cmake -S "$bench_dir" -B "$out/$exp/$lanes" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      "-DRBF_SOURCE_DIR=$source_dir" "-DRBF_EXP=$exp" "-DRBF_PORTABLE_ONLY=$portable" >/dev/null
    cmake --build "$out/$exp/$lanes" -j "$jobs" --target rbf_paths_bench >/dev/null
  done
done
