#!/usr/bin/env bash
# Runs the fuzz targets built in BUILD_DIR, one per declaration
# (gateways/<name>.decl, sorted by name), one after the other.
#   fuzz/run.sh BUILD_DIR            FUZZ_SECONDS (default 60) each, starting
#                                    from the seed corpus and what earlier
#                                    runs kept in BUILD_DIR/corpus/
#   fuzz/run.sh BUILD_DIR --smoke    a fixed 20000 runs each from a fixed seed,
#                                    from the seed corpus alone
# Prints libFuzzer's run count per target; a finding stops with its input
# saved under BUILD_DIR/findings/ and exits non-zero.
set -euo pipefail
build=$(cd "$1" && pwd)
mode=${2:-}
seeds=$(cd "$(dirname "$0")/corpus" && pwd)
seconds=${FUZZ_SECONDS:-60}
mkdir -p "$build/findings"

gateways=$(cd "$(dirname "$0")/../gateways" && pwd)
declarations=$(cd "$gateways" && LC_ALL=C ls -- *.decl 2>/dev/null || true)
[ -n "$declarations" ] || { echo "fuzz/run.sh: no declarations in $gateways" >&2; exit 1; }
for declaration in $declarations; do
  plugin=${declaration%.decl}
  if [ "$mode" = --smoke ]; then
    work=$(mktemp -d)
    limits=(-runs=20000 -seed=1)
  else
    work=$build/corpus/$plugin
    mkdir -p "$work"
    limits=(-max_total_time="$seconds")
  fi
  log=$build/fuzz_$plugin${mode:+-smoke}.log
  if ! "$build/fuzz_$plugin" "${limits[@]}" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$build/findings/$plugin-" "$work" "$seeds/$plugin" >"$log" 2>&1; then
    echo "fuzz_$plugin: FINDING (log: $log)"
    grep -aE 'finding in|ERROR|runtime error|SUMMARY|Test unit written' "$log" || tail -20 "$log"
    exit 1
  fi
  [ "$mode" = --smoke ] && rm -rf "$work"
  runs=$(grep -aoE '^Done [0-9]+ runs' "$log" | grep -oE '[0-9]+' || echo '?')
  speed=$(grep -aoE 'exec/s: [0-9]+' "$log" | tail -1)
  corpus=$(grep -aoE 'corp: [0-9]+/[0-9]+[a-zA-Z]*' "$log" | tail -1)
  tally=$(grep -aoE 'reference comparisons: [0-9]+, numbers: [0-9]+' "$log" | tail -1 || true)
  compared=$(echo "$tally" | sed -nE 's/.*comparisons: ([0-9]+),.*/\1/p')
  numbers=$(echo "$tally" | sed -nE 's/.*numbers: ([0-9]+)/\1/p')
  # NaN matches NaN: a smoke run whose compared values are mostly NaN proved
  # little (compared with the reference loop, or for a plug-in without one
  # in fuzz/reference_calls.h, with the same call made again).
  if [ "$mode" = --smoke ] && ! [ "$((2 * ${numbers:-0}))" -gt "${compared:-0}" ]; then
    echo "fuzz_$plugin: only ${numbers:-0} of ${compared:-0} values compared were numbers (log: $log)"
    exit 1
  fi
  echo "fuzz_$plugin: $runs runs, $speed, $corpus, $numbers of $compared values compared were numbers, no finding"
done
