#!/usr/bin/python3
"""Checks the guides' claims: runs each claim's experiment through the tools (clarvel-cli,
tamsel-cli, --format json, with --compare where the claim compares), once per experiment,
and fails when a claim does not hold at its 95 % interval. Prints each claim with the
intervals that decide it, then "N passed, N failed".

--report EXPERIMENT=FILE reads that experiment's report from a file instead of running it.
Exits 77 (skipped) when a tool has no --compare, whose reports carry the intervals.
"""

import argparse
import json
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from claims import (PROGRAMS, ClaimError, command, evaluate, experiment_of,  # noqa: E402
                    load)


def run_experiment(tool, arguments):
    done = subprocess.run([tool, *arguments], capture_output=True, text=True, timeout=600)
    if done.returncode != 0:
        raise ClaimError(f"{os.path.basename(tool)} {' '.join(arguments)} failed "
                         f"({done.returncode}): {done.stderr.strip()}")
    try:
        return json.loads(done.stdout)
    except ValueError as error:
        raise ClaimError(f"{os.path.basename(tool)} wrote no JSON: {error}") from error


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--facts", required=True, help="the models' facts (model_facts)")
    parser.add_argument("--claims", required=True, help="claims.json")
    parser.add_argument("--clarvel-cli")
    parser.add_argument("--tamsel-cli")
    parser.add_argument("--report", action="append", default=[], metavar="EXPERIMENT=FILE")
    args = parser.parse_args()

    try:
        facts = load(args.facts)
        claims_file = load(args.claims)
        reports = {name: load(file) for name, _, file in
                   (item.partition("=") for item in args.report)}
    except ClaimError as error:
        print(f"check_claims: {error}", file=sys.stderr)
        return 2
    tools = {"clarvel": args.clarvel_cli, "tamsel2": args.tamsel_cli}

    needed = {experiment_of(claims_file, claim)["model"] for claim in claims_file["claims"]
              if claim["experiment"] not in reports}
    for model in sorted(needed):
        tool = tools[model]
        if not tool:
            print(f"check_claims: --{PROGRAMS[model]} is needed for the {model} claims",
                  file=sys.stderr)
            return 2
        said = subprocess.run([tool, "--help"], capture_output=True, text=True).stdout
        if "--compare" not in said:
            print(f"skipped: {PROGRAMS[model]} has no --compare yet, and its reports carry no "
                  "95 % intervals to check the claims against", flush=True)
            return 77

    passed = failed = 0
    for claim in claims_file["claims"]:
        try:
            experiment = experiment_of(claims_file, claim)
            name = claim["experiment"]
            if name not in reports:
                arguments = command(experiment, facts)
                print(f"{name}: {PROGRAMS[experiment['model']]} {' '.join(arguments)}",
                      flush=True)
                reports[name] = run_experiment(tools[experiment["model"]], arguments)
            holds, why = evaluate(claim, reports[name], facts)
        except ClaimError as error:
            holds, why = False, str(error)
        if holds:
            passed += 1
            print(f"holds: {claim['id']}: {why}", flush=True)
        else:
            failed += 1
            print(f"FAIL: {claim['id']}: \"{claim['text']}\": {why}", flush=True)
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
