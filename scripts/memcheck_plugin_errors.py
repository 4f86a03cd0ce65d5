#!/usr/bin/env python3
"""Reads valgrind memcheck XML files and reports the errors whose stack runs
through one of the plug-ins (a frame in a .mex object, or a kernel or gateway
function by name). Prints a count per file and exits 1 if there is any.
A process that ends without valgrind's closing report (parcellfun's workers
leave by _exit) still has every error it met written out; its file is closed
here before it is read."""
import sys
import xml.etree.ElementTree as ET

PLUGIN_FUNCTIONS = ("rbf::", "mexFunction")


def in_plugin(frame):
    obj = frame.findtext("obj") or ""
    fn = frame.findtext("fn") or ""
    return obj.endswith(".mex") or any(name in fn for name in PLUGIN_FUNCTIONS)


def main(paths):
    total = attributed = 0
    for path in paths:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        complete = "</valgrindoutput>" in text
        root = ET.fromstring(text if complete else text + "</valgrindoutput>")
        errors = root.findall("error")
        ours = [e for e in errors if any(in_plugin(f) for f in e.iter("frame"))]
        total += len(errors)
        attributed += len(ours)
        note = "" if complete else " (process left without a final report)"
        print(f"{path}: {len(errors)} memcheck errors, {len(ours)} in the plug-ins{note}")
        for e in ours:
            what = e.findtext("what") or e.findtext("xwhat/text") or e.findtext("kind")
            print(f"  {e.findtext('kind')}: {what}")
            for f in e.find("stack").findall("frame")[:8]:
                print(f"    {f.findtext('fn') or '???'} ({f.findtext('obj') or ''})")
    print(f"memcheck: {total} errors in all, {attributed} in the plug-ins")
    return 1 if attributed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
