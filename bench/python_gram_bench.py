"""gram (d, m, n) into a preallocated array against SciPy's cdist
'sqeuclidean' and NumPy's exp (the squared distances divided by sigma twice,
in place), and scikit-learn's rbf_kernel where it is installed, timed side
by side in one run on one thread: the median of REPEATS runs each, and
their ratios. Also counts the entries where the peers differ from gram.

    OPENBLAS_NUM_THREADS=1 /usr/bin/python3 bench/python_gram_bench.py [d m n [repeats]]
"""
import os

for variable in ("OPENBLAS_NUM_THREADS", "OMP_NUM_THREADS", "MKL_NUM_THREADS"):
    os.environ.setdefault(variable, "1")

import statistics
import sys
import time

import numpy as np
import rbfkernels

d, m, n = (int(v) for v in sys.argv[1:4]) if len(sys.argv) > 3 else (8, 8000, 8000)
repeats = int(sys.argv[4]) if len(sys.argv) > 4 else 7
rng = np.random.default_rng(1)
A, B = rng.standard_normal((m, d)), rng.standard_normal((n, d))
sigma = 2.0
K = np.empty((m, n))


def ours():
    rbfkernels.gram(A, B, sigma, out=K)
    return K


def scipy_cdist():
    from scipy.spatial.distance import cdist
    D = cdist(A, B, "sqeuclidean")
    np.divide(D, sigma, out=D)
    np.divide(D, sigma, out=D)
    np.negative(D, out=D)
    return np.exp(D, out=D)


def sklearn_rbf():
    from sklearn.metrics.pairwise import rbf_kernel
    return rbf_kernel(A, B, gamma=1.0 / (sigma * sigma))


rows = [("rbfkernels.gram, out=", ours), ("scipy cdist + np.exp", scipy_cdist)]
try:
    import sklearn  # noqa: F401
    rows.append(("sklearn rbf_kernel", sklearn_rbf))
except ImportError:
    pass
times = {name: [] for name, _ in rows}
for _ in range(repeats):
    for name, f in rows:  # interleaved, so that a slow moment costs every row
        t = time.perf_counter()
        f()
        times[name].append(time.perf_counter() - t)
exact = ours().copy()
print(f"gram d={d} m={m} n={n}, exp={rbfkernels.info(d)['exp']}, path={rbfkernels.info(d)['path']}, "
      f"one thread, median of {repeats}")
base = statistics.median(times[rows[0][0]])
for name, f in rows:
    t = statistics.median(times[name])
    differ = np.count_nonzero(f().view(np.uint64) != exact.view(np.uint64))
    print(f"  {name:24s} {t:8.3f} s  {t / base:5.2f} x gram  differs in {differ} of {exact.size}")
