#!/usr/bin/env bash
# Builds the C++ suites (kernel, paths, gateways through the test host) for
# other platforms with Debian's cross compilers and runs them under an
# emulator, through CMake toolchain files in cmake/:
#   aarch64-linux-gnu    Linux arm64, run under qemu-aarch64
#   x86_64-w64-mingw32   Windows x86-64 (MinGW-w64), run under wine; also
#                        links the plug-ins as DLLs and checks their exports
# GoogleTest is built for each target from Debian's sources. Everything goes
# under BUILD_DIR (default build-platforms). Targets may be named on the
# command line; default both. A target whose suite fails does not stop the
# others; the run fails at the end, naming it.
#   scripts/test-platforms.sh [BUILD_DIR [TARGET...]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_root=${1:-build-platforms}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(aarch64-linux-gnu x86_64-w64-mingw32)
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

bash "$root/scripts/install-deps.sh" cmake make googletest \
  g++-aarch64-linux-gnu qemu-user g++-mingw-w64-x86-64 wine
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

failed=()
for target in "${targets[@]}"; do
  toolchain=$root/cmake/$target.cmake
  [ -f "$toolchain" ] || { echo "test-platforms: no toolchain file $toolchain" >&2; exit 1; }
  dir=$build_root/$target
  gtest=$dir/googletest
  echo "== $target"
  if [ ! -f "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
    echo "test-platforms: building GoogleTest for $target"
    cmake -S /usr/src/googletest -B "$dir/googletest-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$gtest" >"$dir.googletest.log" 2>&1 &&
    cmake --build "$dir/googletest-build" -j "$jobs" >>"$dir.googletest.log" 2>&1 &&
    cmake --install "$dir/googletest-build" >>"$dir.googletest.log" 2>&1 ||
      { tail -30 "$dir.googletest.log"; exit 1; }
  fi
  cmake -S "$root" -B "$dir/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGTest_DIR="$gtest/lib/cmake/GTest" >"$dir.configure.log" 2>&1 ||
    { cat "$dir.configure.log"; exit 1; }
  cmake --build "$dir/build" -j "$jobs" >"$dir.build.log" 2>&1 || { grep -B5 -A5 -E 'error|Error' "$dir.build.log" | head -60; exit 1; }
  case $target in *mingw*) start_wine "$dir" ;; esac
  # The toolchain file names the emulator; ctest runs each test under it.
  (cd "$dir/build" && ctest --output-on-failure -j "$jobs") || failed+=("$target")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "test-platforms: FAILED: ${failed[*]}"
  exit 1
fi
