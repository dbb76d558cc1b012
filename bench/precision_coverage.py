#!/usr/bin/python3
"""How often the 95 % interval of a run that stops at a chosen precision covers the true mean.

The true mean comes from one large run of the tool (--true-jobs jobs, seeded --true-seed),
given with its standard error sd / sqrt(n); then --seeds runs of the same options with
--precision and --statistic, seeds 1..N, each one's interval of the statistic checked against
that mean. Prints the share of runs covering it with its standard error
sqrt(c (1 - c) / N), and how many jobs the runs took.

  bench/precision_coverage.py TOOL [--seeds N] [--true-jobs N] [--true-seed S]
                              [--workers W] -- OPTIONS...

OPTIONS are the tool's settings with --precision H --statistic NAME, e.g.

  bench/precision_coverage.py build/release/cli/clarvel/clarvel-cli --seeds 4000 \\
    --true-jobs 300000 -- --shape rectangle --bias 1 --turnover 0.22 \\
    --precision 0.02 --statistic women_share:8
"""

import argparse
import concurrent.futures
import json
import math
import subprocess
import sys


def statistic_of(result, name):
    """The {"mean", "sd", "ci95"} of a statistic named as --statistic names it."""
    parts = name.split(":")
    if "levels" in result:
        level = int(parts[1])
        return next(row for row in result["levels"] if row["level"] == level)[parts[0]]
    group, period = int(parts[1]), int(parts[2])
    return next(cell for cell in result["cells"]
                if cell["group"] == group and cell["period"] == period)[parts[0]]


def run(tool, options, seed, threads):
    done = subprocess.run([tool, *options, "--seed", str(seed), "--threads", str(threads),
                           "--format", "json"], capture_output=True, text=True, check=True)
    return json.loads(done.stdout)["results"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("tool")
    parser.add_argument("--seeds", type=int, default=2000)
    parser.add_argument("--true-jobs", type=int, default=300000)
    parser.add_argument("--true-seed", type=int, default=20261218)
    parser.add_argument("--workers", type=int, default=2)
    if "--" not in sys.argv:
        parser.error("the tool's options follow --")
    split = sys.argv.index("--")
    args = parser.parse_args(sys.argv[1:split])
    options = sys.argv[split + 1:]
    statistic = options[options.index("--statistic") + 1]
    plain = list(options)  # the same settings, without the precision and the limit of jobs
    for option in ("--precision", "--statistic", "--jobs"):
        if option in plain:
            at = plain.index(option)
            plain = plain[:at] + plain[at + 2:]

    truth = run(args.tool, plain + ["--jobs", str(args.true_jobs)], args.true_seed,
                args.workers)
    means = []
    for result in truth:
        value = statistic_of(result, statistic)
        error = value["sd"] / math.sqrt(result["jobs"])
        means.append(value["mean"])
        print("true mean of %s at %s: %.6f ± %.6f (standard error, %d jobs)"
              % (statistic, json.dumps(result["settings"]), value["mean"], error,
                 result["jobs"]))

    covered = [0] * len(means)
    jobs = [[] for _ in means]
    with concurrent.futures.ThreadPoolExecutor(args.workers) as pool:
        runs = pool.map(lambda seed: run(args.tool, options, seed, 1),
                        range(1, args.seeds + 1))
        for results in runs:
            for c, result in enumerate(results):
                value = statistic_of(result, statistic)
                jobs[c].append(result["jobs"])
                if value["ci95"] is not None and abs(value["mean"] - means[c]) <= value["ci95"]:
                    covered[c] += 1
    for c, count in enumerate(covered):
        share = count / args.seeds
        error = math.sqrt(share * (1 - share) / args.seeds)
        ran = sorted(jobs[c])
        print("combination %d: %d of %d runs covered it: %.4f ± %.4f; jobs per run %d to %d, "
              "median %d" % (c + 1, count, args.seeds, share, error, ran[0], ran[-1],
                             ran[len(ran) // 2]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
