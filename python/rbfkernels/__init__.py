"""Gaussian-kernel quantities with the bits of the rbfkernels MEX plug-ins.

    k(a, b) = exp(-((||a - b||^2 / sigma) / sigma))

Each function computes exactly what the plug-in of the same row computes,
bit for bit on the same machine and build (the same kernel sources and
flags, the same exp: info()['exp']):

    pair(x, y, sigma)                          rbfpair
    value(weights, centers, x, count, sigma)   rbfeval
    magnitude(weights, centers, count, sigma)  rbfmagnitude
    values(weights, centers, X, count, sigma)  rbfevalpoints
    gram(A, B, sigma)                          rbfgram
    gradient(weights, centers, X, count, sigma)  rbfgradient, returns (G, F)
    info(d)                                    rbfinfo

Points are ROWS, as in scikit-learn and SciPy: centers is n x d, X is m x d,
A is m x d and B is n x d (an array of more dimensions is the matrix of its
last extent's vectors). A C-contiguous float64 n x d array is exactly the
plug-ins' column-major d x n, so it is used without a copy; any other array
(F-contiguous, strided) is converted once. A NumPy array must already be
float64 (another dtype is refused, not cast); Python numbers and sequences
of real numbers are converted. count and sigma are the first element of a
real numeric or boolean value; count truncates toward zero, and NaN,
infinities and values outside int32 mean no terms.

Refusals raise RefusedType (a TypeError: reason 'invalidType') or
RefusedValue (a ValueError: the other reasons) with the plug-ins' reason in
`reason`, their identifier in `identifier` ('rbfgram:tooShort') and their
message, a row and a column swapped where points are rows here.

Every call computes in the IEEE default floating-point environment and
gives the caller's back on every exit; it releases the GIL while it computes
(threads run calls in parallel) and stops with KeyboardInterrupt on Ctrl-C
within about a millisecond, in the plug-ins' chunks. See doc/python.md.
"""
from __future__ import annotations

from typing import Any, Callable, Dict, Optional, Tuple

import numpy as np

from . import _kernel
from .declarations import Checked, Declaration, RefusedType, RefusedValue, read_all

__all__ = ["pair", "value", "magnitude", "values", "pairs", "gram", "gradient", "info",
           "RefusedType", "RefusedValue", "functions_by_plugin"]

_declarations: Dict[str, Declaration] = read_all()

# Each function by the plug-in whose declaration it checks its arguments by.
functions_by_plugin: Dict[str, Callable[..., Any]] = {}


def _plugin(name: str) -> Callable[[Callable[..., Any]], Callable[..., Any]]:
    declaration = _declarations[name]

    def register(function: Callable[..., Any]) -> Callable[..., Any]:
        function.declaration = declaration  # type: ignore[attr-defined]
        functions_by_plugin[name] = function
        return function

    return register


def _checked(name: str, *args: Any) -> Checked:
    return Checked(_declarations[name], args)


@_plugin("rbfpair")
def pair(x: Any, y: Any, sigma: Any) -> float:
    """The kernel value of two points: x's last extent sets d (only its first
    d values are used), and the first d values of y are the other point."""
    c = _checked("rbfpair", x, y, sigma)
    return _kernel.pair(c.data("x"), c.data("y"), _d(c, "x"), c.scalars["sigma"])


@_plugin("rbfeval")
def value(weights: Any, centers: Any, x: Any, count: Any, sigma: Any) -> float:
    """The value at the point x of the expansion over the first
    min(count, n) centers (rows of the n x d centers)."""
    c = _checked("rbfeval", weights, centers, x, count, sigma)
    return _kernel.value(c.data("weights"), c.data("centers"), _d(c, "centers"), c.terms,
                         c.data("x"), c.scalars["sigma"])


@_plugin("rbfmagnitude")
def magnitude(weights: Any, centers: Any, count: Any, sigma: Any) -> float:
    """The norm of the expansion over the first count centers in the
    kernel's Hilbert space; a count beyond the n centers is refused."""
    c = _checked("rbfmagnitude", weights, centers, count, sigma)
    return _kernel.magnitude(c.data("weights"), c.data("centers"), _d(c, "centers"), c.terms,
                             c.scalars["sigma"])


@_plugin("rbfevalpoints")
def values(weights: Any, centers: Any, X: Any, count: Any, sigma: Any,
           out: Optional[np.ndarray] = None) -> np.ndarray:
    """The expansion's values at the m rows of X (m x d): a 1-D array of m,
    each with the bits of value() at that row; written into `out` (float64,
    shape (m,), C-contiguous) where given."""
    c = _checked("rbfevalpoints", weights, centers, X, count, sigma)
    m = _points(c, "X")
    f = c.result(out, (m,), "out")
    _kernel.values_and_gradients(c.data("weights"), c.data("centers"), _d(c, "centers"), c.terms,
                                 c.data("X"), m, c.scalars["sigma"], f, None)
    return f


@_plugin("rbfgradient")
def gradient(weights: Any, centers: Any, X: Any, count: Any, sigma: Any,
             out: Optional[Tuple[np.ndarray, np.ndarray]] = None) -> Tuple[np.ndarray, np.ndarray]:
    """The expansion's gradients G (m x d, row j the gradient at row j of X)
    and values F (m, the bits of values()); written into out = (G, F)
    (float64, C-contiguous) where given."""
    c = _checked("rbfgradient", weights, centers, X, count, sigma)
    m, d = _points(c, "X"), _d(c, "centers")
    g_out, f_out = (None, None) if out is None else out
    G = c.result(g_out, (m, d), "out[0]")
    F = c.result(f_out, (m,), "out[1]")
    if np.may_share_memory(G, F):
        raise RefusedValue("rbfgradient", "invalidOutput", "Arguments 'out[0]' and 'out[1]' must not overlap.")
    _kernel.values_and_gradients(c.data("weights"), c.data("centers"), d, c.terms, c.data("X"), m,
                                 c.scalars["sigma"], F, G)
    return G, F


@_plugin("rbfpairs")
def pairs(X: Any, Y: Any, sigma: Any, out: Optional[np.ndarray] = None) -> np.ndarray:
    """The kernel values of the row pairs of X and Y (both m x d): a 1-D
    array of m, K[j] with the bits of pair(X[j], Y[j], sigma); written into
    `out` (float64, shape (m,), C-contiguous) where given."""
    c = _checked("rbfpairs", X, Y, sigma)
    m = _points(c, "X")
    K = c.result(out, (m,), "out")
    _kernel.pairs(c.data("X"), c.data("Y"), _d(c, "X"), m, c.scalars["sigma"], K)
    return K


@_plugin("rbfgram")
def gram(A: Any, B: Any, sigma: Any, out: Optional[np.ndarray] = None) -> np.ndarray:
    """The m x n kernel matrix of the rows of A (m x d) against those of B
    (n x d): K[i, j] has the bits of pair(A[i], B[j], sigma). gram(A, A, s)
    computes each pair once (the diagonal exactly 1). Written into `out`
    (float64, m x n, C- or F-contiguous) where given.

    An F-contiguous result is the plug-in's own layout, computed as it does;
    a C-contiguous one (the default) is computed as the kernel matrix of B
    against A, which swaps each difference's operands: the same bits, as
    (a - b)^2 = (b - a)^2 (which NaN comes out of NaN operands is not
    promised, here as in the plug-ins).
    """
    c = _checked("rbfgram", A, B, sigma)
    m, n, d = _points(c, "A"), _points(c, "B"), _d(c, "A")
    K = c.result(out, (m, n), "out", layouts="CF")
    a = c.data("A")
    b = a if B is A else c.data("B")
    sigma_value = c.scalars["sigma"]
    if a.ctypes.data == b.ctypes.data and a.shape == b.shape:  # rbfgram(A, A, s)
        _kernel.gram(a, a, d, m, m, sigma_value, True, _flat(K))
    elif K.flags.f_contiguous:
        _kernel.gram(a, b, d, m, n, sigma_value, False, _flat(K))
    else:
        _kernel.gram(b, a, d, n, m, sigma_value, False, _flat(K))
    return K


def info(d: Any = -1) -> Dict[str, str]:
    """What this build is, as rbfinfo's fields: version, exp ('platform' or
    'correctly_rounded'), compiler, flags, system, cpu, paths, runs, and the
    path a call of d coordinates takes here (d < 0: for every range of d)."""
    try:
        v = float(np.asarray(d).flat[0])
    except (TypeError, ValueError, IndexError):
        raise RefusedType("rbfinfo", "invalidType", f"Argument 'd' must be a real number; got {d!r}.")
    n = int(v) if -2147483649.0 < v < 2147483648.0 else -1
    return _kernel.info(n)


def _d(c: Checked, name: str) -> int:
    a = c.arrays[name]
    return a.shape[-1] if a.ndim else 1


def _points(c: Checked, name: str) -> int:
    return int(np.prod(c.arrays[name].shape[:-1], dtype=np.int64))


def _flat(a: np.ndarray) -> np.ndarray:
    """A contiguous result as the 1-D C-contiguous array of its memory."""
    return a.reshape(-1, order="F" if a.flags.f_contiguous and not a.flags.c_contiguous else "C")
