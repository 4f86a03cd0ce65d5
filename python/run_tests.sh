#!/usr/bin/env bash
# The Python binding's tests as ctest runs them: the checkout installed with
# pip (no build isolation, no network) into a venv in the build folder, made
# from Debian's interpreter with its system packages (NumPy, pybind11,
# pytest), built with the build's exp; then its pytest suite, with the
# build's Octave plug-ins to compare with.
#   run_tests.sh SOURCE_DIR BUILD_DIR EXP PYTHON [OCTAVE_PLUGIN_DIR]
set -euo pipefail
source_dir=$1 build_dir=$2 exp=$3 python=$4 plugins=${5:-}
venv=$build_dir/python-venv
[ -x "$venv/bin/python" ] || "$python" -m venv --system-site-packages "$venv"
"$venv/bin/python" -c "import pytest" 2>/dev/null || { echo "python_binding: pytest missing (Debian: python3-pytest)" >&2; exit 1; }
# A build from nothing each run: the package holds exactly this checkout.
rm -rf "$build_dir/python-setuptools"
RBF_EXP=$exp RBF_PYTHON_BUILD_BASE=$build_dir/python-setuptools JOBS=${JOBS:-6} \
  "$venv/bin/pip" install --quiet --no-build-isolation --no-cache-dir --no-deps --force-reinstall "$source_dir"
# From outside the checkout, so that the installed package is the one imported.
cd "$build_dir"
status=0
RBF_SOURCE_DIR=$source_dir RBF_OCTAVE_PLUGINS=$plugins \
  "$venv/bin/python" -m pytest -q -p no:cacheprovider "$source_dir/python/tests" || status=$?
if [ "$status" -eq 5 ]; then
  echo "python_binding: pytest collected no tests" >&2
  exit 1
fi
exit "$status"
