#!/usr/bin/python3
"""The plug-ins against what a Python user would pick instead (make bench-peers).

On the same data (written once here to files that Octave reads too), one
thread each: SciPy's cdist(..., 'sqeuclidean') and np.exp, scikit-learn's
rbf_kernel (gamma = 1/sigma^2), NumPy idioms, and, where `import rbfkernels`
works, the Python binding of this kernel, beside rbfgram, rbfevalpoints and
rbfgradient timed in Octave (bench/octave_peers.m). Rounds alternate
between the Octave session and the Python peers; each time is the best of
the calls of its rounds. Prints each peer's time over the plug-in's and how
many of its entries differ from the plug-in's in bits.

    peers.py OCTAVE_PLUGIN_DIR WORK_DIR [--rounds N]
"""
import os

# One thread for every peer, set before NumPy loads its BLAS.
for _var in ("OPENBLAS_NUM_THREADS", "OMP_NUM_THREADS", "MKL_NUM_THREADS"):
    os.environ[_var] = "1"

import argparse
import shlex
import subprocess
import sys
import time

import numpy as np
import scipy
import sklearn
from scipy.spatial.distance import cdist
from sklearn.metrics.pairwise import rbf_kernel

try:
    from threadpoolctl import threadpool_info, threadpool_limits
except ImportError:  # older scikit-learn without it: the variables above hold
    threadpool_info = None
    threadpool_limits = None

HERE = os.path.dirname(os.path.abspath(__file__))

# (name, d, m points, n centers, sigma): the kernel matrix is m x n.
WORKLOADS = [("d=8 m=n=2000", 8, 2000, 2000, 2.0), ("d=2 m=n=3000", 2, 3000, 3000, 0.8),
             ("d=32 m=n=1000", 32, 1000, 1000, 5.0)]


def write_data(work, name, d, m, n, sigma, seed):
    """Points as rows in Python (m x d, C order) are the same bytes as Octave's
    d x m columns: one file serves both."""
    rng = np.random.RandomState(seed)
    data = {"A": rng.standard_normal((m, d)), "B": rng.standard_normal((n, d)),
            "w": rng.standard_normal(n)}
    folder = os.path.join(work, name.replace(" ", "_").replace("=", ""))
    os.makedirs(folder, exist_ok=True)
    for key, array in data.items():
        array.astype("<f8").tofile(os.path.join(folder, key + ".bin"))
    np.array([d, sigma], dtype="<f8").tofile(os.path.join(folder, "d_sigma.bin"))
    return folder, data


def best(f, calls):
    t = float("inf")
    result = None
    for _ in range(calls):
        start = time.perf_counter()
        result = f()
        t = min(t, time.perf_counter() - start)
    return t, result


def differing(x, y):
    """Entries whose bit patterns differ (shape mismatches count as all)."""
    x = np.ascontiguousarray(x, dtype=np.float64).ravel()
    y = np.ascontiguousarray(y, dtype=np.float64).ravel()
    if x.shape != y.shape:
        return max(x.size, y.size)
    return int(np.count_nonzero(x.view(np.uint64) != y.view(np.uint64)))


def gradient_idiom(w, C, X, s):
    K = np.exp(-((cdist(X, C, "sqeuclidean") / s) / s))
    T = K * w
    F = T.sum(axis=1)
    G = 2 * (((T @ C) - F[:, None] * X) / s) / s
    return G, F


def peers_of(data, s, binding):
    """(quantity, peer name, call returning the result in the plug-in's layout)."""
    A, B, w = data["A"], data["B"], data["w"]
    gamma = 1.0 / (s * s)
    rows = [
        ("gram", "cdist sqeuclidean + np.exp", lambda: np.exp(-((cdist(A, B, "sqeuclidean") / s) / s))),
        ("gram", "sklearn rbf_kernel", lambda: rbf_kernel(A, B, gamma=gamma)),
        ("gram", "NumPy |a|^2+|b|^2-2ab + np.exp",
         lambda: np.exp(-((np.maximum((A * A).sum(1)[:, None] + (B * B).sum(1)[None, :] - 2 * (A @ B.T), 0)
                           / s) / s))),
        ("values", "cdist + np.exp, @ w", lambda: np.exp(-((cdist(A, B, "sqeuclidean") / s) / s)) @ w),
        ("values", "sklearn rbf_kernel @ w", lambda: rbf_kernel(A, B, gamma=gamma) @ w),
        ("gradient", "NumPy idiom over cdist", lambda: gradient_idiom(w, B, A, s)),
    ]
    if binding is not None:
        out = np.empty((A.shape[0], B.shape[0]))
        n = B.shape[0]
        rows += [
            ("gram", "rbfkernels.gram into out", lambda: binding.gram(A, B, s, out=out)),
            ("values", "rbfkernels.values", lambda: binding.values(w, B, A, n, s)),
            ("gradient", "rbfkernels.gradient", lambda: binding.gradient(w, B, A, n, s)),
        ]
    return rows


def blas_loaded():
    """The BLAS and LAPACK files NumPy loaded, as the process maps them (Debian's
    alternatives choose them), and OpenBLAS's own account of its kernel."""
    import ctypes
    files = set()
    with open("/proc/self/maps") as maps:
        for line in maps:
            path = line.split()[-1]
            if ("blas" in path or "lapack" in path) and "-packages/" not in path:
                files.add(os.path.realpath(path))
    said = []
    for path in sorted(files):
        try:
            lib = ctypes.CDLL(path)
            lib.openblas_get_config.restype = ctypes.c_char_p
            lib.openblas_get_corename.restype = ctypes.c_char_p
            said.append(f"{path} ({lib.openblas_get_config().decode()}, "
                        f"core {lib.openblas_get_corename().decode()})")
        except (OSError, AttributeError):
            said.append(path)
    return ", ".join(said) or "none found"


def run_octave(plugin_dir, folders, calls):
    env = dict(os.environ)
    env["RBF_PEERS_FOLDERS"] = os.pathsep.join(folders)
    env["RBF_PEERS_CALLS"] = str(calls)
    octave = shlex.split(os.environ.get("OCTAVE", "octave-cli --norc --no-history --quiet"))
    done = subprocess.run(octave + ["--path", plugin_dir, os.path.join(HERE, "octave_peers.m")],
                          env=env, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"peers: the Octave run failed:\n{done.stdout}\n{done.stderr}")
    times = {}
    for line in done.stdout.splitlines():
        if line.startswith("time\t"):
            _, folder, quantity, seconds = line.split("\t")
            times[(folder, quantity)] = float(seconds)
    return times


def read_result(folder, quantity, shape):
    return np.fromfile(os.path.join(folder, quantity + ".out"), dtype="<f8").reshape(shape)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("plugin_dir")
    parser.add_argument("work_dir")
    parser.add_argument("--rounds", type=int, default=2)
    parser.add_argument("--calls", type=int, default=3)
    args = parser.parse_args()
    if not 1 <= args.rounds <= 20 or not 1 <= args.calls <= 20:
        parser.error("--rounds and --calls must be 1 to 20")

    try:
        import rbfkernels as binding
        binding_note = f"rbfkernels from {binding.__file__}"
    except ImportError as e:
        binding = None
        binding_note = f"rbfkernels rows skipped: import rbfkernels failed ({e})"

    limits = threadpool_limits(1) if threadpool_limits else None  # noqa: F841 (held to the end)
    blas = blas_loaded()
    print(f"NumPy {np.__version__}, SciPy {scipy.__version__}, scikit-learn {sklearn.__version__}; "
          f"BLAS: {blas}; OPENBLAS_CORETYPE={os.environ.get('OPENBLAS_CORETYPE', '(unset)')}")
    print(binding_note)

    folders, datas = [], []
    for seed, (name, d, m, n, s) in enumerate(WORKLOADS):
        folder, data = write_data(args.work_dir, name, d, m, n, s, 2027 + seed)
        folders.append(folder)
        datas.append(data)

    octave_best = {}
    peer_best = {}
    results = {}
    for _ in range(args.rounds):
        for key, t in run_octave(args.plugin_dir, folders, args.calls).items():
            octave_best[key] = min(t, octave_best.get(key, float("inf")))
        for folder, data, (name, d, m, n, s) in zip(folders, datas, WORKLOADS):
            for quantity, peer, call in peers_of(data, s, binding):
                t, result = best(call, args.calls)
                key = (folder, quantity, peer)
                peer_best[key] = min(t, peer_best.get(key, float("inf")))
                results[key] = result

    print("\n| workload | quantity | peer | peer ms | plug-in ms | peer / plug-in | entries differing |")
    print("|---|---|---|---|---|---|---|")
    for folder, data, (name, d, m, n, s) in zip(folders, datas, WORKLOADS):
        ours = {
            # Octave's m x n column-major matrix is n x m in C order.
            "gram": read_result(folder, "gram", (n, m)).T,
            "values": read_result(folder, "values", (m,)),
            "gradient": (read_result(folder, "gradient", (m, d)), read_result(folder, "gradient_values", (m,))),
        }
        for quantity, peer, _ in peers_of(data, s, binding):
            key = (folder, quantity, peer)
            result = results[key]
            if quantity == "gradient":
                diff = differing(result[0], ours["gradient"][0]) + differing(result[1], ours["gradient"][1])
                total = m * d + m
            else:
                diff = differing(result, ours[quantity])
                total = ours[quantity].size
            plugin_s = octave_best[(folder, quantity)]
            print(f"| {name} | {quantity} | {peer} | {1e3 * peer_best[key]:.1f} | {1e3 * plugin_s:.1f} | "
                  f"{peer_best[key] / plugin_s:.2f} | {diff} of {total} |")


if __name__ == "__main__":
    main()
