#!/usr/bin/env python3
"""Configures and builds the project as a machine without some optional
tool would: in a private mount namespace where every file of the tool's
Debian packages is absent (whited out in an overlay), one tool at a time and
then all at once.

    without_optional_tools.py SOURCE_DIR WORK_DIR [TOOL ...]

One tool at a time, configure must succeed; with every tool hidden, the
whole build must succeed and hold every plug-in (GoogleTest is one of the
tools, so that build is the plug-ins alone), and with every tool but
GoogleTest hidden, the whole build with its tests. Exits 77 (ctest: skipped) where no
mount namespace can be made (root only) or dpkg is not the package manager.
"""
import ctypes
import fnmatch
import os
import shutil
import stat
import subprocess
import sys

# Each optional tool and the Debian packages that hold it (shell patterns).
TOOLS = {
    "clang": ["clang", "clang-[0-9]*", "clang++-[0-9]*"],
    "mingw-w64": ["*mingw-w64*", "mingw-w64*"],
    "wine": ["wine", "wine64", "wine32", "libwine", "wine64-*", "fonts-wine"],
    "qemu-user": ["qemu-user", "qemu-user-static", "qemu-user-binfmt"],
    "aarch64-cross": ["*-aarch64-linux-gnu", "*-aarch64-linux-gnu-*", "*-arm64-cross"],
    "mpfr": ["libmpfr-dev"],
    "google-benchmark": ["libbenchmark-dev", "libbenchmark[0-9]*"],
    "googletest": ["libgtest-dev", "libgmock-dev", "googletest"],
    "gnuplot": ["gnuplot", "gnuplot-*"],
    "octave-parallel": ["octave-parallel"],
    "iproute2": ["iproute2"],
    "pybind11": ["pybind11-dev", "python3-pybind11"],
}
ALL = "every optional tool"
ALL_BUT_GTEST = "every optional tool but googletest"

MS_REC = 16384
MS_PRIVATE = 1 << 18
CLONE_NEWNS = 0x00020000


def installed_packages():
    out = subprocess.run(["dpkg-query", "-W", "-f", "${Package}\t${Status}\n"],
                         capture_output=True, text=True, check=True).stdout
    return [line.split("\t")[0].split(":")[0] for line in out.splitlines()
            if line.endswith("install ok installed")]


def real_path(path):
    """The path within its folder's real path (Debian's /lib is /usr/lib)."""
    return os.path.join(os.path.realpath(os.path.dirname(path)), os.path.basename(path))


def paths_of(packages):
    """What to hide so that the packages are gone: their files (symbolic
    links too), and the topmost of their folders that no other package
    holds anything in, so that an empty folder left behind is gone as well."""
    hidden = set(packages)
    owners = {}
    mine = set()
    info = "/var/lib/dpkg/info"
    for name in os.listdir(info):
        if not name.endswith(".list"):
            continue
        package = name[:-len(".list")].split(":")[0]
        with open(os.path.join(info, name), errors="replace") as listed:
            for line in listed:
                path = line.rstrip("\n")
                if path.startswith("/") and path != "/.":
                    owners.setdefault(path, set()).add(package)
                    if package in hidden:
                        mine.add(path)
    paths = set()
    for path in mine:
        if not os.path.lexists(path):
            continue
        if os.path.isdir(path) and (os.path.islink(path) or not owners[path] <= hidden):
            continue
        paths.add(real_path(path))
    topmost = set()
    for path in sorted(paths):
        parent = os.path.dirname(path)
        while parent not in paths and parent != "/":
            parent = os.path.dirname(parent)
        if parent == "/":
            topmost.add(path)
    return sorted(topmost)


def packages_of(tool, installed):
    return sorted({p for p in installed for pattern in TOOLS[tool] if fnmatch.fnmatch(p, pattern)})


def hide(libc, files, scratch):
    """Makes the files and folders absent in this mount namespace: each top
    folder that holds some of them becomes an overlay whose upper layer holds
    a whiteout (a 0/0 character device) for each."""
    def check(result, what):
        if result != 0:
            raise OSError(ctypes.get_errno(), what)
    check(libc.mount(b"none", b"/", None, MS_REC | MS_PRIVATE, None), "mount --make-rprivate /")
    os.makedirs(scratch, exist_ok=True)
    check(libc.mount(b"tmpfs", scratch.encode(), b"tmpfs", 0, None), "tmpfs on " + scratch)
    tops = {}
    for path in files:
        top = "/" + path.split("/")[1]
        tops.setdefault(top, []).append(path)
    for index, (top, paths) in enumerate(sorted(tops.items())):
        upper = os.path.join(scratch, "upper%d" % index)
        work = os.path.join(scratch, "work%d" % index)
        os.makedirs(work)
        for path in paths:
            whiteout = upper + path[len(top):]
            os.makedirs(os.path.dirname(whiteout), exist_ok=True)
            os.mknod(whiteout, stat.S_IFCHR, os.makedev(0, 0))
        options = "lowerdir=%s,upperdir=%s,workdir=%s" % (top, upper, work)
        check(libc.mount(b"overlay", top.encode(), b"overlay", 0, options.encode()), "overlay on " + top)


def hidden_run(files, commands, log, scratch):
    """Runs the commands, one after another, in a child whose mount namespace
    lacks the files; returns the first failing command's status, or 0."""
    pid = os.fork()
    if pid == 0:
        try:
            libc = ctypes.CDLL(None, use_errno=True)
            if libc.unshare(CLONE_NEWNS) != 0:
                raise OSError(ctypes.get_errno(), "unshare")
            hide(libc, files, scratch)
            with open(log, "a") as out:
                for command in commands:
                    out.write("$ " + " ".join(command) + "\n")
                    out.flush()
                    status = subprocess.run(command, stdout=out, stderr=subprocess.STDOUT).returncode
                    if status != 0:
                        os._exit(status if status < 256 else 1)
            os._exit(0)
        except Exception as error:  # the child never returns into the caller
            with open(log, "a") as out:
                out.write("cannot hide the files: %s\n" % error)
            os._exit(99)
    _, status = os.waitpid(pid, 0)
    return os.waitstatus_to_exitcode(status)


def can_hide():
    pid = os.fork()
    if pid == 0:
        libc = ctypes.CDLL(None, use_errno=True)
        os._exit(0 if libc.unshare(CLONE_NEWNS) == 0 else 1)
    _, status = os.waitpid(pid, 0)
    return os.waitstatus_to_exitcode(status) == 0


def main():
    source, work = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    chosen = sys.argv[3:] or list(TOOLS)
    if not shutil.which("dpkg-query"):
        print("skipped: no dpkg here, so no package's files to hide")
        return 77
    if not can_hide():
        print("skipped: no private mount namespace here (unshare(CLONE_NEWNS) needs root)")
        return 77
    jobs = os.environ.get("JOBS", "4")
    expected = sorted(name[:-len(".decl")] for name in os.listdir(os.path.join(source, "gateways"))
                      if name.endswith(".decl"))
    installed = installed_packages()
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)

    cases = [(tool, [tool], False) for tool in chosen]
    cases.append((ALL_BUT_GTEST, [t for t in TOOLS if t != "googletest"], True))
    cases.append((ALL, list(TOOLS), True))
    failures = 0
    for name, tools, whole_build in cases:
        packages = sorted({p for t in tools for p in packages_of(t, installed)})
        files = paths_of(packages) if packages else []
        build = os.path.join(work, name.replace(" ", "-"))
        log = build + ".log"
        configure = ["cmake", "-S", source, "-B", build, "-DCMAKE_BUILD_TYPE=RelWithDebInfo"]
        commands = [configure]
        if whole_build:
            commands.append(["cmake", "--build", build, "-j", jobs])
        status = hidden_run(files, commands, log, build + ".hidden")
        shutil.rmtree(build + ".hidden", ignore_errors=True)
        with open(log) as out:
            text = out.read()
        plugins = [p for p in expected if os.path.isfile(os.path.join(build, "octave", p + ".mex"))]
        what = "%s (%d packages, %d files and folders hidden)" % (name, len(packages), len(files))
        if status != 0 or "CMake Error" in text or (whole_build and len(plugins) != len(expected)):
            failures += 1
            built = ", %d of %d plug-ins built" % (len(plugins), len(expected)) if whole_build else ""
            print("FAIL %s: status %d%s; the log (%s) ends:" % (what, status, built, log))
            print("\n".join(text.splitlines()[-25:]))
        else:
            print("ok   %s: %s" % (what, "configured, everything built" if whole_build else "configured"))
            shutil.rmtree(build, ignore_errors=True)
    print("%d cases, %d failed" % (len(cases), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
