"""Refusals (a table made from the declarations' steps), the checks of
`out=`, the floating-point environment, threads, and a split over processes."""
import concurrent.futures
import re
import signal
import threading

import numpy as np
import pytest

import rbfkernels
from rbfkernels import _kernel
from conftest import run_in_octave, source_declarations

HUGE = 2**31


def example_call(declaration):
    """The declaration's valid call, points as rows: an example of r x c in
    storage order is the C-contiguous c x r array of the same values."""
    args = []
    for name, kind in declaration.inputs:
        rows, columns, values = declaration.examples[name]
        if kind == "array":
            args.append(np.array(values, dtype=np.float64).reshape(columns, rows))
        else:
            args.append(values[0])
    return args


def huge(shape):
    return np.broadcast_to(np.float64(0), shape)  # no memory behind it


def refusals(declaration):
    """(description, args, reason): one call breaking each check, the checks
    before it passing."""
    base = example_call(declaration)
    position = {name: k for k, (name, _) in enumerate(declaration.inputs)}
    cases = []

    def with_input(name, value):
        args = list(base)
        args[position[name]] = value
        return args

    for name, kind in declaration.inputs:
        if kind == "array":
            cases.append((f"{name} int32", with_input(name, base[position[name]].astype(np.int32)), "invalidType"))
            cases.append((f"{name} complex", with_input(name, base[position[name]] + 0j), "invalidType"))
        else:
            cases.append((f"{name} text", with_input(name, "1"), "invalidType"))
            cases.append((f"{name} empty", with_input(name, np.zeros((0, 3))), "emptyScalar"))
    for check in declaration.checks:
        step, a = check[0], check[1]
        b = check[2] if len(check) > 2 else None
        given = base[position[a]] if declaration.kind(a) == "array" else None
        if step == "rows":
            cases.append((f"{a} of 2^31 coordinates", with_input(a, huge((given.shape[0], HUGE))), "tooLarge"))
        elif step == "columns":
            cases.append((f"{a} of 2^31 points", with_input(a, huge((HUGE, given.shape[-1]))), "tooLarge"))
        elif step == "elements":
            cases.append((f"{a} of 2^31 elements", with_input(a, huge((HUGE // given.shape[-1] + 1, given.shape[-1]))), "tooLarge"))
        elif step == "same_rows":
            cases.append((f"{a} one coordinate more than {b}", with_input(a, np.zeros((given.shape[0], base[position[b]].shape[-1] + 1))), "dimensionMismatch"))
        elif step == "same_columns":
            cases.append((f"{a} one point more than {b}", with_input(a, np.zeros((base[position[b]].shape[0] + 1, given.shape[-1]))), "dimensionMismatch"))
        elif step in ("holds_rows", "holds_rows_with_terms"):
            d = base[position[b]].shape[-1]
            short = np.zeros((0, d)) if a == b else np.zeros(d - 1)
            cases.append((f"{a} short of {b}'s coordinates", with_input(a, short), "tooShort"))
        elif step == "terms_at_most":
            cases.append((f"{a} beyond {b}'s points", with_input(a, base[position[b]].shape[0] + 1), "countTooLarge"))
        elif step == "holds_terms":
            cases.append((f"{a} one short of the terms", with_input(a, given.ravel()[:-1]), "tooShort"))
    return cases


TABLE = [(declaration.name, *case) for declaration in source_declarations().values()
         for case in refusals(declaration)]


@pytest.mark.parametrize("plugin,description,args,reason", TABLE, ids=[f"{t[0]}: {t[1]}" for t in TABLE])
def test_refusal(plugin, description, args, reason):
    function = rbfkernels.functions_by_plugin[plugin]
    with pytest.raises(TypeError if reason == "invalidType" else ValueError) as refused:
        function(*args)
    assert (refused.value.reason, refused.value.identifier) == (reason, f"{plugin}:{reason}")


def test_refusals_say_what_the_plugins_say():
    """The same identifier and message as the plug-in, a row and a column
    swapped, for every refusal Octave can be given (not the 2^31 arrays,
    nor the dtypes, whose class names differ)."""
    cases = [(p, args, r) for p, _, args, r in TABLE if r not in ("tooLarge", "invalidType")]
    octave = run_in_octave([(p, 1, [np.asarray(a, dtype=np.float64) for a in args]) for p, args, _ in cases])
    swap = {"row": "column", "column": "row"}
    for (plugin, args, reason), outcome in zip(cases, octave):
        with pytest.raises(ValueError) as refused:
            rbfkernels.functions_by_plugin[plugin](*args)
        assert outcome[:2] == ("error", f"{plugin}:{reason}")
        theirs = outcome[2][len(f"{plugin}: "):] if outcome[2].startswith(f"{plugin}: ") else outcome[2]
        adapted = re.sub(r"\b(row|column)", lambda m: swap[m.group(1)], theirs)
        # An array's size: its extents in the order they are given here.
        adapted = re.sub(r"size ([0-9x]+)\.$", lambda m: "size " + "x".join(reversed(m.group(1).split("x"))) + ".", adapted)
        assert str(refused.value) == adapted


def test_out_is_written_in_place_and_checked():
    rng = np.random.default_rng(3)
    A, B = rng.standard_normal((40, 5)), rng.standard_normal((70, 5))
    K = np.empty((40, 70))
    assert rbfkernels.gram(A, B, 1.3, out=K) is K
    assert np.array_equal(K.view(np.uint64), rbfkernels.gram(A, B, 1.3).view(np.uint64))
    assert np.array_equal(K, [[rbfkernels.pair(a, b, 1.3) for b in B] for a in A])
    w, X = rng.standard_normal(70), rng.standard_normal((9, 5))
    G, F = np.empty((9, 5)), np.empty(9)
    results = rbfkernels.gradient(w, B, X, 70, 1.3, out=(G, F))
    assert results[0] is G and results[1] is F
    assert np.array_equal(F, rbfkernels.values(w, B, X, 70, 1.3))
    assert np.array_equal(F, [rbfkernels.value(w, B, x, 70, 1.3) for x in X])
    readonly = np.empty((40, 70))
    readonly.flags.writeable = False
    memory = np.empty(40 * 70 + 40 * 5)
    overlapping = memory[:40 * 70].reshape(40, 70)
    bad = [(np.empty((40, 70), dtype=np.float32), TypeError, "invalidType"),
           ([[0.0] * 70] * 40, TypeError, "invalidType"),
           (np.empty((70, 40)), ValueError, "dimensionMismatch"),
           (np.empty((40, 140))[:, ::2], ValueError, "invalidOutput"),
           (readonly, ValueError, "invalidOutput")]
    for out, error, reason in bad:
        with pytest.raises(error) as refused:
            rbfkernels.gram(A, B, 1.3, out=out)
        assert refused.value.reason == reason
    with pytest.raises(ValueError, match="overlap"):
        rbfkernels.gram(memory[40 * 70 - 5:40 * 70 + 40 * 5 - 5].reshape(40, 5), B, 1.3, out=overlapping)


def test_functions_take_their_declarations_inputs():
    """Each function's parameters are its declaration's inputs, in order,
    and `out` where it has a matrix result."""
    import inspect
    for name, declaration in source_declarations().items():
        parameters = list(inspect.signature(rbfkernels.functions_by_plugin[name]).parameters)
        matrices = any((rows, columns) != ("one", "one") for _, rows, columns, _ in declaration.outputs)
        assert parameters == [n for n, _ in declaration.inputs] + (["out"] if matrices else []), name


def test_the_entry_refuses_results_of_another_size():
    """_kernel.call writes no further than each result's declared extents:
    an array of another size from the Python layer is its fault, refused
    before any work."""
    X = np.zeros((5, 2))
    for size in (4, 6):
        K = np.full(size, 7.0)
        with pytest.raises(RuntimeError, match="another size"):
            _kernel.call("rbfpairs", [X, X, 1.0], 0, 0, [K])
        assert (K == 7.0).all()
    with pytest.raises(ValueError, match="no gateway"):
        _kernel.call("rbfnone", [], 0, 0, [])


def test_inputs_in_any_layout_give_the_same_bits():
    rng = np.random.default_rng(5)
    A, B = rng.standard_normal((33, 8)), rng.standard_normal((17, 8))
    K = rbfkernels.gram(A, B, 0.8)
    for a, b in [(np.asfortranarray(A), B), (A, np.asfortranarray(B)), (np.repeat(A, 2, axis=0)[::2], B[::-1][::-1]),
                 (A.tolist(), B.tolist())]:
        assert np.array_equal(rbfkernels.gram(a, b, 0.8).view(np.uint64), K.view(np.uint64))
    KF = rbfkernels.gram(A, B, 0.8, out=np.empty((33, 17), order="F"))
    assert np.array_equal(KF.view(np.uint64), K.view(np.uint64))  # no NaNs: the same bits
    S = rbfkernels.gram(A, A, 0.8)
    assert np.array_equal(np.diag(S), np.ones(33)) and np.array_equal(S, S.T)
    assert np.array_equal(S.view(np.uint64), rbfkernels.gram(A, A.copy(), 0.8).view(np.uint64))


@pytest.mark.parametrize("mode", ["flush_to_zero", "denormals_are_zero", "upward", "downward", "toward_zero"])
def test_any_floating_point_mode(mode):
    """Results of the IEEE default in any caller's mode, and the caller's
    mode back after results and after refusals."""
    changed = _kernel._fp_environment_with(mode)
    if changed is None:
        pytest.skip(f"this platform has no {mode} mode")
    rng = np.random.default_rng(11)
    A, w = rng.standard_normal((50, 3)), rng.standard_normal(50)
    # Kernel values exp(-700) .. exp(-750): subnormal ones among them, which
    # flush-to-zero loses; a subnormal sigma, which denormals-are-zero reads as 0.
    S = np.sqrt(np.linspace(700, 750, 130)).reshape(-1, 1)
    calls = [lambda: rbfkernels.gram(S, np.zeros((3, 1)), 1.0),
             lambda: rbfkernels.gram(A, A[:7], 2.0),
             lambda: np.concatenate([r.ravel() for r in rbfkernels.gradient(w, A, S[:50] * [[1, 1, 1]] / 1.5, 50, 1.0)]),
             lambda: np.float64(rbfkernels.magnitude(w, A, 50, 2.0)),
             lambda: np.float64(rbfkernels.pair([1e-310], [3e-310], 1e-310)),
             lambda: np.float64(rbfkernels.value(w, S[:50], [0.0], 50, 1.0))]
    expected = [np.asarray(c()) for c in calls]
    saved = _kernel._fp_environment()
    try:
        _kernel._set_fp_environment(changed)
        got = [np.asarray(c()) for c in calls]
        with pytest.raises(ValueError):
            rbfkernels.magnitude(w, A, 51, 2.0)
        after = _kernel._fp_environment()
    finally:
        _kernel._set_fp_environment(saved)
    assert after == changed
    for e, g in zip(expected, got):
        assert np.array_equal(np.asarray(e, dtype=np.float64).view(np.uint64), np.asarray(g, dtype=np.float64).view(np.uint64))


def test_threads_run_calls_in_parallel_with_the_same_bits():
    rng = np.random.default_rng(13)
    A, B = rng.standard_normal((300, 8)), rng.standard_normal((400, 8))
    expected = rbfkernels.gram(A, B, 1.1)
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        results = list(pool.map(lambda _: rbfkernels.gram(A, B, 1.1), range(8)))
    for K in results:
        assert np.array_equal(K.view(np.uint64), expected.view(np.uint64))


def _values_of_chunk(args):
    weights, centers, X, count, sigma = args
    return rbfkernels.values(weights, centers, X, count, sigma)


def test_values_split_over_processes_give_one_calls_bits():
    rng = np.random.default_rng(17)
    w, C, X = rng.standard_normal(200), rng.standard_normal((200, 3)), rng.standard_normal((1001, 3))
    whole = rbfkernels.values(w, C, X, 200, 0.6)
    chunks = [(w, C, X[i:i + 250], 200, 0.6) for i in range(0, len(X), 250)]
    with concurrent.futures.ProcessPoolExecutor(3) as pool:
        joined = np.concatenate(list(pool.map(_values_of_chunk, chunks)))
    assert np.array_equal(joined.view(np.uint64), whole.view(np.uint64))


def test_ctrl_c_stops_a_long_call():
    """SIGINT 0.5 s into a call of many seconds (14 s here): KeyboardInterrupt,
    the result's last rows (its last chunks) never written."""
    rng = np.random.default_rng(19)
    A = rng.standard_normal((4000, 2000))
    B = A[::-1].copy()
    out = np.full((4000, 4000), np.nan)
    timer = threading.Timer(0.5, signal.raise_signal, (signal.SIGINT,))
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            rbfkernels.gram(A, B, 1.0, out=out)
    finally:
        timer.join()
    assert np.isnan(out[-1]).all()


def test_info_says_the_build():
    facts = rbfkernels.info(8)
    assert set(facts) == {"version", "exp", "compiler", "flags", "system", "cpu", "paths", "runs", "path"}
    assert facts["exp"] in ("platform", "correctly_rounded")
    assert facts["path"] in facts["runs"].split()
