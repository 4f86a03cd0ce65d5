"""The plug-ins' declarations (gateways/<name>.decl) and the checks they state.

Each declaration lists a plug-in's inputs, the checks in the order the
plug-in makes them, and its results (the grammar: gateways/declaration.h).
The Python functions check their arguments by the same steps, in the same
order, with the same reasons and messages, adapted to points as rows: the
plug-ins' rows (coordinates) are the arrays' last extent here, called
columns in the messages, and their columns (points) the product of the
other extents, called rows.
"""
from __future__ import annotations

import dataclasses
import math
import os
import re
from typing import Any, Dict, List, Optional, Tuple

import numpy as np

SIZE_LIMIT = 2**31  # the arithmetic's 32-bit counts cover sizes below this
MAX_RESULT_BYTES = 2**63 - 1

_LINE = re.compile(r"^RBF_(\w+)\((.*)\)$")


@dataclasses.dataclass
class Declaration:
    name: str
    inputs: List[Tuple[str, str]]  # (name, kind), kind array, scalar or count
    checks: List[Tuple[str, ...]]  # (step, a[, b])
    outputs: List[Tuple[str, str, str, bool]]  # (name, rows, columns, if_asked)
    examples: Dict[str, Tuple[int, int, List[float]]]
    split: List[str]
    summary: str = ""  # the first sentence of its leading comment


    def kind(self, name: str) -> str:
        return dict(self.inputs)[name]


def parse(text: str) -> Declaration:
    d = Declaration("", [], [], [], {}, [])
    comment: List[str] = []
    for raw in text.splitlines():
        line = raw.strip()
        if line.startswith("//") and not d.name:
            comment.append(line[2:].strip())
        if not line or line.startswith("//"):
            continue
        match = _LINE.match(line)
        if not match:
            raise ValueError(f"not a declaration statement: {line!r}")
        statement, args = match.group(1), [a.strip() for a in match.group(2).split(",")]
        if statement == "PLUGIN":
            d.name = args[0]
        elif statement == "INPUT":
            d.inputs.append((args[0], args[1]))
        elif statement == "CHECK":
            d.checks.append(tuple(args))
        elif statement in ("OUTPUT", "OUTPUT_IF_ASKED"):
            d.outputs.append((args[0], args[1], args[2], statement == "OUTPUT_IF_ASKED"))
        elif statement == "EXAMPLE":
            d.examples[args[0]] = (int(args[1]), int(args[2]), [float(v) for v in args[3:]])
        elif statement == "SPLIT":
            d.split = args
    d.summary = " ".join(comment).split(". ")[0].rstrip(".") + "." if comment else ""
    return d


def folder() -> str:
    """Where this installation keeps its copies of the .decl files."""
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), "declarations")


def read_all(path: Optional[str] = None) -> Dict[str, Declaration]:
    """Every declaration in a folder (default: this installation's), by name."""
    path = path or folder()
    found = {}
    for file_name in sorted(os.listdir(path)):
        if file_name.endswith(".decl"):
            with open(os.path.join(path, file_name), encoding="utf-8") as f:
                declaration = parse(f.read())
            found[declaration.name] = declaration
    return found


class RefusedType(TypeError):
    """A refused argument of the wrong type; `reason` is the plug-ins' reason
    ('invalidType') and `identifier` the plug-in's '<plug-in>:<reason>'."""

    def __init__(self, plugin: str, reason: str, message: str):
        super().__init__(message)
        self.reason, self.identifier = reason, f"{plugin}:{reason}"


class RefusedValue(ValueError):
    """A refused argument (emptyScalar, tooShort, tooLarge, countTooLarge,
    dimensionMismatch, and for `out=` arrays invalidOutput)."""

    def __init__(self, plugin: str, reason: str, message: str):
        super().__init__(message)
        self.reason, self.identifier = reason, f"{plugin}:{reason}"


def _plural(count: int) -> str:
    return "" if count == 1 else "s"


def _class_of(a: Any) -> Tuple[str, str]:
    """What came, as the plug-ins say it: ('a complex array', 'complex128')."""
    if isinstance(a, np.ndarray):
        return ("a complex array" if a.dtype.kind == "c" else "an array"), a.dtype.name
    return "an object", type(a).__name__


def rows_of(a: np.ndarray) -> int:
    """The plug-ins' rows of an array given with points as rows: its last extent."""
    return a.shape[-1] if a.ndim >= 1 else 1


def columns_of(a: np.ndarray) -> int:
    """The plug-ins' columns: the product of the other extents (its points)."""
    return math.prod(a.shape[:-1])


class Checked:
    """A call's arguments after its declaration's checks: the arrays, the
    scalars as doubles, the count truncated, the extents, the terms."""

    def __init__(self, declaration: Declaration, args: Tuple[Any, ...]):
        plugin = declaration.name
        self.plugin = plugin
        self.given: Dict[str, Any] = {}
        self.arrays: Dict[str, np.ndarray] = {}
        self.scalars: Dict[str, float] = {}
        self.count: Dict[str, int] = {}
        for (name, kind), a in zip(declaration.inputs, args):
            self.given[name] = a
            if kind == "array":
                self.arrays[name] = _array(plugin, name, a)
            else:
                value = _scalar(plugin, name, a)
                self.scalars[name] = value
                if kind == "count":
                    self.count[name] = _count_from_scalar(value)
        self.terms = 0
        for check in declaration.checks:
            self._step(*check)

    def _step(self, step: str, a: str, b: Optional[str] = None) -> None:
        plugin = self.plugin
        if step in ("rows", "columns", "elements"):
            x = self.arrays[a]
            extent = {"rows": rows_of, "columns": columns_of,
                      "elements": lambda x: rows_of(x) * columns_of(x)}[step](x)
            # Points are rows here: the plug-ins' rows are columns.
            what = {"rows": "columns", "columns": "rows", "elements": "elements"}[step]
            if extent >= SIZE_LIMIT:
                raise RefusedValue(plugin, "tooLarge",
                                   f"Argument '{a}' has {extent} {what}; at most 2147483647 are supported.")
        elif step == "same_rows":
            wanted, held = rows_of(self.arrays[b]), rows_of(self.arrays[a])
            if held != wanted:
                raise RefusedValue(
                    plugin, "dimensionMismatch",
                    f"Argument '{a}' must have {wanted} column{_plural(wanted)}, the column count of "
                    f"'{b}'; got {held} column{_plural(held)}.")
        elif step == "same_columns":
            wanted, held = columns_of(self.arrays[b]), columns_of(self.arrays[a])
            if held != wanted:
                raise RefusedValue(
                    plugin, "dimensionMismatch",
                    f"Argument '{a}' must have {wanted} row{_plural(wanted)}, the row count of "
                    f"'{b}'; got {held} row{_plural(held)}.")
        elif step in ("holds_rows", "holds_rows_with_terms"):
            if step == "holds_rows" or self.terms >= 1:
                because = "its column count" if a == b else f"the column count of '{b}'"
                self._holds(a, rows_of(self.arrays[b]), because)
        elif step == "terms_capped":
            self.terms = min(self.count[a], columns_of(self.arrays[b]))
        elif step == "terms_at_most":
            n, columns = self.count[a], columns_of(self.arrays[b])
            if n > columns:
                raise RefusedValue(
                    plugin, "countTooLarge",
                    f"Argument '{a}' asks for {n} term{_plural(n)} but '{b}' has {columns} "
                    f"row{_plural(columns)}.")
            self.terms = n
        elif step == "holds_terms":
            if self.terms >= 1:
                self._holds(a, self.terms, "the terms in use")
        else:
            raise NotImplementedError(f"{plugin}: the step '{step}' is not known to rbfkernels")

    def _holds(self, name: str, needed: int, because: str) -> None:
        held = self.arrays[name].size
        if needed > 0 and held < needed:
            raise RefusedValue(
                self.plugin, "tooShort",
                f"Argument '{name}' must hold at least {needed} value{_plural(needed)} ({because}); "
                f"got {held}.")

    def data(self, name: str) -> np.ndarray:
        """The input as the kernel reads it: C-contiguous float64, converted
        (one copy) only where it is not already."""
        return np.ascontiguousarray(self.arrays[name])

    def result(self, out: Any, shape: Tuple[int, ...], name: str, layouts: str = "C") -> np.ndarray:
        """`out` checked as a result of this shape (or a new array): float64,
        writeable, contiguous as the kernel writes it ('C', 'F', or 'CF' for
        either), overlapping no input."""
        if len(shape) == 2 and shape[0] != 0 and shape[1] > MAX_RESULT_BYTES // 8 // shape[0]:
            raise RefusedValue(self.plugin, "tooLarge",
                               f"The result would be {shape[0]} x {shape[1]} doubles, more than the "
                               f"{MAX_RESULT_BYTES} bytes an array may take.")
        if out is None:
            return np.empty(shape, order="F" if layouts == "F" else "C")
        plugin = self.plugin
        if not isinstance(out, np.ndarray) or out.dtype != np.float64:
            kind, cls = _class_of(out)
            raise RefusedType(plugin, "invalidType",
                              f"Argument '{name}' must be a float64 array; got {kind} of class '{cls}'.")
        if out.shape != tuple(shape):
            raise RefusedValue(plugin, "dimensionMismatch",
                               f"Argument '{name}' must have the shape {tuple(shape)}; got {out.shape}.")
        contiguous = ("C" in layouts and out.flags.c_contiguous) or ("F" in layouts and out.flags.f_contiguous)
        wanted = {"C": "C-contiguous", "F": "F-contiguous"}.get(layouts, "C- or F-contiguous")
        if not contiguous:
            raise RefusedValue(plugin, "invalidOutput", f"Argument '{name}' must be {wanted}.")
        if not out.flags.writeable:
            raise RefusedValue(plugin, "invalidOutput", f"Argument '{name}' must be writeable.")
        for input_name, a in self.arrays.items():
            if np.may_share_memory(out, a):
                raise RefusedValue(plugin, "invalidOutput",
                                   f"Argument '{name}' must not overlap the input '{input_name}'.")
        return out


def _array(plugin: str, name: str, a: Any) -> np.ndarray:
    """A float64 array; a Python number or sequence of real numbers is
    converted, a NumPy array of another dtype is refused (no hidden cast)."""
    if not isinstance(a, np.ndarray):
        try:
            converted = np.asarray(a)
        except (TypeError, ValueError):
            converted = None
        if converted is not None and converted.dtype.kind in "biuf":
            return converted.astype(np.float64, copy=False)
    elif a.dtype == np.float64:
        return a
    kind, cls = _class_of(a)
    raise RefusedType(plugin, "invalidType",
                      f"Argument '{name}' must be a real, full double array; got {kind} of class '{cls}'.")


def _scalar(plugin: str, name: str, a: Any) -> float:
    """The first element of a real numeric or boolean value, as a double."""
    try:
        converted = np.asarray(a)
    except (TypeError, ValueError):
        converted = None
    if converted is None or converted.dtype.kind not in "biuf":
        kind, cls = _class_of(a)
        raise RefusedType(plugin, "invalidType",
                          f"Argument '{name}' must be a real, full numeric or logical value; got {kind} "
                          f"of class '{cls}'.")
    if converted.size == 0:
        shape = "x".join(str(e) for e in converted.shape)
        raise RefusedValue(plugin, "emptyScalar",
                           f"Argument '{name}' must not be empty; got an array of size {shape}.")
    return float(converted.flat[0])


def _count_from_scalar(v: float) -> int:
    """Truncated toward zero; NaN, infinities and values outside int32: no terms."""
    if not (-2147483649.0 < v < 2147483648.0):
        return -(2**31)
    return int(v)
