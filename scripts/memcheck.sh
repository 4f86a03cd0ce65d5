#!/usr/bin/env bash
# Runs every Octave test once under valgrind memcheck and fails if memcheck
# reports an error (invalid access, uninitialised value, bad free, definite
# leak) with a plug-in's code on its stack. Octave itself reports leaks of its
# own at exit; those do not involve the plug-ins and are only counted.
#   scripts/memcheck.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
out=$build/memcheck
rm -rf "$out" && mkdir -p "$out"

status=0
for test in "$root"/tests/octave/test_*.m; do
  name=$(basename "$test" .m)
  if ! valgrind --tool=memcheck --leak-check=full --track-origins=yes \
      --xml=yes --xml-file="$out/$name.%p.xml" \
      octave-cli --norc --no-history --quiet --path "$build/octave" --path "$root/tests/octave" \
      --eval "run_octave_test('$name')" >"$out/$name.log" 2>&1; then
    echo "$name: FAILED under valgrind (log: $out/$name.log)"
    status=1
  fi
done
python3 "$root/scripts/memcheck_plugin_errors.py" "$out"/*.xml || status=1
exit $status
