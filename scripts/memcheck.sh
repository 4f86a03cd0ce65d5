#!/usr/bin/env bash
# Runs every Octave test of the build once under valgrind memcheck, each as
# ctest runs it (scripts/memcheck_run.py), and fails if a test fails or if
# memcheck reports an error (invalid access, uninitialised value, bad free,
# definite leak) with a plug-in's code on its stack
# (scripts/memcheck_plugin_errors.py). Octave itself reports leaks of its own
# at exit; those do not involve the plug-ins and are only counted.
#   scripts/memcheck.sh BUILD_DIR [TEST_NAME_REGEX]
set -euo pipefail
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
out=$build/memcheck
rm -rf "$out" && mkdir -p "$out"
(cd "$build" && ctest --show-only=json-v1) >"$out/tests.json"

start=$SECONDS
status=0
python3 "$root/scripts/memcheck_run.py" "$out/tests.json" "$out" ${2:+"$2"} || status=1
shopt -s nullglob
reports=("$out"/*.xml)
if [ ${#reports[@]} -eq 0 ]; then
  echo "memcheck: valgrind wrote no report"
  status=1
else
  python3 "$root/scripts/memcheck_plugin_errors.py" --source "$root" "${reports[@]}" || status=1
fi
echo "memcheck: $(( (SECONDS - start) / 60 )) min $(( (SECONDS - start) % 60 )) s"
exit $status
