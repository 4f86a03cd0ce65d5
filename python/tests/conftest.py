"""What the tests share: the declarations of the checkout (gateways/*.decl,
the same the package copied), and a run of calls in Octave through the
plug-ins built beside this package (RBF_OCTAVE_PLUGINS, set by ctest)."""
import os
import shutil
import subprocess
import tempfile

import numpy as np
import pytest

from rbfkernels import declarations as decl

SOURCE_DIR = os.environ.get("RBF_SOURCE_DIR",
                            os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))


def source_declarations():
    return decl.read_all(os.path.join(SOURCE_DIR, "gateways"))


def octave_layout(a):
    """The plug-in's view of an input given with points as rows: the same
    bytes as a rows x columns column-major array."""
    a = np.ascontiguousarray(a, dtype=np.float64)
    return decl.rows_of(a), decl.columns_of(a), a


def run_in_octave(calls):
    """Each call (plug-in, outputs, inputs) in one Octave session: for each,
    ('ok', [results as column-major arrays]) or ('error', identifier, message)."""
    plugins = os.environ.get("RBF_OCTAVE_PLUGINS")
    octave = shutil.which("octave-cli")
    if not plugins or not octave:
        pytest.skip("no Octave plug-ins to compare with (RBF_OCTAVE_PLUGINS, octave-cli)")
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "calls.txt"), "w") as manifest, \
                open(os.path.join(work, "inputs.bin"), "wb") as data:
            for plugin, outputs, inputs in calls:
                shapes = []
                for a in inputs:
                    rows, columns, c = octave_layout(a)
                    data.write(c.tobytes())
                    shapes += [rows, columns]
                manifest.write(" ".join([plugin, str(outputs), str(len(inputs))] + [str(s) for s in shapes]) + "\n")
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "octave_calls.m")
        subprocess.run([octave, "--norc", "--no-history", "--quiet", "--path", plugins,
                        "--path", os.path.dirname(script), "--eval", f"octave_calls('{work}')"],
                       check=True, timeout=600)
        results = []
        with open(os.path.join(work, "results.txt")) as lines, \
                open(os.path.join(work, "results.bin"), "rb") as data:
            for line in lines:
                words = line.split(" ", 2)
                if words[0] == "error":
                    results.append(("error", words[1], words[2].rstrip("\n")))
                    continue
                shapes = [int(w) for w in line.split()[1:]]
                arrays = []
                for rows, columns in zip(shapes[0::2], shapes[1::2]):
                    raw = np.frombuffer(data.read(8 * rows * columns), dtype=np.float64)
                    arrays.append(raw.reshape((rows, columns), order="F"))
                results.append(("ok", arrays))
        return results
