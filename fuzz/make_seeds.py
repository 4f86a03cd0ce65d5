#!/usr/bin/env python3
"""Writes the seed corpus, fuzz/corpus/<plug-in>/ (or FOLDER/<plug-in>/ with
one argument), for every declaration gateways/<plug-in>.decl: its valid call
(RBF_EXAMPLE) and variations of it, each input in turn empty, of another
class, transposed, of huge extents, short or of rounding values, the wrong
arity, every result asked for, two same-rows inputs one array, and an
interrupt. The bytes are the layout fuzz_gateway.cpp decodes: one arity byte
(below 224: the right arity; else nrhs = b % 8, nlhs = (b / 8) % 4), then per
input a class byte (below 224: double; 224 + i: the i-th other class), a
flags byte (0x0f complex, 0xf0 sparse), a rows and a columns byte (below 224:
that value mod 10; 224 + i: 10 + 20 i; 240 + i: the i-th huge extent) and
one tag per element (below 160: (tag - 80) / 8; 192 to 223: (2 tag - 415) /
14, values whose squares and products round; 224 and eight bytes: any
double); then, where two inputs share their rows, which pair is one array
(0: none); a last byte arms the interrupt. FuzzedDataProvider takes integers
from the end of the input, so the bytes are written last first."""
import glob
import os
import re
import struct
import sys

OTHER_CLASSES = ["single", "int8", "uint8", "int16", "uint16", "int32", "uint32",
                 "int64", "uint64", "logical", "char", "cell", "struct", "function_handle"]
HUGE = [2**31 - 1, 2**31, 2**31 + 1, 2**32 - 1, 2**32, 2**40, 65536, 32768, 2**30, 2**31 - 2]
MATERIALIZED = 2**17
STATEMENT = re.compile(r"^RBF_(\w+)\((.*)\)$")


def read_declaration(path):
    """The plug-in's name, inputs [(name, kind)], checks [(step, args)],
    outputs [if_asked] and examples {input: (rows, columns, values)}."""
    plugin, inputs, checks, outputs, examples = None, [], [], [], {}
    with open(path) as f:
        for line in f:
            line = line.strip()
            match = STATEMENT.match(line)
            if not match:
                continue
            what, words = match.group(1), [w.strip() for w in match.group(2).split(",")]
            if what == "PLUGIN":
                plugin = words[0]
            elif what == "INPUT":
                inputs.append((words[0], words[1]))
            elif what == "CHECK":
                checks.append((words[0], words[1:]))
            elif what in ("OUTPUT", "OUTPUT_IF_ASKED"):
                outputs.append(what == "OUTPUT_IF_ASKED")
            elif what == "EXAMPLE":
                examples[words[0]] = (int(words[1]), int(words[2]), [float(v) for v in words[3:]])
    names = [name for name, _ in inputs]
    if plugin != os.path.splitext(os.path.basename(path))[0] or sorted(examples) != sorted(names):
        raise SystemExit("%s: RBF_PLUGIN must name the file and RBF_EXAMPLE give every input" % path)
    return plugin, inputs, checks, outputs, examples


def extent(n):
    if n < 10:
        return n
    if n in HUGE:
        return 240 + HUGE.index(n)
    if 10 <= n < 330 and (n - 10) % 20 == 0:
        return 224 + (n - 10) // 20
    raise SystemExit("make_seeds.py: no byte for the extent %d" % n)


def value(v):
    """The tags of one value: k/8 in [-10, 10) as one byte, else the raw double."""
    if float(v * 8).is_integer() and -80 <= v * 8 < 80:
        return [int(80 + 8 * v)]
    return [224] + list(struct.pack(">d", v))


def fourteenths(count, start):
    """Odd multiples of 1/14 from -31/14 to 31/14, whose squares and products
    round; each input from its own start, so that no two are alike."""
    odd = list(range(-31, 32, 2))
    return [[(odd[(5 * i + 7 * start + 3) % len(odd)] + 415) // 2] for i in range(count)]


def arg(rows, cols, values=(), cls="double", flags=0, tags=None):
    kind = 0 if cls == "double" else 224 + OTHER_CLASSES.index(cls)
    out = [kind, flags, extent(rows), extent(cols)]
    count = rows * cols if rows * cols <= MATERIALIZED else 0
    if tags is None:
        vals = list(values)[:count] + [0.0] * (count - len(values))
        tags = [value(v) for v in vals]
    return out + [b for t in tags[:count] for b in t]


def call(args, arity=0, alias=None, interrupt=None):
    """alias: the byte choosing which pair of same-rows inputs is one array
    (None where the declaration has no such pair). interrupt=k: the last
    byte arms the test host's stand-in Ctrl-C, pending from the gateway's
    (k+1)-th question on."""
    between = [] if alias is None else [alias]
    last = [] if interrupt is None else [224 + interrupt]
    return bytes(reversed([arity] + [b for a in args for b in a] + between + last))


def arity_byte(nrhs, nlhs):
    return 224 + 8 * nlhs + nrhs


def same_role_pairs(inputs, checks):
    """As fuzz_gateway.cpp's same_role_pairs: array inputs a step ties by rows."""
    index = {name: i for i, (name, _) in enumerate(inputs)}
    pairs = []
    for step, names in checks:
        if step not in ("same_rows", "holds_rows", "holds_rows_with_terms"):
            continue
        a, b = index[names[0]], index[names[1]]
        if a != b and inputs[a][1] == "array" and inputs[b][1] == "array":
            pair = (min(a, b), max(a, b))
            if pair not in pairs:
                pairs.append(pair)
    return pairs


def seeds(inputs, checks, outputs, examples):
    names = [name for name, _ in inputs]
    pairs = same_role_pairs(inputs, checks)
    alias = 0 if pairs else None
    example = {name: examples[name] for name in names}

    def with_args(changed, **options):
        given = dict(example)
        given.update(changed)
        args = []
        for name in names:
            a = given[name]
            args.append(a if isinstance(a, list) else arg(*a))
        options.setdefault("alias", alias)
        return call(args, **options)

    out = {"example": with_args({})}
    for name, kind in inputs:
        rows, cols, values = example[name]
        out["empty_" + name] = with_args({name: (0, 0)})
        other = "single" if kind == "array" else "char"
        out[other + "_" + name] = with_args({name: arg(rows, cols, values, cls=other)})
        if kind == "array":
            # Element (i, j) of the cols x rows transpose is (j, i) of the example.
            transposed = [values[i * rows + j] for j in range(rows) for i in range(cols)]
            out["transposed_" + name] = with_args({name: (cols, rows, transposed)})
            out["huge_rows_" + name] = with_args({name: (2**31, cols)})
            out["huge_columns_" + name] = with_args({name: (rows, 2**31)})
            out["rows_2_to_31_less_1_" + name] = with_args({name: (2**31 - 1, 0)})
            short = (rows, cols - 1) if cols > 1 else (max(rows - 1, 0), cols)
            out["short_" + name] = with_args({name: (short[0], short[1], values)})
            out["rounding_" + name] = with_args(
                {name: arg(rows, cols, tags=fourteenths(rows * cols, names.index(name)))})
        else:
            out["huge_" + name] = with_args({name: (2**31, 1)})
            out["beyond_" + name] = with_args({name: (rows, cols, [v + 6 for v in values])})
            out["logical_" + name] = with_args({name: arg(rows, cols, [1], cls="logical")})
    out["rounding_values"] = with_args(
        {name: arg(*example[name][:2], tags=fourteenths(example[name][0] * example[name][1], i))
         for i, (name, kind) in enumerate(inputs) if kind == "array"})
    out["one_input_less"] = with_args({}, arity=arity_byte(len(inputs) - 1, 1))
    out["no_output"] = with_args({}, arity=arity_byte(len(inputs), 0))
    out["all_outputs"] = with_args({}, arity=arity_byte(len(inputs), len(outputs)))
    out["one_output_more"] = with_args({}, arity=arity_byte(len(inputs), len(outputs) + 1))
    for k, (a, b) in enumerate(pairs):
        # The later input given the earlier's example, then passed as that very array.
        out["same_array_%s_%s" % (names[a], names[b])] = with_args(
            {names[b]: example[names[a]]}, alias=k + 1)
    for k in range(2):
        out["interrupted_%d" % k] = with_args({}, arity=arity_byte(len(inputs), len(outputs)),
                                              interrupt=k)
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "corpus")
    declarations = sorted(glob.glob(os.path.join(here, "..", "gateways", "*.decl")))
    if not declarations:
        raise SystemExit("make_seeds.py: no declarations in gateways/")
    for path in declarations:
        plugin, inputs, checks, outputs, examples = read_declaration(path)
        folder = os.path.join(root, plugin)
        os.makedirs(folder, exist_ok=True)
        written = seeds(inputs, checks, outputs, examples)
        for old in os.listdir(folder):
            if old not in written:
                os.remove(os.path.join(folder, old))
        for name, data in written.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
