#!/usr/bin/env python3
"""Writes the seed corpus in fuzz/corpus/<plug-in>/ in the byte layout that
fuzz_gateway.cpp decodes: one arity byte (below 224: the right arity), then
per argument a class byte (below 224: double; 224 + i: the i-th other class),
a flags byte (0x0f complex, 0xf0 sparse), a rows and a columns byte (below
224: that value mod 10; 240 + i: the i-th huge extent) and one tag per
element (below 160: (tag - 80) / 8; 192 to 223: (2 tag - 415) / 14, values
whose squares and products round). FuzzedDataProvider takes integers from
the end of the input, so the bytes are written last first."""
import os

OTHER_CLASSES = ["single", "int8", "uint8", "int16", "uint16", "int32", "uint32",
                 "int64", "uint64", "logical", "char", "cell", "struct", "function_handle"]
HUGE = {2**31 - 1: 240, 2**31: 241, 2**32: 244, 2**40: 245, 65536: 246, 32768: 247}


def extent(n):
    return HUGE[n] if n in HUGE else n


def arg(rows, cols, values=(), cls="double", flags=0, fourteenths=None):
    kind = 0 if cls == "double" else 224 + OTHER_CLASSES.index(cls)
    out = [kind, flags, extent(rows), extent(cols)]
    count = rows * cols if rows * cols <= 2**17 else 0
    if fourteenths is not None:
        # Odd k from -31 to 31, each the value k / 14.
        out += [(k + 415) // 2 for k in fourteenths]
        return out
    vals = list(values) + [0.0] * (count - len(values))
    out += [int(80 + 8 * v) for v in vals[:count]]
    return out


def call(*args, arity=0, then=(), interrupt=None):
    """then: bytes the target takes right after the arguments (rbfgram:
    whether B is A itself). interrupt=k: the last byte arms the test host's
    stand-in Ctrl-C, pending from the gateway's (k+1)-th question on."""
    last = [] if interrupt is None else [224 + interrupt]
    return bytes(reversed([arity] + [b for a in args for b in a] + list(then) + last))


x2, y2, s1 = arg(2, 1, [0, 0]), arg(2, 1, [3, 4]), arg(1, 1, [5])
# Values whose squares and products round: a kernel built with fused
# multiply-adds gives other bits here.
x3 = arg(3, 1, fourteenths=[-9, 5, 13])
w3r, c33r = arg(1, 3, fourteenths=[11, -7, 3]), arg(3, 3, fourteenths=[1, -3, 5, -17, 9, 21, 7, -25, 15])
w3, c23, n3 = arg(1, 3, [1, -2, 0.5]), arg(2, 3, [0, 1, -1, 2, 0.5, 0.25]), arg(1, 1, [3])
SEEDS = {
    "rbfpair": {
        "worked_example": call(x2, y2, s1),
        "short_y": call(arg(3, 1, [1, 2, 3]), arg(1, 2, [1, 2]), s1),
        "hollow_rows": call(arg(2**31, 1), arg(2**31, 1), s1),
        "huge_y": call(x2, arg(1, 2**40), s1),
        "char_sigma": call(x2, y2, arg(1, 1, [1], cls="char")),
        "no_output": call(x2, y2, s1, arity=224 + 3),
        "rounding_values": call(x3, arg(3, 1, fourteenths=[3, -11, 1]), s1),
    },
    "rbfeval": {
        "three_terms": call(w3, c23, x2, n3, arg(1, 1, [0.75])),
        "count_beyond_columns": call(w3, c23, x2, arg(1, 1, [9]), s1),
        "hollow_columns": call(w3, arg(0, 2**31), x2, n3, s1),
        "int32_weights": call(arg(1, 3, [1, 2, 3], cls="int32"), c23, x2, n3, s1),
        "complex_x": call(w3, c23, arg(2, 1, [1, 2], flags=0x0f), n3, s1),
        "four_inputs": call(w3, c23, x2, n3, arity=224 + 4),
        "rounding_values": call(w3r, c33r, x3, n3, s1),
        "interrupted": call(w3, c23, x2, n3, arg(1, 1, [0.75]), interrupt=0),
    },
    "rbfevalpoints": {
        "three_points": call(w3, c23, arg(2, 3, [0.5, -1, 0, 0, 2, 0.25]), n3, arg(1, 1, [0.75])),
        "no_points": call(w3, c23, arg(2, 0), n3, s1),
        "transposed_x": call(w3, c23, arg(3, 2, [1, 2, 3, 4, 5, 6]), n3, s1),
        "hollow_rows_no_terms": call(w3, arg(2**31 - 1, 0), arg(2**31 - 1, 2), n3, s1),
        "x_columns_2_to_31": call(w3, c23, arg(2, 2**31), n3, s1),
        "count_beyond_columns": call(w3, c23, arg(2, 2, [1, 0, 0, 1]), arg(1, 1, [9]), s1),
        "interrupted": call(w3, c23, arg(2, 2, [1, 0, 0, 1]), n3, s1, interrupt=0),
    },
    "rbfgram": {
        "kernel_vector": call(c23, arg(2, 1, [0.5, -1]), arg(1, 1, [0.75]), then=[0]),
        "gram_of_a": call(c23, arg(0, 0), s1, then=[1]),
        "cross_matrix": call(c23, arg(2, 2, [0, 1, 2, 0.25]), s1, then=[0]),
        "transposed_b": call(c23, arg(3, 2, [1, 2, 3, 4, 5, 6]), s1, then=[0]),
        "b_columns_2_to_31": call(c23, arg(2, 2**31), s1, then=[0]),
        "no_rows": call(arg(0, 3), arg(0, 2), s1, then=[0]),
        "empty_sigma": call(c23, c23, arg(0, 0), then=[0]),
        "rounding_values": call(c33r, x3, s1, then=[1]),
    },
    "rbfmagnitude": {
        "three_terms": call(w3, c23, n3, arg(1, 1, [1.5])),
        "count_beyond_columns": call(w3, c23, arg(1, 1, [4]), s1),
        "empty_sigma": call(w3, c23, n3, arg(0, 0)),
        "elements_2_to_31": call(w3, arg(65536, 32768), n3, s1),
        "logical_count": call(w3, c23, arg(1, 1, [1], cls="logical"), s1),
        "sparse_count": call(w3, c23, arg(1, 1, [2], flags=0xf0), s1),
        "rounding_values": call(w3r, c33r, n3, s1),
        "interrupted": call(w3r, c33r, n3, s1, interrupt=0),
        "interrupted_refusal": call(w3, c23, arg(1, 1, [4]), s1, interrupt=0),
    },
}

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "..", "build-settings.txt")) as settings:
    plugins = [line.split(":", 1)[1].strip() for line in settings if line.startswith("plugin:")]
if sorted(plugins) != sorted(SEEDS):
    raise SystemExit("make_seeds.py: seeds for %s, but build-settings.txt lists %s"
                     % (sorted(SEEDS), sorted(plugins)))

root = os.path.join(here, "corpus")
for plugin, seeds in SEEDS.items():
    os.makedirs(os.path.join(root, plugin), exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(root, plugin, name), "wb") as f:
            f.write(data)
