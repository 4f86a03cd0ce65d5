#!/usr/bin/python3
"""Every lane path against the plain loop, in one table (make bench), or
against an earlier commit's (make bench-compare BASE=<commit>).

Runs the rbf_paths_bench binaries under ROOT/<exp>/<lanes>/ (built by the
Makefile: <exp> platform and correctly_rounded, <lanes> native and
portable) once per path this CPU runs, the features of the faster ones
withheld through glibc's tunables, the runs of every path (and of the base
build) interleaved round by round. Each run times the kernel's call and the
plain loop in turn in one process; a row's ratio is the median over the
rounds of kernel time / plain loop time. Exits 1 when any run reports a
result whose bits differ from the plain loop's.
"""
import argparse
import os
import statistics
import subprocess
import sys

# The features withheld to reach each path; GLIBC_TUNABLES is what glibc's
# loader reads and the CPU check asks (kernel/rbf_cpu_features.cpp).
WITHHELD = [
    ("native", None),
    ("AVX-512 withheld", "glibc.cpu.hwcaps=-AVX512F"),
    ("AVX2, FMA, AVX-512 withheld", "glibc.cpu.hwcaps=-AVX2,-FMA,-AVX512F"),
]
EXPS = ["platform", "correctly_rounded"]


class Config:
    def __init__(self, side, exp, label, binary, tunables):
        self.side, self.exp, self.label = side, exp, label
        self.binary, self.tunables = binary, tunables
        self.ratios = {}  # workload -> [ratio per round]
        self.paths = {}  # workload -> path name
        self.failures = []

    def run(self, calls):
        env = dict(os.environ)
        if self.tunables:
            env["GLIBC_TUNABLES"] = self.tunables
        else:
            env.pop("GLIBC_TUNABLES", None)
        done = subprocess.run([self.binary, "--calls", str(calls)], env=env,
                              capture_output=True, text=True)
        for line in done.stdout.splitlines():
            if line.startswith("#") or not line.strip():
                continue
            name, path, ours, plain, bits = line.split("\t")
            self.paths[name] = path
            self.ratios.setdefault(name, []).append(float(ours) / float(plain))
            if bits != "same":
                self.failures.append(f"{name} ({path}): bits {bits}")
        if done.returncode != 0:
            self.failures.append(f"exit {done.returncode}: {done.stderr.strip()}")

    def ratio(self, name):
        r = self.ratios.get(name)
        return statistics.median(r) if r else None


def configs_of(root, side):
    found = []
    for exp in EXPS:
        native = os.path.join(root, exp, "native", "rbf_paths_bench")
        portable = os.path.join(root, exp, "portable", "rbf_paths_bench")
        if os.access(native, os.X_OK):
            for label, tunables in WITHHELD:
                found.append(Config(side, exp, label, native, tunables))
        if os.access(portable, os.X_OK):
            found.append(Config(side, exp, "portable build", portable, None))
    return found


def drop_repeats(configs):
    """After one round: of the working tree's runs of one binary that took
    the same paths on every workload (AVX-512 withheld where no call takes
    it), keep the first; the base keeps the runs the working tree keeps, as
    an older kernel may not name its paths."""
    kept, seen = [], set()
    for c in configs:
        if c.side != "now":
            continue
        key = (c.binary, tuple(sorted(c.paths.items())))
        if key in seen:
            continue
        seen.add(key)
        kept.append(c)
    labels = {(c.exp, c.label) for c in kept}
    return kept + [c for c in configs if c.side == "then" and (c.exp, c.label) in labels]


def fmt(x):
    return "-" if x is None else f"{x:.2f}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("root", help="the working tree's bench builds")
    parser.add_argument("--base", help="the base commit's bench builds (make bench-compare)")
    parser.add_argument("--base-name", default="base", help="what to call the base in the table")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--calls", type=int, default=5, help="calls of each side per run")
    args = parser.parse_args()
    if not 1 <= args.rounds <= 50:
        parser.error(f"--rounds must be 1 to 50, not {args.rounds}")
    if not 1 <= args.calls <= 99:
        parser.error(f"--calls must be 1 to 99, not {args.calls}")

    configs = configs_of(args.root, "now")
    if args.base:
        base = configs_of(args.base, "then")
        if not base:
            sys.exit(f"paths_table: no rbf_paths_bench under {args.base!r}")
        configs += base
    if not configs:
        sys.exit(f"paths_table: no rbf_paths_bench under {args.root!r}")

    for round_ in range(args.rounds):
        # Each round in a different order, so that no run always follows the same one.
        shift = round_ % len(configs)
        for c in configs[shift:] + configs[:shift]:
            c.run(args.calls)
        if round_ == 0:
            configs = drop_repeats(configs)
        print(f"paths_table: round {round_ + 1} of {args.rounds} done", file=sys.stderr)

    workloads = []
    for c in configs:
        for name in c.ratios:
            if name not in workloads:
                workloads.append(name)

    print(f"\nKernel call / plain loop (same order, one rounded operation at a time), "
          f"median of {args.rounds} interleaved runs of {args.calls} calls each; "
          f"below 1 the kernel is faster.")
    for exp in EXPS:
        now = [c for c in configs if c.exp == exp and c.side == "now"]
        if not now:
            continue
        print(f"\n### exp: {exp}\n")
        if not args.base:
            heads = [f"{c.label}" for c in now]
            print("| workload | " + " | ".join(heads) + " |")
            print("|---|" + "---|" * len(now))
            for name in workloads:
                cells = [f"{c.paths.get(name, '?')} {fmt(c.ratio(name))}" for c in now]
                print(f"| {name} | " + " | ".join(cells) + " |")
            continue
        then = {(c.label): c for c in configs if c.exp == exp and c.side == "then"}
        print(f"| workload | run as | path | {args.base_name} | now | now / {args.base_name} |")
        print("|---|---|---|---|---|---|")
        for name in workloads:
            for c in now:
                t = then.get(c.label)
                r_now = c.ratio(name)
                r_then = t.ratio(name) if t else None
                q = r_now / r_then if (r_now is not None and r_then) else None
                path = c.paths.get(name, "?")
                then_path = t.paths.get(name, path) if t else path
                if then_path != path and not then_path.startswith("("):
                    path = f"{then_path} then, {path} now"
                print(f"| {name} | {c.label} | {path} | {fmt(r_then)} | {fmt(r_now)} | {fmt(q)} |")

    failures = [(c, f) for c in configs for f in c.failures]
    if failures:
        print("\nFAILED: results that differ from the plain loop in bits:", file=sys.stderr)
        for c, f in failures:
            print(f"  {c.side} {c.exp} {c.label}: {f}", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
