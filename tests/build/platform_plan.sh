#!/usr/bin/env bash
# What scripts/test-platforms.sh plans on each kind of host (RBF_HOST_ARCH
# stands in for the machine's architecture): on x86-64 both targets run; on
# arm64 the aarch64 target is left to the native suite and no cross compiler
# for it is asked for, and the Windows target is built but not run; on every
# host the Octave 9 run in a Debian 13 root runs as root (with debootstrap)
# and skips, saying why, otherwise.
#   platform_plan.sh scripts/test-platforms.sh
set -euo pipefail
script=$1
status=0
check() {  # host, then what the plan must and must not say: +pattern / -pattern
  local host=$1 plan
  shift
  plan=$(RBF_HOST_ARCH=$host bash "$script" --plan)
  for expectation in "$@"; do
    local pattern=${expectation:1}
    if [ "${expectation:0:1}" = + ] && ! grep -qE -- "$pattern" <<<"$plan"; then
      echo "host $host: the plan lacks '$pattern':"; echo "$plan"; status=1
    elif [ "${expectation:0:1}" = - ] && grep -qE -- "$pattern" <<<"$plan"; then
      echo "host $host: the plan has '$pattern':"; echo "$plan"; status=1
    fi
  done
}
check amd64 '+aarch64-linux-gnu: run .*qemu' '+x86_64-w64-mingw32: run .*wine' \
  '+packages:.* g\+\+-aarch64-linux-gnu' '+packages:.* wine'
check x86_64 '+x86_64-w64-mingw32: run'
check arm64 '+aarch64-linux-gnu: skip .*native' '+x86_64-w64-mingw32: build .*not run' \
  '-packages:.*(g\+\+-aarch64-linux-gnu|qemu-user|wine)' '+packages:.* g\+\+-mingw-w64-x86-64'
check aarch64 '+aarch64-linux-gnu: skip'
if [ "$(id -u)" -eq 0 ]; then
  octave9=('+debian13-octave9: run .*Octave 9 in a Debian 13 root' '+packages:.* debootstrap')
else
  octave9=('+debian13-octave9: skip .*not root' '-packages:.*debootstrap')
fi
check amd64 "${octave9[@]}"
check arm64 "${octave9[@]}"
exit $status
