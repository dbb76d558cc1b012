#!/usr/bin/python3
"""Times whole jobs of both models in headless Chromium (what `./dev web --bench` runs).

The jobs are those of the native benchmarks (`./dev bench`: BM_ClarvelJob<FastReordering>
and BM_TamselJob): a pyramid at "5%" with chance of leaving 0.15, and Tamsel2 at 10% with
the bell distribution and 1000 runs, both seeded 2024. The self-test page runs a few jobs
first, then rounds of repeated jobs timed with performance.now(). Printed per job: the
median and the fastest round by the page's clock, and the CPU time of the page's processes
over all the jobs. Given the native benchmark program, it runs the same two jobs natively
as many times and prints the ratios. Where other work shares the cores, the fastest round
against the fastest native repetition is the other comparison; CPU time also counts the
page process's helper threads (the engine's compiler), so it bounds the browser's cost
from above.
"""

import argparse
import json
import os
import signal
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from headless_chromium import BrowserError, Chromium, SiteServer  # noqa: E402

MODELS = {
    "clarvel": ("Clarvel job (pyramid, 5%, leave 0.15, seed 2024)",
                "BM_ClarvelJob<FastReordering>"),
    "tamsel2": ("Tamsel2 job (10%, bell, 1000 runs, seed 2024)", "BM_TamselJob"),
}


def browser_figures(site_folder, jobs, rounds):
    figures = {}
    with Chromium() as browser, SiteServer(site_folder) as site:
        browser.send("Page.enable")
        browser.open(f"{site.origin}/selftest.html")
        browser.evaluate("selftestReady")
        for name in MODELS:
            before = browser.renderer_cpu_seconds()
            timing = browser.evaluate(f"selftest.timeModel('{name}', {jobs}, {rounds})",
                                      timeout=1800)
            after = browser.renderer_cpu_seconds()
            cpu = max(after[pid] - before.get(pid, 0.0) for pid in after)
            timing["cpuMsPerJob"] = cpu * 1000 / timing["jobsRun"]
            figures[name] = timing
        figures["userAgent"] = browser.evaluate("navigator.userAgent")
    return figures


def native_figures(bench_program, repetitions):
    """Per job in microseconds, from Google Benchmark's JSON report: the fastest repetition
    by the clock, and the median CPU time."""
    names = "|".join(benchmark for _, benchmark in MODELS.values())
    done = subprocess.run([bench_program, f"--benchmark_filter=^({names})$",
                           f"--benchmark_repetitions={repetitions}",
                           "--benchmark_min_time=0.05", "--benchmark_format=json"],
                          capture_output=True, text=True, check=True)
    runs = {}
    for run in json.loads(done.stdout)["benchmarks"]:
        if run.get("run_type") == "iteration":
            runs.setdefault(run["run_name"], []).append((run["real_time"], run["cpu_time"]))
    figures = {}
    for name, times in runs.items():
        cpu = sorted(c for _, c in times)
        figures[name] = (min(r for r, _ in times), cpu[len(cpu) // 2])
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True, help="the built edition (build/web)")
    parser.add_argument("--native-bench", help="ct_bench, to time the same jobs natively")
    parser.add_argument("--jobs", type=int, default=50, help="jobs per timed round")
    parser.add_argument("--rounds", type=int, default=20)
    args = parser.parse_args()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))
    try:
        figures = browser_figures(args.site, args.jobs, args.rounds)
    except BrowserError as error:
        sys.exit(f"browser_bench: {error}")
    native = native_figures(args.native_bench, args.rounds) if args.native_bench else {}

    print(figures["userAgent"])
    for name, (label, benchmark) in MODELS.items():
        f = figures[name]
        print(f"{label}, {f['jobsRun']} jobs in the browser:")
        print(f"  browser: {f['msPerJob'] * 1000:.0f} us per job (median round of "
              f"{f['jobs']}), {f['fastestMsPerJob'] * 1000:.0f} us (fastest round), "
              f"{f['cpuMsPerJob'] * 1000:.0f} us CPU")
        if benchmark in native:
            fastest, cpu = native[benchmark]
            print(f"  native {benchmark}: {fastest:.0f} us (fastest of {args.rounds}), "
                  f"{cpu:.0f} us CPU (median)")
            print(f"  browser / native: {f['fastestMsPerJob'] * 1000 / fastest:.2f} fastest "
                  f"to fastest, {f['cpuMsPerJob'] * 1000 / cpu:.2f} by CPU time")
    return 0


if __name__ == "__main__":
    sys.exit(main())
