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
    pairs(X, Y, sigma)                         rbfpairs
    info(d)                                    rbfinfo

and every other declared plug-in (gateways/<name>.decl) as the function of
its name without 'rbf' (functions_by_plugin lists them all): the
plug-in's own work, compiled into this module, on its arguments checked by
its declaration here.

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

import keyword
from typing import Any, Callable, Dict, List, Optional, Tuple

import numpy as np

from . import _kernel
from .declarations import (Checked, Declaration, RefusedType, RefusedValue, columns_of, read_all,
                           rows_of)

_declarations: Dict[str, Declaration] = read_all()

# Each function by the plug-in whose declaration it checks its arguments by.
functions_by_plugin: Dict[str, Callable[..., Any]] = {}

# The functions named before the rule (the plug-in's name without 'rbf').
_NAMES = {"rbfeval": "value", "rbfevalpoints": "values"}

_DOCS = {
    "rbfpair": """The kernel value of two points: x's last extent sets d (only its first
    d values are used), and the first d values of y are the other point.""",
    "rbfeval": """The value at the point x of the expansion over the first
    min(count, n) centers (rows of the n x d centers).""",
    "rbfmagnitude": """The norm of the expansion over the first count centers in the
    kernel's Hilbert space; a count beyond the n centers is refused.""",
    "rbfevalpoints": """The expansion's values at the m rows of X (m x d): a 1-D array of m,
    each with the bits of value() at that row; written into `out` (float64,
    shape (m,), C-contiguous) where given.""",
    "rbfgradient": """The expansion's gradients G (m x d, row j the gradient at row j of X)
    and values F (m, the bits of values()); written into out = (G, F)
    (float64, C-contiguous) where given.""",
    "rbfpairs": """The kernel values of the row pairs of X and Y (both m x d): a 1-D
    array of m, K[j] with the bits of pair(X[j], Y[j], sigma); written into
    `out` (float64, shape (m,), C-contiguous) where given.""",
}


def python_name(plugin: str) -> str:
    """The function of a declared plug-in: rbfpairs is pairs."""
    name = _NAMES.get(plugin, plugin[3:] if plugin.startswith("rbf") else plugin)
    if not name.isidentifier() or keyword.iskeyword(name):
        raise ValueError(f"{plugin}: '{name}' cannot name a Python function")
    return name


_EXTENTS = {"rows_of": rows_of, "columns_of": columns_of}


class _Result:
    """A declared result as laid out here: its points first, then its
    coordinates, in C order, which is the plug-in's column-major layout
    (G d x m is m x d, a 1 x m row (m,)); a matrix over two sets of points
    (both extents columns_of) in F order; a 1 x 1 result a float."""

    def __init__(self, output: Tuple[str, str, str, bool]):
        _, rows, columns, _ = output
        self.layout = "F" if rows.startswith("columns_of") and columns.startswith("columns_of") else "C"
        ordered = (rows, columns) if self.layout == "F" else (columns, rows)
        # Each extent kept as (function, input): rows_of(a), a's last extent
        # (its coordinates), or columns_of(a), its points; `one` dropped.
        self.extents = [(_EXTENTS[e.split("(")[0]], e.split("(")[1].rstrip(")"))
                        for e in ordered if e != "one"]
        self.scalar = not self.extents

    def shape(self, c: Checked) -> Tuple[int, ...]:
        return tuple(of(c.arrays[name]) for of, name in self.extents)


def _results(c: Checked, declaration: Declaration, results: List[_Result],
             out: Any) -> List[Optional[np.ndarray]]:
    """Each result's array, `out`'s where given (checked), None for a scalar."""
    made = [r for r in results if not r.scalar]
    if not made:
        return [None] * len(results)
    several = len(made) > 1
    given = (None,) * len(made) if out is None else (tuple(out) if several else (out,))
    if len(given) != len(made):
        raise ValueError(f"out must hold {len(made)} arrays; got {len(given)}")
    arrays, k = [], 0
    for result in results:
        if result.scalar:
            arrays.append(None)
            continue
        arrays.append(c.result(given[k], result.shape(c), f"out[{k}]" if several else "out",
                               layouts=result.layout))
        k += 1
    made_arrays = [a for a in arrays if a is not None]
    for i, a in enumerate(made_arrays):
        for j in range(i):
            if np.may_share_memory(a, made_arrays[j]):
                raise RefusedValue(declaration.name, "invalidOutput",
                                   f"Arguments 'out[{j}]' and 'out[{i}]' must not overlap.")
    return arrays


def _inputs(c: Checked, declaration: Declaration) -> List[Any]:
    return [c.data(name) if kind == "array" else c.scalars[name] for name, kind in declaration.inputs]


def _count(c: Checked) -> int:
    return next(iter(c.count.values()), 0)


def _call(declaration: Declaration, results: List[_Result], args: Tuple[Any, ...], out: Any) -> Any:
    """A call of the plug-in's work: the arguments checked by its
    declaration, its results made (or `out`'s checked), then the work."""
    c = Checked(declaration, args)
    arrays = _results(c, declaration, results, out)
    scalars = _kernel.call(declaration.name, _inputs(c, declaration), _count(c), c.terms,
                           [None if a is None else _flat(a) for a in arrays])
    results = [s if a is None else a for s, a in zip(scalars, arrays)]
    return results[0] if len(results) == 1 else tuple(results)


def _function(declaration: Declaration) -> Callable[..., Any]:
    """The plug-in's function, with its declaration's inputs as parameters
    (and `out=None` where it has a matrix result)."""
    name = python_name(declaration.name)
    inputs = [n for n, _ in declaration.inputs]
    for n in inputs:
        if not n.isidentifier() or keyword.iskeyword(n) or n == "out":
            raise ValueError(f"{declaration.name}: the input '{n}' cannot name a Python parameter")
    results = [_Result(o) for o in declaration.outputs]
    matrices = sum(1 for r in results if not r.scalar)
    returns = "float" if not matrices else (
        "np.ndarray" if len(declaration.outputs) == 1 else "Tuple[np.ndarray, ...]")
    parameters = [f"{n}: Any" for n in inputs]
    if matrices:
        parameters.append("out: Any = None")
    source = (f"def {name}({', '.join(parameters)}) -> {returns}:\n"
              f"    return _call(_declaration, _outputs, ({''.join(n + ', ' for n in inputs)}), "
              f"{'out' if matrices else 'None'})\n")
    scope: Dict[str, Any] = {"_call": _call, "_declaration": declaration, "_outputs": results, "Any": Any,
                             "Tuple": Tuple, "np": np}
    exec(source, scope)
    function = scope[name]
    function.__doc__ = _DOCS.get(declaration.name) or _generic_doc(declaration)
    function.__module__ = __name__
    return _register(declaration, function)


def _generic_doc(declaration: Declaration) -> str:
    """From the declaration's first comment, for a plug-in without a text above."""
    return (f"{declaration.summary or declaration.name}\n\n"
            f"The plug-in {declaration.name}'s bits, points as rows: its d x m\n"
            f"inputs are m x d arrays here, and its results have their points first\n"
            f"(a 1 x m result is a 1-D array of m), written into `out` where given.\n"
            f"Refused as the plug-in refuses (RefusedType, RefusedValue).")


def _register(declaration: Declaration, function: Callable[..., Any]) -> Callable[..., Any]:
    function.declaration = declaration  # type: ignore[attr-defined]
    functions_by_plugin[declaration.name] = function
    globals()[function.__name__] = function
    return function


for _declaration in _declarations.values():
    if _declaration.name != "rbfgram":  # gram's own layouts, below
        _function(_declaration)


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
    declaration = _declarations["rbfgram"]
    c = Checked(declaration, (A, B, sigma))
    m, n = columns_of(c.arrays["A"]), columns_of(c.arrays["B"])
    K = c.result(out, (m, n), "out", layouts="CF")
    a = c.data("A")
    b = a if B is A else c.data("B")
    if a.ctypes.data == b.ctypes.data and a.shape == b.shape:  # rbfgram(A, A, s)
        first, second = a, a
    elif K.flags.f_contiguous:
        first, second = a, b
    else:
        first, second = b, a
    _kernel.call("rbfgram", [first, second, c.scalars["sigma"]], 0, 0, [_flat(K)])
    return K


_register(_declarations["rbfgram"], gram)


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


def _flat(a: np.ndarray) -> np.ndarray:
    """A contiguous result as the 1-D C-contiguous array of its memory."""
    if a.ndim == 1:
        return a
    return a.reshape(-1, order="F" if a.flags.f_contiguous and not a.flags.c_contiguous else "C")


__all__ = sorted(f.__name__ for f in functions_by_plugin.values()) + [
    "info", "RefusedType", "RefusedValue", "functions_by_plugin"]
