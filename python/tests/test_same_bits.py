"""Every function against its plug-in in Octave, bit for bit, on one table
of calls made from the declarations: every plug-in, the dimensions 0, 1, 2,
3, 8 and 33, counts of points and centers that run every lane path's
blocks and tails, special values (NaN, +-Inf, -0, subnormals, huge), counts
beyond the centers and of no terms; refusals compared by identifier."""
import numpy as np
import pytest

import rbfkernels
from conftest import run_in_octave, source_declarations

DIMENSIONS = [0, 1, 2, 3, 8, 33]
SIZES = [0, 1, 2, 3, 5, 8, 9, 16, 17, 33, 63, 64, 65, 130, 257]
SPECIALS = [np.nan, np.inf, -np.inf, -0.0, 0.0, 5e-324, 2.2e-308, 1e-310, 1e300, -1e300, 1e154]


def roles(declaration):
    """Which inputs are matrices of points, single points, weights, counts."""
    point_matrices, single_points, weights, columns_of_count = set(), set(), set(), {}
    for check in declaration.checks:
        step, a = check[0], check[1]
        if step in ("rows", "columns", "elements", "same_rows"):
            point_matrices.add(a)
        elif step in ("holds_rows", "holds_rows_with_terms") and a not in point_matrices:
            single_points.add(a)
        elif step in ("terms_capped", "terms_at_most"):
            columns_of_count[a] = check[2]
        elif step == "holds_terms":
            weights.add(a)
    return point_matrices - single_points, single_points, weights, columns_of_count


def python_shape(declaration, output, extents):
    """A result's shape here: the extents that count points first, then the
    coordinates (rows_of), `one` dropped: G is m x d, K m x n, f (m,)."""
    _, rows, columns, _ = output
    counted = [extents[e] for e in (rows, columns) if e.startswith("columns_of")]
    coordinates = [extents[e] for e in (rows, columns) if e.startswith("rows_of")]
    return tuple(counted + coordinates)


def random_call(declaration, d, rng, specials):
    points, singles, weights, count_of = roles(declaration)
    shapes, args = {}, []
    for name in (n for n, _ in declaration.inputs):
        if name in points:
            shapes[name] = (int(rng.choice(SIZES)), d)
    for check in declaration.checks:  # points that go in pairs: as many
        if check[0] == "same_columns":
            shapes[check[1]] = shapes[check[2]]
    for name, kind in declaration.inputs:
        if name in points:
            a = rng.standard_normal(shapes[name])
        elif name in singles:
            a = rng.standard_normal(d)
        elif name in weights:
            n = max(shapes[m][0] for m in count_of.values())
            a = rng.standard_normal(n + int(rng.integers(0, 2)))
        elif kind == "count":
            n = shapes[count_of[name]][0]
            capped = any(c[0] == "terms_capped" and c[1] == name for c in declaration.checks)
            choices = [n, n, max(n - 1, 0), 0, -1, 2.9] + ([n + 3, np.nan, np.inf] if capped else [])
            a = float(rng.choice(choices))
        else:
            a = float(rng.choice([0.3, 0.75, 1.0, 2.5, 7.0]))
        if specials and kind == "array" and a.size:
            mask = rng.random(a.shape) < 0.15
            a[mask] = rng.choice(SPECIALS, size=int(mask.sum()))
        if specials and kind == "scalar" and rng.random() < 0.3:
            a = float(rng.choice([np.nan, np.inf, -0.0, 0.0, 1e-310, 1e300, -1.0]))
        args.append(a)
    return args


def table():
    rng = np.random.default_rng(20270103)
    calls = []
    for declaration in source_declarations().values():
        for d in DIMENSIONS:
            for specials in (False, True, True):
                calls.append((declaration, random_call(declaration, d, rng, specials)))
    return calls


def test_every_plugin_has_a_function():
    missing = set(source_declarations()) - set(rbfkernels.functions_by_plugin)
    assert not missing, f"no Python function for the declared plug-ins {sorted(missing)}"


def test_same_bits_as_the_plugins():
    calls = table()
    # rbfgram(A, A, s) too: the symmetric form.
    for declaration, args in list(calls):
        if declaration.name == "rbfgram":
            calls.append((declaration, [args[0], args[0], args[2]]))
    octave = run_in_octave([(dcl.name, len(dcl.outputs), args) for dcl, args in calls])
    compared, numbers, values = set(), {}, {}
    for (declaration, args), outcome in zip(calls, octave):
        function = rbfkernels.functions_by_plugin[declaration.name]
        where = f"{declaration.name} with inputs of shapes {[np.shape(a) for a in args]}"
        if outcome[0] == "error":
            with pytest.raises((TypeError, ValueError)) as refused:
                function(*args)
            assert refused.value.identifier == outcome[1], where
            continue
        results = function(*args)
        results = results if isinstance(results, tuple) else (results,)
        for output, ours, theirs in zip(declaration.outputs, results, outcome[1]):
            # Octave's rows x columns, as the function lays it out here.
            _, rows, _, _ = output
            expected = theirs.T if rows.startswith("rows_of") else theirs
            expected = np.ascontiguousarray(expected).reshape(np.shape(ours))
            ours = np.asarray(ours, dtype=np.float64)
            # Any NaN matches any NaN: which NaN comes out of NaN operands is
            # the CPU's and the compiler's choice (doc/exact-arithmetic.md).
            differ = (ours.view(np.uint64) != expected.view(np.uint64)) & ~(np.isnan(ours) & np.isnan(expected))
            mismatched = np.flatnonzero(differ)
            numbers[declaration.name] = numbers.get(declaration.name, 0) + int(np.count_nonzero(~np.isnan(expected)))
            values[declaration.name] = values.get(declaration.name, 0) + expected.size
            assert mismatched.size == 0, (
                f"{where}: {output[0]} differs in {mismatched.size} of {ours.size} values, "
                f"first at {mismatched[0]}: {ours.flat[mismatched[0]]!r} against {expected.flat[mismatched[0]]!r}")
        compared.add(declaration.name)
    assert compared == set(source_declarations()), "a plug-in had no call that computed"
    # NaN matching NaN proves nothing: most values compared must be numbers.
    for name in compared:
        assert numbers[name] >= values[name] / 2, f"{name}: {numbers[name]} numbers of {values[name]} values"
