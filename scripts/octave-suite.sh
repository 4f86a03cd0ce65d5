#!/usr/bin/env bash
# The Octave tests on this machine's Octave, against the plug-ins built here
# both ways a user builds them, with the sources left untouched (they may be
# read-only): scripts/test-platforms.sh runs it in a Debian 13 root.
#   1. CMake: the plug-ins and the tests' helper plug-ins, then every Octave
#      test of ctest (octave_*: each plug-in's, the bad calls, parallel,
#      interrupts, the floating-point environment, the cluster, rbfbuild, the
#      package, the install) and the load-state check. The cluster tests skip
#      where octave-parallel's server cannot serve (skip_where_server_aborts.m).
#   2. The package: `make package`, `pkg install` of the tarball into a scratch
#      prefix, then, with only the package loaded, the check that the path
#      finds its plug-ins and their help, and each plug-in's test and the bad
#      calls against them.
#   scripts/octave-suite.sh WORK_DIR     (builds under WORK_DIR; JOBS, RBF_EXP)
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
work=$1
jobs=${JOBS:-2}
exp=${RBF_EXP:-platform}
octave=(octave-cli --norc --no-history --quiet)
mkdir -p "$work"
work=$(cd "$work" && pwd)
echo "octave-suite: $("${octave[@]}" --eval 'printf("Octave %s", version())'), $(g++ --version | head -1)"

echo "== the plug-ins by CMake, and ctest's Octave tests"
helpers=(octave_plugins octave_test_fp_helper)
[ "$exp" = platform ] || helpers+=(octave_test_helpers)
cmake -S "$src" -B "$work/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRBF_EXP="$exp" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; exit 1; }
cmake --build "$work/build" -j "$jobs" --target "${helpers[@]}" >"$work/build.log" 2>&1 ||
  { grep -B5 -A5 -E 'error|Error' "$work/build.log" | head -60; exit 1; }
status=0
(cd "$work/build" && ctest --output-on-failure -j "$jobs" --no-tests=error -R '^(octave_|plugin_load_state$)') ||
  status=1

echo "== the package: make package, pkg install, the tests on its plug-ins"
cmake -S "$src" -B "$work/build-package" -DBUILD_TESTING=OFF -DRBF_EXP="$exp" >"$work/package.log" 2>&1 &&
make -C "$src" --no-print-directory package BUILD="$work/build-package" JOBS="$jobs" RBF_EXP="$exp" \
  >>"$work/package.log" 2>&1 || { tail -30 "$work/package.log"; exit 1; }
tarballs=("$work"/build-package/rbfkernels-*.tar.gz)
[ ${#tarballs[@]} -eq 1 ] && [ -f "${tarballs[0]}" ] || { echo "octave-suite: no single package tarball: ${tarballs[*]}" >&2; exit 1; }
mkdir -p "$work/pkg"
export RBF_PACKAGE_LIST=$work/pkg/octave_packages RBF_PACKAGE_PREFIX=$work/pkg RBF_PACKAGE_TARBALL=${tarballs[0]}
# pkg install compiles with RBF_EXP as the user's environment gives it.
RBF_EXP=$exp "${octave[@]}" --eval "
  pkg('prefix', fullfile(getenv('RBF_PACKAGE_PREFIX'), 'share'), fullfile(getenv('RBF_PACKAGE_PREFIX'), 'lib'));
  pkg('local_list', getenv('RBF_PACKAGE_LIST'));
  pkg('install', '-local', getenv('RBF_PACKAGE_TARBALL'));" >"$work/pkg-install.log" 2>&1 ||
  { cat "$work/pkg-install.log"; exit 1; }
echo "octave-suite: pkg install ${tarballs[0]##*/}: done"
load_package="pkg('local_list', getenv('RBF_PACKAGE_LIST')); pkg('load', 'rbfkernels');"
test_path=(--path "$src/tests/octave")
if [ "$exp" != platform ]; then
  test_path+=(--path "$work/build/tests/octave_helpers")
  export RBF_TEST_EXP=$exp
fi
if "${octave[@]}" "${test_path[@]}" --eval "$load_package
     installed = pkg('list', 'rbfkernels');
     try
       check_plugins_in(installed{1}.dir);
     catch err
       fprintf(2, 'check_plugins_in: FAILED: %s\n', err.message); exit(1);
     end"; then
  echo "octave-suite: package: check_plugins_in: passed"
else
  status=1
fi
names=($(sed -n 's/^\(info-\)\{0,1\}plugin: *\([A-Za-z0-9_]*\).*/test_\2/p' "$src/build-settings.txt") test_bad_calls)
for name in "${names[@]}"; do
  outcome=passed
  "${octave[@]}" "${test_path[@]}" --eval "$load_package run_octave_test('$name')" || {
    case $? in 77) outcome=skipped ;; *) outcome=FAILED; status=1 ;; esac; }
  echo "octave-suite: package: $name: $outcome"
done
exit $status
