"""Builds the extension rbfkernels._kernel from kernel/*.cpp, every declared
plug-in's gateway (gateways/<name>.cpp for each gateways/<name>.decl, its
Python side: RBF_HOST_PYTHON) and the binding python/rbfkernels/_kernel.cpp
with build-settings.txt's exactness flags on every compile, and copies the plug-ins' declarations (gateways/*.decl) into
the package, which checks every call by them. RBF_EXP (platform, the
default, or correctly_rounded) chooses the exp, as for the plug-ins;
RBF_PYTHON_BUILD_BASE where the objects go (default build/python-setuptools)."""
import glob
import os
import re
import sys

import pybind11
from setuptools import Extension, setup
from setuptools.command.build_py import build_py

ROOT = os.path.dirname(os.path.abspath(__file__))


def setting(key):
    with open(os.path.join(ROOT, "build-settings.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith(key + ":"):
                return line.split(":", 1)[1].split()
    raise SystemExit(f"build-settings.txt has no '{key}:' line")


def version():
    with open(os.path.join(ROOT, "kernel", "rbf_version.h"), encoding="utf-8") as f:
        return re.search(r'^#define RBF_VERSION "([0-9.]+)"$', f.read(), re.M).group(1)


exp = os.environ.get("RBF_EXP", "platform")
if exp not in ("platform", "correctly_rounded"):
    raise SystemExit(f"RBF_EXP must be platform or correctly_rounded, not '{exp}'")
if sys.platform == "win32":
    flags = setting("exact-msvc") + ["/std:c++17", "/EHsc"]
else:
    flags = setting("mex-gnu") + setting("exact-gnu") + setting("layout-gnu")
for flag in os.environ.get("CFLAGS", "").split() + os.environ.get("CXXFLAGS", "").split():
    if re.match(r"-ffast-math|-Ofast|-fassociative-math|-freciprocal-math|-funsafe-math-optimizations", flag):
        raise SystemExit(f"These sources promise exact IEEE results; remove '{flag}' from the flags.")


class build_py_with_declarations(build_py):
    """The package and a copy of every declaration, gateways/*.decl."""

    def run(self):
        super().run()
        target = os.path.join(self.build_lib, "rbfkernels", "declarations")
        os.makedirs(target, exist_ok=True)
        for path in sorted(glob.glob(os.path.join(ROOT, "gateways", "*.decl"))):
            self.copy_file(path, os.path.join(target, os.path.basename(path)))


declared = sorted(os.path.splitext(os.path.basename(p))[0]
                  for p in glob.glob(os.path.join(ROOT, "gateways", "*.decl")))
sources = (["python/rbfkernels/_kernel.cpp"] + [f"gateways/{name}.cpp" for name in declared] + sorted(
    os.path.relpath(p, ROOT) for p in glob.glob(os.path.join(ROOT, "kernel", "*.cpp"))))
# The headers, declarations and included sources: a change to any rebuilds the extension.
depends = sorted(os.path.relpath(p, ROOT)
                 for pattern in ("kernel/*.h", "kernel/*.inc", "gateways/*.h", "gateways/*.decl",
                                 "python/rbfkernels/*.h")
                 for p in glob.glob(os.path.join(ROOT, pattern)))
build_base = os.environ.get("RBF_PYTHON_BUILD_BASE", os.path.join("build", "python-setuptools"))
os.makedirs(build_base, exist_ok=True)

setup(
    version=version(),
    packages=["rbfkernels"],
    package_dir={"": "python"},
    package_data={"rbfkernels": ["py.typed", "*.pyi"]},
    ext_modules=[Extension(
        "rbfkernels._kernel", sources,
        include_dirs=[pybind11.get_include(), "python/rbfkernels"],
        depends=depends,
        define_macros=[("RBF_HOST_PYTHON", None)] + (
            [("RBF_EXP_CORRECTLY_ROUNDED", None)] if exp == "correctly_rounded" else []),
        extra_compile_args=flags,
        language="c++")],
    cmdclass={"build_py": build_py_with_declarations},
    options={"build": {"build_base": build_base},
             "egg_info": {"egg_base": build_base},
             "build_ext": {"parallel": int(os.environ.get("JOBS", "4"))}},
)
