#!/usr/bin/env bash
# Builds the C++ suites (kernel, paths, gateways through the test host) for
# other platforms with Debian's cross compilers and runs them under an
# emulator, through CMake toolchain files in cmake/:
#   aarch64-linux-gnu    Linux arm64, run under qemu-aarch64
#   x86_64-w64-mingw32   Windows x86-64 (MinGW-w64), run under wine; also
#                        links the plug-ins as DLLs and checks their exports
# and the Octave tests on another Octave:
#   debian13-octave9     Octave 9 in a Debian 13 root (scripts/in-debian13.sh:
#                        debootstrap, cached under /var/tmp), the plug-ins
#                        built there by CMake and by `pkg install` of the
#                        package, the Octave tests run on both
#                        (scripts/octave-suite.sh); root only, skipped where
#                        debootstrap or the mirror is not to be had
# What runs depends on the host (dpkg's architecture; RBF_HOST_ARCH=amd64 or
# arm64 overrides it):
#   amd64   both targets, built and run under their emulators.
#   arm64   aarch64 is this machine's own platform: its suites are the native
#           ones (`make test`), not run again under qemu. The Windows target
#           is built (every suite, the plug-in DLLs, their export check) but
#           its programs are not run: Debian's arm64 wine runs no x86-64
#           program.
#   other   the Windows target built but not run (wine runs x86-64 programs
#           only on x86-64), aarch64 under qemu.
# GoogleTest is built for each cross target from Debian's sources. Everything
# goes under BUILD_DIR (default build-platforms). Targets may be named on the
# command line; default all three. A target whose suite fails does not stop the
# others; the run fails at the end, naming it.
#   scripts/test-platforms.sh [BUILD_DIR [TARGET...]]
#   scripts/test-platforms.sh --plan [TARGET...]   says what would be done, does nothing
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
plan_only=false
if [ "${1:-}" = --plan ]; then
  plan_only=true
  build_root=
else
  build_root=${1:-build-platforms}
fi
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(aarch64-linux-gnu x86_64-w64-mingw32 debian13-octave9)
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

host=${RBF_HOST_ARCH:-$(dpkg --print-architecture 2>/dev/null || uname -m)}
case $host in
  amd64 | x86_64) host=amd64 ;;
  arm64 | aarch64) host=arm64 ;;
esac

# For each target: run (build, then ctest under the emulator), build (build,
# then only the checks that run no target program) or skip; and why.
packages=(cmake make googletest)
declare -A mode reason
for target in "${targets[@]}"; do
  case $target/$host in
    aarch64-linux-gnu/arm64)
      mode[$target]=skip
      reason[$target]="this host is aarch64: its suites are the native ones (make test)" ;;
    aarch64-linux-gnu/*)
      mode[$target]=run
      reason[$target]="cross-built, run under qemu-aarch64"
      packages+=(g++-aarch64-linux-gnu qemu-user) ;;
    x86_64-w64-mingw32/amd64)
      mode[$target]=run
      reason[$target]="cross-built, run under wine"
      packages+=(g++-mingw-w64-x86-64 wine) ;;
    x86_64-w64-mingw32/*)
      mode[$target]=build
      reason[$target]="cross-built, DLL exports checked; not run: wine runs x86-64 programs only on an x86-64 host"
      packages+=(g++-mingw-w64-x86-64) ;;
    debian13-octave9/*)
      if [ "$(id -u)" -ne 0 ]; then
        mode[$target]=skip
        reason[$target]="not root: the Debian 13 root needs debootstrap, chroot and mounts"
      else
        mode[$target]=run
        reason[$target]="Octave 9 in a Debian 13 root: the plug-ins built there by CMake and by pkg install, the Octave tests on both"
        packages+=(debootstrap)
      fi ;;
    *)
      echo "test-platforms: unknown target $target" >&2
      exit 1 ;;
  esac
done
echo "test-platforms: host $host"
for target in "${targets[@]}"; do
  echo "test-platforms: $target: ${mode[$target]} (${reason[$target]})"
done
echo "test-platforms: packages: ${packages[*]}"
$plan_only && exit 0

bash "$root/scripts/install-deps.sh" "${packages[@]}"
mkdir -p "$build_root"
build_root=$(cd "$build_root" && pwd)


# wine without a display and without questions: its own prefix under the
# build folder, created on first use; no Mono or Gecko installers; no logs.
start_wine() {
  export WINEPREFIX=$1/wineprefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  unset DISPLAY WAYLAND_DISPLAY
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "test-platforms: creating the wine prefix $WINEPREFIX"
    wineboot --init </dev/null >"$1/wineboot.log" 2>&1
  fi
  trap 'wineserver -k 2>/dev/null || true' EXIT
}

# The checks of a build that run no program of the target.
build_checks='^(windows_dll_exports|kernel_refuses_inexact_modes)$'

failed=()
skipped=()
for target in "${targets[@]}"; do
  echo "== $target"
  if [ "${mode[$target]}" = skip ]; then
    echo "test-platforms: $target skipped: ${reason[$target]}"
    skipped+=("$target")
    continue
  fi
  if [ "$target" = debian13-octave9 ]; then
    if ! why=$(bash "$root/scripts/in-debian13.sh" --check); then
      echo "test-platforms: $target skipped: $why"
      skipped+=("$target ($why)")
      continue
    fi
    started=$(date +%s)
    JOBS=$jobs RBF_EXP=${RBF_EXP:-platform} bash "$root/scripts/in-debian13.sh" \
      bash /src/scripts/octave-suite.sh /root/work || failed+=("$target")
    echo "test-platforms: $target took $(( $(date +%s) - started )) s"
    continue
  fi
  toolchain=$root/cmake/$target.cmake
  [ -f "$toolchain" ] || { echo "test-platforms: no toolchain file $toolchain" >&2; exit 1; }
  dir=$build_root/$target
  gtest=$dir/googletest
  if [ ! -f "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
    echo "test-platforms: building GoogleTest for $target"
    cmake -S /usr/src/googletest -B "$dir/googletest-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$gtest" >"$dir.googletest.log" 2>&1 &&
    cmake --build "$dir/googletest-build" -j "$jobs" >>"$dir.googletest.log" 2>&1 &&
    cmake --install "$dir/googletest-build" >>"$dir.googletest.log" 2>&1 ||
      { tail -30 "$dir.googletest.log"; exit 1; }
  fi
  cmake -S "$root" -B "$dir/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRBF_EXP="${RBF_EXP:-platform}" \
    -DGTest_DIR="$gtest/lib/cmake/GTest" >"$dir.configure.log" 2>&1 ||
    { cat "$dir.configure.log"; exit 1; }
  cmake --build "$dir/build" -j "$jobs" >"$dir.build.log" 2>&1 || { grep -B5 -A5 -E 'error|Error' "$dir.build.log" | head -60; exit 1; }
  if [ "${mode[$target]}" = build ]; then
    echo "test-platforms: $target built, not run; only the checks that run no $target program"
    (cd "$dir/build" && ctest --output-on-failure -j "$jobs" --no-tests=error -R "$build_checks") || failed+=("$target")
    skipped+=("$target (run)")
    continue
  fi
  # The kernel and path suites with the correctly rounded exp must be among
  # them: their hash of plug-in results is what proves the same bits as on
  # x86-64 Linux (tests/cpp/same_bits_test.cpp). A build whose own exp is the
  # correctly rounded one runs them as its main suite.
  if [ "${RBF_EXP:-platform}" = platform ] &&
     ! (cd "$dir/build" && ctest -N -R '^cpp_tests_correctly_rounded_exp') | grep -q 'Total Tests: [1-9]'; then
    echo "test-platforms: $target has no cpp_tests_correctly_rounded_exp suite" >&2
    failed+=("$target")
    continue
  fi
  case $target in *mingw*) start_wine "$dir" ;; esac
  # The toolchain file names the emulator; ctest runs each test under it.
  (cd "$dir/build" && ctest --output-on-failure -j "$jobs") || failed+=("$target")
done
[ ${#skipped[@]} -eq 0 ] || echo "test-platforms: skipped on this $host host: ${skipped[*]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "test-platforms: FAILED: ${failed[*]}"
  exit 1
fi
