#!/usr/bin/env bash
# make bench-compare: the paths bench of an earlier commit beside the working
# tree's, interleaved, each path's ratio to the plain loop then and now.
#   RBF_COMPARE_BASE=<commit> scripts/bench-compare.sh OUT JOBS [ROUNDS]
# The commit's sources go into OUT/base-source (git archive: no worktree is
# registered), and the bench of the working tree is built against its
# kernel, so commits from before the bench compare too.
set -euo pipefail
out=$1 jobs=$2 rounds=${3:-3}
base=${RBF_COMPARE_BASE:-}
here=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "$base" ]; then
  echo "bench-compare: name the commit to compare with: make bench-compare BASE=<commit>" >&2
  exit 2
fi
if ! commit=$(git -C "$here" rev-parse --verify --quiet --end-of-options "$base^{commit}"); then
  echo "bench-compare: BASE '$base' is not a commit of this repository" >&2
  exit 2
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)
source_dir="$out/base-source"
if [ "$(cat "$out/base-commit" 2>/dev/null || true)" != "$commit" ]; then
  rm -rf "$source_dir" "$out/base"
  mkdir -p "$source_dir"
  git -C "$here" archive --format=tar "$commit" | tar -x -C "$source_dir"
  printf '%s\n' "$commit" >"$out/base-commit"
fi
echo "bench-compare: $base is $commit; building its kernel and the working tree's"
bash "$here/scripts/bench-paths.sh" "$source_dir" "$out/base" "$jobs"
bash "$here/scripts/bench-paths.sh" "$here" "$out/now" "$jobs"
/usr/bin/python3 "$here/bench/paths_table.py" "$out/now" --base "$out/base" \
  --base-name "${commit:0:7}" --rounds "$rounds"
