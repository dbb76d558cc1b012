#!/usr/bin/env python3
"""The tools' outputs for fixed command lines, byte for byte as they were written when each
case was added (golden/cases.txt): tables, CSV, JSON, comparisons, runs stopped at the period
limit or at a precision, a series and shards' partial results. A change of the reports'
code that changes no output on purpose leaves every case as it was.

Run as: golden_outputs_test.py TOOLS_DIR [--write]; --write keeps the outputs of today's
tools as the cases' expected bytes (only where an output is meant to change)."""

import argparse
import os
import shlex
import subprocess
import sys
import tempfile

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden")


def cases():
    with open(os.path.join(HERE, "cases.txt"), encoding="utf-8") as listing:
        for line in listing:
            if line.strip() and not line.startswith("#"):
                name, tool, *arguments = shlex.split(line)
                yield name, tool, arguments


# The JSON reports say when they were made: at this time, for every case.
PINNED_TIME = {"SOURCE_DATE_EPOCH": "1700000000"}


def run(tools, tool, arguments, folder):
    program = os.path.join(tools, "clarvel" if tool == "clarvel-cli" else "tamsel", tool)
    given = [argument.replace("{dir}", folder) for argument in arguments]
    done = subprocess.run([program, *given], capture_output=True, timeout=300,
                          env={**os.environ, **PINNED_TIME})
    files = {os.path.basename(a.split("{dir}/", 1)[1]) for a in arguments if "{dir}/" in a}
    outputs = {"out": done.stdout}
    for file in sorted(files):
        with open(os.path.join(folder, file), "rb") as made:
            outputs[file] = made.read()
    return done, outputs


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tools")
    parser.add_argument("--write", action="store_true")
    args = parser.parse_args()
    failed = 0
    for name, tool, arguments in cases():
        with tempfile.TemporaryDirectory(prefix="ct-golden-") as folder:
            done, outputs = run(args.tools, tool, arguments, folder)
        if done.returncode != 0:
            print(f"FAIL: {name}: {tool} ended with {done.returncode}: {done.stderr.decode()}")
            failed += 1
            continue
        for part, made in outputs.items():
            expected_path = os.path.join(HERE, f"{name}.{part}")
            if args.write:
                with open(expected_path, "wb") as kept:
                    kept.write(made)
                continue
            with open(expected_path, "rb") as kept:
                expected = kept.read()
            if made != expected:
                failed += 1
                lines = zip(made.splitlines(), expected.splitlines())
                first = next((i for i, (a, b) in enumerate(lines) if a != b), None)
                print(f"FAIL: {name}.{part} differs from what it was"
                      + (f", first at line {first + 1}" if first is not None else " in length"))
    print(f"golden outputs: {'written' if args.write else 'checked'}, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
