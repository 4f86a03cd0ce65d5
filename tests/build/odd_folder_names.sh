#!/usr/bin/env bash
# The plug-ins built and run where every folder's name holds what a shell
# would split, expand or run (a space, ', ", $HOME, $(touch ...), `touch ...`
# and ;): the checkout, the build and output folders, the plug-in folder and
# the temporary folder (TMPDIR). Built with `make` (tests on: one plug-in,
# rbfinfo and the test-only plug-in), with rbfbuild from Octave, with the
# package's Makefile as pkg runs it and with pkg install into a private
# prefix; then rbfcluster(2, 'rbfevalpoints', ...) over 2 local workers from
# each plug-in folder gives one call's bits, and every build carries the
# same identity. Fails if any step fails or a command of a name ran (it
# would leave a file named after this run anywhere on the file system).
#   odd_folder_names.sh SOURCE_DIR WORK_DIR     (OCTAVE, JOBS from the environment)
set -euo pipefail
source_dir=$(cd "$1" && pwd)
work=$2
octave=${OCTAVE:-octave-cli}
jobs=${JOBS:-2}
mark="rbf_shell_ran_$$_${RANDOM}"
# CMake itself cannot build under ; or ", nor with ; or ' in TMPDIR, TMP
# or TEMP (CMakeLists.txt refuses them, and the check below holds it to
# that): its checkout's and temporary folder's names hold the rest.
cmake_odd=" it's \$HOME \$(touch ${mark}_1) \`touch ${mark}_2\` x"
odd="${cmake_odd} \"q\" ; y"
cmake_temp="$work/cmake temp \$HOME \$(touch ${mark}_3) \`touch ${mark}_4\` \"q\" x"
# Octave 7.3's pkg passes its temporary folder, the tarball's path and the
# prefix through a shell itself (unpack's tar line in double quotes,
# configure_make's make line in single quotes, copyfile's cp line), so
# those names hold what it passes whole; the package's own Makefile runs
# under the odd names below, as pkg runs it.
pkg_odd=" pkg ; x"

fail() {
  echo "odd_folder_names: FAILED: $*" >&2
  exit 1
}
step() { echo "== $*"; }
# CMake's message, its lines joined again.
said() { tr '\n' ' ' < "$1" | tr -s ' '; }
# A file or folder that a command of a name made.
check_nothing_ran() {  # WHAT FOLDER...
  local what=$1 found
  shift
  found=$(find "$@" -xdev -name "${mark}*" -print 2>/dev/null | head -5 || true)
  [ -z "$found" ] || fail "$what ran a command of a folder's name: it made $found"
}

rm -rf "$work"
mkdir -p "$work/temp${odd}"
export TMPDIR="$work/temp${odd}" TEMP="$work/temp${odd}" TMP="$work/temp${odd}"
mkdir -p "$work/home"
export HOME="$work/home"   # $HOME in a name expands to a folder of the check's own

# A checkout with one computing plug-in (rbfevalpoints) and rbfinfo: every
# other plug-in's declaration, gateway and help file left out.
make_checkout() {
  mkdir -p "$1"
  (cd "$source_dir" && tar -c CMakeLists.txt Makefile COPYING README.md rbfbuild.m build-settings.txt python \
                              cmake package kernel gateways tests) | tar -x -C "$1"
  local declaration plugin
  for declaration in "$source_dir"/gateways/*.decl; do
    plugin=$(basename "$declaration" .decl)
    [ "$plugin" = rbfevalpoints ] || rm -f "$1/gateways/$plugin.decl" "$1/gateways/$plugin.cpp" "$1/gateways/$plugin.m"
  done
}

step "CMake refuses a checkout whose name holds ; or \", and a TMPDIR with ;"
refused="$work/refused${odd}"
make_checkout "$refused"
if cmake -S "$refused" -B "$refused/build" > "$work/refused.log" 2>&1; then
  fail "CMake configured under '$refused'"
fi
said "$work/refused.log" | grep -q "holds ';' or '\"', which CMake cannot build under" || fail "CMake's refusal does not say why: $(tail -5 "$work/refused.log")"
rm -rf "$refused"
make_checkout "$work/refused"
if cmake -S "$work/refused" -B "$work/refused/build" > "$work/refused.log" 2>&1; then
  fail "CMake configured with TMPDIR '$TMPDIR'"
fi
said "$work/refused.log" | grep -q "TMPDIR=.* holds ';' or \"'\", which CMake cannot build" || fail "CMake's refusal of TMPDIR does not say why: $(tail -5 "$work/refused.log")"
rm -rf "$work/refused"
mkdir -p "$cmake_temp"

step "make in '$work/check out${cmake_odd}' (tests on)"
checkout="$work/check out${cmake_odd}"
make_checkout "$checkout"
(cd "$checkout" && TMPDIR="$cmake_temp" TMP="$cmake_temp" TEMP="$cmake_temp" make configure > "$work/configure.log" 2>&1) || fail "make configure: $(tail -20 "$work/configure.log")"
grep -q "GoogleTest not found" "$work/configure.log" && fail "GoogleTest not found: the tests are off"
(cd "$checkout" && TMPDIR="$cmake_temp" TMP="$cmake_temp" TEMP="$cmake_temp" cmake --build build -j "$jobs" --target octave_plugins octave_test_fp_helper \
   > "$work/build.log" 2>&1) \
  || fail "building the plug-ins and the test-only plug-in: $(tail -30 "$work/build.log")"
# The test-only plug-in loads and answers.
helper="$checkout/build/tests/octave_fp_helper"
RBF_HELPER="$helper" "$octave" --norc --no-history --quiet --eval "
  addpath(getenv('RBF_HELPER'));
  assert(rbf_test_fp_environment('set', 'default') && isa(rbf_test_fp_environment('get'), 'uint64'));" \
  > "$work/helper.log" 2>&1 || fail "the test-only plug-in in '$helper': $(tail -20 "$work/helper.log")"
cmake_plugins="$checkout/build/octave"
check_nothing_ran "make" "$work"

step "rbfbuild from Octave in '$work/rbfbuild check out${odd}'"
rbfbuild_checkout="$work/rbfbuild check out${odd}"
make_checkout "$rbfbuild_checkout"
rbfbuild_plugins="$work/plug-ins${odd}"
(cd "$rbfbuild_checkout" && RBF_OUT="$rbfbuild_plugins" "$octave" --norc --no-history --quiet \
   --eval "rbfbuild(getenv('RBF_OUT'));" > "$work/rbfbuild.log" 2>&1) || fail "rbfbuild: $(tail -30 "$work/rbfbuild.log")"
check_nothing_ran "rbfbuild" "$work"

step "make package; the package's Makefile as pkg runs it"
(cd "$checkout" && TMPDIR="$cmake_temp" TMP="$cmake_temp" TEMP="$cmake_temp" cmake --build build --target octave_package > "$work/package.log" 2>&1) \
  || fail "make package: $(tail -20 "$work/package.log")"
tarball=$(ls "$checkout"/build/rbfkernels-*.tar.gz)
unpacked="$work/unpacked${odd}"
mkdir -p "$unpacked"
tar -x -z -f "$tarball" -C "$unpacked"
package_dir=$(ls -d "$unpacked"/rbfkernels-*)
MKOCTFILE=$(command -v mkoctfile) make --jobs "$jobs" --directory "$package_dir/src" > "$work/makefile.log" 2>&1 \
  || fail "the package's Makefile: $(tail -30 "$work/makefile.log")"
makefile_plugins="$package_dir/inst"
check_nothing_ran "make package or the package's Makefile" "$work"

step "pkg install into a private prefix"
pkg_scratch="$work/pkg${pkg_odd}"
mkdir -p "$pkg_scratch/temp${pkg_odd}"
cp "$tarball" "$pkg_scratch/"
pkg_plugins=$(cd "$work" && TMPDIR="$pkg_scratch/temp${pkg_odd}" RBF_SCRATCH="$pkg_scratch" \
  RBF_TARBALL="$pkg_scratch/$(basename "$tarball")" "$octave" --norc --no-history --quiet --eval "
    s = getenv('RBF_SCRATCH');
    pkg('prefix', fullfile(s, 'share dir'), fullfile(s, 'lib dir'));
    pkg('local_list', fullfile(s, 'local_list'));
    pkg('global_list', fullfile(s, 'global_list'));
    pkg('install', '-local', getenv('RBF_TARBALL'));
    installed = pkg('list');
    printf('%s\n', installed{1}.dir);" 2> "$work/pkg.log" | tail -1) || fail "pkg install: $(tail -20 "$work/pkg.log")"
[ -f "$pkg_plugins/rbfevalpoints.mex" ] || fail "pkg install: no plug-in in '$pkg_plugins': $(tail -20 "$work/pkg.log")"
check_nothing_ran "pkg install" "$work"

step "one identity, and rbfcluster over 2 local workers, in each plug-in folder"
expected_identity=$(cat "$cmake_plugins/build-identity.txt")
for folder in "$cmake_plugins" "$rbfbuild_plugins" "$makefile_plugins" "$pkg_plugins"; do
  [ "$(cat "$folder/build-identity.txt")" = "$expected_identity" ] \
    || fail "'$folder/build-identity.txt' says '$(cat "$folder/build-identity.txt")', CMake's build '$expected_identity'"
  (cd "$folder" && RBF_FOLDER="$folder" RBF_IDENTITY="$expected_identity" "$octave" --norc --no-history --quiet \
     --eval "
    addpath(getenv('RBF_FOLDER'));
    assert(strcmp(fileparts(which('rbfinfo')), getenv('RBF_FOLDER')), 'rbfinfo is not the folder''s');
    identity = rbfinfo(0).identity;
    assert(strcmp(identity, [getenv('RBF_IDENTITY') sprintf('\n')]), 'rbfinfo(0).identity is \"%s\"', identity);
    rand('seed', 3);
    w = rand(1, 300) - 0.5; C = rand(4, 300); X = rand(4, 2000);
    f = rbfcluster(2, 'rbfevalpoints', w, C, X, 300, 0.7);
    one = rbfevalpoints(w, C, X, 300, 0.7);
    assert(isequal(typecast(f(:), 'uint64'), typecast(one(:), 'uint64')), 'rbfcluster: not one call''s bits');" \
     > "$work/run.log" 2>&1) || fail "in '$folder': $(tail -20 "$work/run.log")"
  check_nothing_ran "rbfcluster in '$folder'" "$work"
done
check_nothing_ran "some step" /

rm -rf "$work"
echo "odd_folder_names: built and ran in folders named '...${odd}'"
