#!/usr/bin/env python3
"""Reads valgrind memcheck XML files and reports the errors whose stack runs
through one of the plug-ins: a frame in a plug-in's .mex object (one per
gateway source, wherever it was built: build folder, rbfbuild's folder, an
installed package), a frame in a kernel or gateway source file, or a
function of the library's namespace or a mexFunction by name. Prints a count
per file and exits 1 if there is any. A process that ends without valgrind's
closing report (parcellfun's workers leave by _exit) still has every error
it met written out; its file is closed here before it is read.
  memcheck_plugin_errors.py [--source ROOT] REPORT.xml...
ROOT (default: this script's project) holds kernel/ and gateways/."""
import glob
import os
import sys
import xml.etree.ElementTree as ET

PLUGIN_FUNCTIONS = ("rbf::", "mexFunction")
SOURCE_SUFFIXES = (".cpp", ".h", ".inc")


def plugin_code(root):
    """The plug-ins' object names and the kernel's and gateways' file names."""
    gateways = glob.glob(os.path.join(root, "gateways", "*.cpp"))
    objects = {os.path.splitext(os.path.basename(g))[0] + ".mex" for g in gateways}
    files = {os.path.basename(p) for folder in ("kernel", "gateways")
             for p in glob.glob(os.path.join(root, folder, "*")) if p.endswith(SOURCE_SUFFIXES)}
    if not objects or not files:
        sys.exit(f"no kernel or gateway sources under {root}")
    return objects, files


def main(args):
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    if args[:1] == ["--source"]:
        root, args = args[1], args[2:]
    objects, files = plugin_code(root)

    def in_plugin(frame):
        obj = os.path.basename(frame.findtext("obj") or "")
        fn = frame.findtext("fn") or ""
        return (obj in objects or (frame.findtext("file") or "") in files
                or any(name in fn for name in PLUGIN_FUNCTIONS))

    total = attributed = 0
    for path in args:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        complete = "</valgrindoutput>" in text
        root_element = ET.fromstring(text if complete else text + "</valgrindoutput>")
        errors = root_element.findall("error")
        ours = [e for e in errors if any(in_plugin(f) for f in e.iter("frame"))]
        total += len(errors)
        attributed += len(ours)
        note = "" if complete else " (no closing report: a forked process that ran another program or left by _exit)"
        print(f"{path}: {len(errors)} memcheck errors, {len(ours)} in the plug-ins{note}")
        for e in ours:
            what = e.findtext("what") or e.findtext("xwhat/text") or e.findtext("kind")
            print(f"  {e.findtext('kind')}: {what}")
            for f in e.find("stack").findall("frame")[:8]:
                where = f.findtext("file")
                where = f"{where}:{f.findtext('line')}" if where else f.findtext("obj") or ""
                print(f"    {f.findtext('fn') or '???'} ({where})")
    print(f"memcheck: {total} errors in all, {attributed} in the plug-ins")
    return 1 if attributed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
