#!/usr/bin/env python3
"""Runs the Octave tests of a build under valgrind memcheck, each as ctest runs
it: the tests come from `ctest --show-only=json-v1` (command, ENVIRONMENT,
WORKING_DIRECTORY), the fixture setups they require run first without
valgrind, and valgrind goes right before octave-cli in the command, so that a
wrapper (tests/build/in_private_network.sh) still wraps it. Programs the test starts
with exec (mkoctfile, the compiler, pkg's make, a cluster server) run without
valgrind; processes Octave forks (parcellfun's workers) stay under it. Each
process writes its own XML report into OUT_DIR.
  memcheck_run.py TESTS_JSON OUT_DIR [NAME_REGEX]
MEMCHECK_JOBS (default 4) tests run at once; tests sharing a RESOURCE_LOCK
never at the same time. Exits 1 if a test fails or a setup fails."""
import json
import os
import re
import signal
import subprocess
import sys
import threading
import time
from concurrent.futures import ThreadPoolExecutor

# Seconds a test may take under valgrind before it is stopped (its own ctest
# TIMEOUT is for a run without valgrind).
TIMEOUT = int(os.environ.get("MEMCHECK_TIMEOUT", "1200"))
VALGRIND = ["valgrind", "--tool=memcheck", "--leak-check=full", "--track-origins=yes", "--xml=yes"]


def properties(test):
    return {p["name"]: p["value"] for p in test.get("properties", [])}


def octave_index(command):
    """Position of the octave-cli program in a command, or None."""
    for i, word in enumerate(command):
        if os.path.basename(word) == "octave-cli":
            return i
    return None


def environment(props):
    env = dict(os.environ)
    for entry in props.get("ENVIRONMENT", []):
        name, _, value = entry.partition("=")
        env[name] = value
    return env


def outcome(props, rc, output):
    """ctest's verdict on a finished command: 'passed', 'skipped' or 'failed'."""
    if rc == props.get("SKIP_RETURN_CODE") or any(re.search(p, output) for p in props.get("SKIP_REGULAR_EXPRESSION", [])):
        return "skipped"
    if any(re.search(p, output) for p in props.get("FAIL_REGULAR_EXPRESSION", [])):
        return "failed"
    if "PASS_REGULAR_EXPRESSION" in props:
        passed = any(re.search(p, output) for p in props["PASS_REGULAR_EXPRESSION"])
    else:
        passed = rc == 0
    if props.get("WILL_FAIL"):
        passed = not passed
    return "passed" if passed else "failed"


def run(name, command, props, log_path, timeout):
    """Runs one command as ctest would; returns (verdict, seconds)."""
    start = time.monotonic()
    with open(log_path, "w+", encoding="utf-8", errors="replace") as log:
        proc = subprocess.Popen(command, cwd=props.get("WORKING_DIRECTORY"), env=environment(props),
                                stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                start_new_session=True)
        try:
            rc = proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
            return f"failed (stopped after {timeout} s)", time.monotonic() - start
        log.seek(0)
        output = log.read()
        verdict = outcome(props, rc, output)
    if verdict == "skipped":
        lines = [line for line in output.splitlines() if line.strip()]
        verdict += f" ({lines[-1].strip()})" if lines else ""
    if verdict == "failed":
        verdict = f"failed (exit {rc})"
    return verdict, time.monotonic() - start


def main(tests_json, out_dir, name_filter=None):
    with open(tests_json, encoding="utf-8") as f:
        tests = json.load(f)["tests"]
    props = {t["name"]: properties(t) for t in tests}
    commands = {t["name"]: t.get("command") or [] for t in tests}

    chosen, status = [], 0
    for t in tests:
        name = t["name"]
        runs_octave = octave_index(commands[name]) is not None
        if not runs_octave and "octave" in props[name].get("LABELS", []):
            print(f"{name}: FAILED: labelled octave but its command runs no octave-cli to put valgrind before")
            status = 1
        elif runs_octave and (name_filter is None or re.search(name_filter, name)):
            chosen.append(name)

    # Fixture setups first, without valgrind; a test whose setup failed is not run.
    needed = {fx for name in chosen for fx in props[name].get("FIXTURES_REQUIRED", [])}
    setups = [t["name"] for t in tests if needed & set(props[t["name"]].get("FIXTURES_SETUP", []))]
    cleanups = [t["name"] for t in tests if needed & set(props[t["name"]].get("FIXTURES_CLEANUP", []))]
    failed_fixtures = set()
    for name in setups:
        verdict, seconds = run(name, commands[name], props[name], os.path.join(out_dir, f"{name}.log"), TIMEOUT)
        print(f"{name}: {verdict} (fixture setup, without valgrind, {seconds:.0f} s)", flush=True)
        if verdict != "passed":
            failed_fixtures |= set(props[name].get("FIXTURES_SETUP", []))
            status = 1

    locks = {}
    for name in chosen:
        for resource in props[name].get("RESOURCE_LOCK", []):
            locks.setdefault(resource, threading.Lock())
    results = {}

    def under_valgrind(name):
        missing = failed_fixtures & set(props[name].get("FIXTURES_REQUIRED", []))
        if missing:
            return f"not run (fixture {', '.join(sorted(missing))} failed)", 0.0
        command = commands[name]
        i = octave_index(command)
        command = command[:i] + VALGRIND + [f"--xml-file={out_dir}/{name}.%p.xml"] + command[i:]
        held = [locks[r] for r in sorted(props[name].get("RESOURCE_LOCK", []))]
        for lock in held:
            lock.acquire()
        try:
            return run(name, command, props[name], os.path.join(out_dir, f"{name}.log"), TIMEOUT)
        finally:
            for lock in reversed(held):
                lock.release()

    def report(name):
        verdict, seconds = results[name] = under_valgrind(name)
        print(f"{name}: {verdict} under valgrind ({seconds:.0f} s; log {out_dir}/{name}.log)", flush=True)

    parallel = [n for n in chosen if not props[n].get("RUN_SERIAL")]
    with ThreadPoolExecutor(max_workers=max(1, int(os.environ.get("MEMCHECK_JOBS", "4")))) as pool:
        list(pool.map(report, parallel))
    for name in chosen:
        if name not in results:
            report(name)

    for name in cleanups:
        verdict, seconds = run(name, commands[name], props[name], os.path.join(out_dir, f"{name}.log"), TIMEOUT)
        print(f"{name}: {verdict} (fixture cleanup, without valgrind, {seconds:.0f} s)", flush=True)
        if verdict != "passed":
            status = 1

    skipped = sorted(n for n in chosen if results[n][0].startswith("skipped"))
    bad = sorted(n for n in chosen if not results[n][0].startswith(("passed", "skipped")))
    print(f"memcheck: {len(chosen)} Octave tests, {len(chosen) - len(skipped) - len(bad)} passed, "
          f"{len(skipped)} skipped{' (' + ', '.join(skipped) + ')' if skipped else ''}, "
          f"{len(bad)} failed{' (' + ', '.join(bad) + ')' if bad else ''}")
    if not chosen:
        print("memcheck: no Octave test matched")
        status = 1
    return 1 if bad else status


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
