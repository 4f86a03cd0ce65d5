#!/usr/bin/env bash
# The kernel under the flags a user may add to a hand build, with GCC and
# clang: every row must either give the reference loops' bits on random
# calls (tests/cpp/flag_table_driver.cpp, compiled with the project's exact
# flags) or refuse to compile every kernel source with the kernel's message.
#
#   flag_table.sh KERNEL_DIR TESTS_CPP_DIR WORK_DIR
# The compilers (each may be empty; a command with its options):
#   GXX, CLANGXX        native x86-64: rows at -O2 for the default target and
#                       for -march=haswell (FMA), skipped with a message on a
#                       CPU without AVX2 and FMA
#   AARCH64_GXX, AARCH64_CLANGXX, AARCH64_RUN
#                       cross builds for aarch64, run through AARCH64_RUN
#                       (e.g. "qemu-aarch64 -L /usr/aarch64-linux-gnu")
# JOBS (default 4) rows build at once.
set -u
kernel_dir=$1 tests_dir=$2 work=$3
jobs=${JOBS:-4}
exact_flags="-std=c++17 -O2 -ffp-contract=off -fno-fast-math"
refusal="exact IEEE results need a build without"

# compiler family | expected | flags
rows="
gcc|exact|
gcc|exact|-ffp-contract=fast
gcc|exact|-fassociative-math
gcc|refused|-funsafe-math-optimizations
gcc|refused|-fassociative-math -fno-signed-zeros -fno-trapping-math
gcc|refused|-freciprocal-math
gcc|refused|-fno-signed-zeros
gcc|refused|-ffinite-math-only
gcc|refused|-ffast-math
gcc|refused|-Ofast
clang|exact|
clang|exact|-ffp-contract=on
clang|exact|-ffp-contract=fast
clang|exact|-funsafe-math-optimizations
clang|exact|-fassociative-math -fno-signed-zeros -fno-trapping-math
clang|exact|-freciprocal-math
clang|exact|-fno-signed-zeros
clang|exact|-ffp-contract=fast -funsafe-math-optimizations
clang|refused|-ffinite-math-only
clang|refused|-ffast-math
clang|refused|-Ofast
"

rm -rf "$work" && mkdir -p "$work" || exit 1
haswell=yes
if ! grep -qw avx2 /proc/cpuinfo 2>/dev/null || ! grep -qw fma /proc/cpuinfo 2>/dev/null; then
  haswell=
  echo "skipped: the -march=haswell rows (this CPU has no AVX2/FMA)"
fi
# name | family | compiler command | targets (comma-separated, "-" = default) | runner
toolchains="
x86-64|gcc|${GXX:-}|-,${haswell:+-march=haswell}|
x86-64|clang|${CLANGXX:-}|-,${haswell:+-march=haswell}|
aarch64|gcc|${AARCH64_GXX:-}|-|${AARCH64_RUN:-}
aarch64|clang|${AARCH64_CLANGXX:-}|-|${AARCH64_RUN:-}
"
while IFS='|' read -r arch family cxx targets run; do
  [ -n "$arch" ] && [ -z "$cxx" ] && echo "skipped: the $family rows for $arch (no compiler given)"
done <<<"$toolchains"

# One row: prints its verdict line; exit 0 when it is what the table expects.
run_row() {
  local cxx=$1 expected=$2 target=$3 flags=$4 dir=$5 driver=$6 run=$7 arch=$8
  local label="$arch ${cxx%% *} ${target:-default target} ${flags:-(no flag)}"
  mkdir -p "$dir"
  local objects=() refused=0 compiled=0 source name
  for source in "$kernel_dir"/*.cpp; do
    name=$(basename "$source" .cpp)
    # shellcheck disable=SC2086
    if $cxx -std=c++17 -O2 $target $flags -I"$kernel_dir" -c "$source" -o "$dir/$name.o" \
        2>"$dir/$name.err"; then
      compiled=$((compiled + 1))
      objects+=("$dir/$name.o")
    elif grep -q "$refusal" "$dir/$name.err"; then
      refused=$((refused + 1))
    else
      echo "FAIL $label: $name.cpp did not compile:"; cat "$dir/$name.err"; return 1
    fi
  done
  if [ "$compiled" -eq 0 ]; then
    local message
    message=$(grep -m1 -o "$refusal[^\"]*" "$dir"/*.err | head -1 | cut -d: -f2-)
    if [ "$expected" = refused ]; then echo "ok   $label: refused ($message...)"; return 0; fi
    echo "FAIL $label: refused, expected exact"; return 1
  fi
  if [ "$refused" -ne 0 ]; then
    echo "FAIL $label: only $refused of the kernel sources refused"; return 1
  fi
  # shellcheck disable=SC2086
  $cxx $exact_flags "$driver" "${objects[@]}" -o "$dir/row" || { echo "FAIL $label: link"; return 1; }
  local result status
  result=$($run "$dir/row" 2>&1); status=$?
  if [ "$expected" = exact ] && [ "$status" -eq 0 ]; then
    echo "ok   $label: exact (${result##*$'\n'})"; return 0
  fi
  echo "FAIL $label: expected $expected, got:"; echo "$result"; return 1
}

index=0
while IFS='|' read -r arch family cxx targets run; do
  [ -n "$cxx" ] || continue
  # The driver and reference, with the exact flags, once per compiler.
  driver="$work/driver_${arch}_$family.o"
  # shellcheck disable=SC2086
  $cxx $exact_flags -I"$kernel_dir" -I"$tests_dir" -c "$tests_dir/flag_table_driver.cpp" \
    -o "$driver" || exit 1
  while IFS='|' read -r row_family expected flags; do
    [ "$row_family" = "$family" ] || continue
    for target in ${targets//,/ }; do
      [ "$target" = - ] && target=
      index=$((index + 1))
      while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
      (run_row "$cxx" "$expected" "$target" "$flags" "$work/row$index" "$driver" "$run" "$arch" \
         >"$work/row$index.log" 2>&1
       echo $? >"$work/row$index.status") &
    done
  done <<<"$rows"
done <<<"$toolchains"

wait
failures=0
for i in $(seq 1 "$index"); do
  cat "$work/row$i.log"
  [ "$(cat "$work/row$i.status" 2>/dev/null)" = 0 ] || failures=$((failures + 1))
done
echo "$index rows, $failures not as the table expects"
[ "$failures" -eq 0 ]
