#!/usr/bin/python3
"""Times the browser edition's pages and jobs in headless Chromium (what `./dev web --bench`
runs).

Page loads: each program page opened on a first visit (a fresh profile) from a plain static
server, with Chromium's network throttling at 10 Mbit/s: the bytes it transferred and the time
from the start of the navigation to its first chart (the window shown with its charts drawn).
Given Lighthouse (--lighthouse, 12.2.3 from npm, run on the system Chromium), its mobile
performance score of each program page and of the experiment page, the median of
--lighthouse-runs runs, with the metrics and the SEO score of that run and Lighthouse's
benchmark index of the machine: Lighthouse slows the
page's work down four times to stand for a phone, taking the machine as otherwise idle; on a
busy machine (a lower index) the same page scores lower.

Jobs: the jobs are those of the native benchmarks (`./dev bench`: BM_ClarvelJob<FastReordering>
and BM_TamselJob): a pyramid at "5%" with chance of leaving 0.15, and Tamsel2 at 10% with
the bell distribution and 1000 runs, both seeded 2024. The self-test page runs a few jobs
first, then rounds of repeated jobs timed with performance.now(). Printed per job: the
median and the fastest round by the page's clock, and the CPU time of the page's processes
over all the jobs. Given the native benchmark program, it runs the same two jobs natively
as many times and prints the ratios. Where other work shares the cores, the fastest round
against the fastest native repetition is the other comparison; CPU time also counts the
page process's helper threads (the engine's compiler), so it bounds the browser's cost
from above.

Then the experiment page's Clarvel batch, 4 combinations x 500 jobs on N workers, from Run
(once the page's workers have their module in, as a user who reads the form first finds them)
to the tools' files offered, against `clarvel-cli --threads N` on the same settings when given
the tool; N is --workers, the machine's cores unless told.
"""

import argparse
import json
import os
import resource
import signal
import subprocess
import sys
import tempfile
import time
import urllib.parse

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from headless_chromium import CHROMIUM, BrowserError, Chromium, SiteServer  # noqa: E402

# The experiment page against clarvel-cli: 4 combinations x 500 jobs, whole, on every core.
EXPERIMENT_OPTIONS = {"shape": "pyramid,rectangle", "bias": "1%,5%", "turnover": "0.15",
                      "jobs": "500", "seed": "2024"}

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


PROGRAMS = ["clarvel", "tamsel2", "tamsel1"]
LINK_BYTES_PER_SECOND = 10_000_000 / 8  # 10 Mbit/s


def page_loads(site_folder):
    """Per program page: bytes transferred and milliseconds to the first chart at 10 Mbit/s."""
    figures = {}
    for program in PROGRAMS:
        with Chromium() as browser, SiteServer(site_folder, cache_control=None) as site:
            for domain in ("Page", "Network"):
                browser.send(f"{domain}.enable")
            browser.send("Network.emulateNetworkConditions", {
                "offline": False, "latency": 0, "downloadThroughput": LINK_BYTES_PER_SECOND,
                "uploadThroughput": LINK_BYTES_PER_SECOND})
            browser.send("Page.navigate", {"url": f"{site.origin}/{program}.html"})
            first_chart = browser.evaluate(
                """new Promise((resolve) => {
                     (function wait() {
                       if (window.programPage && window.programPage.ready) {
                         window.programPage.ready.then(() => resolve(performance.now()));
                       } else setTimeout(wait, 5);
                     })(); })""", timeout=600)
            transferred = sum(e["params"]["encodedDataLength"] for e in browser.events
                              if e["method"] == "Network.loadingFinished")
            figures[program] = (first_chart, transferred)
    return figures


LIGHTHOUSE_METRICS = [
    ("first-contentful-paint", "FCP"), ("largest-contentful-paint", "LCP"),
    ("total-blocking-time", "TBT"), ("cumulative-layout-shift", "CLS"),
    ("speed-index", "SI"),
]


# The pages Lighthouse scores: the program pages and the experiment page.
LIGHTHOUSE_PAGES = [*PROGRAMS, "experiment"]


def lighthouse_figures(site_folder, lighthouse, runs):
    """Per page: the median run's performance score with its metrics, and its SEO score."""
    figures = {}
    environment = {**os.environ, "CHROME_PATH": CHROMIUM}
    with SiteServer(site_folder, cache_control=None) as site, \
            tempfile.TemporaryDirectory(prefix="ct-lighthouse-") as folder:
        for page in LIGHTHOUSE_PAGES:
            reports = []
            for run in range(runs):
                out = os.path.join(folder, f"{page}-{run}.json")
                done = subprocess.run(
                    [lighthouse, f"{site.origin}/{page}.html", "--only-categories=performance,seo",
                     "--output=json", f"--output-path={out}", "--quiet",
                     "--chrome-flags=--headless=new --no-sandbox"],
                    env=environment, capture_output=True, text=True, timeout=600)
                if done.returncode != 0:
                    raise BrowserError(f"lighthouse failed ({done.returncode}): {done.stderr}")
                with open(out, encoding="utf-8") as report_file:
                    report = json.load(report_file)
                reports.append(report)
            reports.sort(key=lambda r: r["categories"]["performance"]["score"])
            median = reports[len(reports) // 2]
            figures[page] = {
                "score": round(median["categories"]["performance"]["score"] * 100),
                "scores": [round(r["categories"]["performance"]["score"] * 100) for r in reports],
                "seo": round(median["categories"]["seo"]["score"] * 100),
                "metrics": {label: median["audits"][audit]["displayValue"]
                            for audit, label in LIGHTHOUSE_METRICS},
                "version": median["lighthouseVersion"],
                "benchmarkIndex": median["environment"]["benchmarkIndex"],
            }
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


def print_jobs(figures, native, rounds):
    print(figures["userAgent"])
    for name, (label, benchmark) in MODELS.items():
        f = figures[name]
        print(f"{label}, {f['jobsRun']} jobs in the browser:")
        print(f"  browser: {f['msPerJob'] * 1000:.0f} us per job (median round of "
              f"{f['jobs']}), {f['fastestMsPerJob'] * 1000:.0f} us (fastest round), "
              f"{f['cpuMsPerJob'] * 1000:.0f} us CPU")
        if benchmark in native:
            fastest, cpu = native[benchmark]
            print(f"  native {benchmark}: {fastest:.0f} us (fastest of {rounds}), "
                  f"{cpu:.0f} us CPU (median)")
            print(f"  browser / native: {f['fastestMsPerJob'] * 1000 / fastest:.2f} fastest "
                  f"to fastest, {f['cpuMsPerJob'] * 1000 / cpu:.2f} by CPU time")


def experiment_figures(site_folder, clarvel_cli, repetitions, workers):
    """Seconds of the whole experiment, from Run to the tools' files offered, in the page
    (on `workers` workers, the machine's cores unless given) and by `clarvel-cli --threads N`
    (N as many): the fastest of `repetitions` by the clock, the two taking turns so that other work on the machine weighs on both alike,
    and the least CPU time (the page's process, its workers' threads included, against the
    tool's), which other work on the machine does not inflate."""
    cores = workers or os.cpu_count() or 1
    address = urllib.parse.urlencode({"model": "clarvel", **EXPERIMENT_OPTIONS,
                                      "workers": str(cores)}, safe=",")
    command = [clarvel_cli, *(f"--{k}={v}" for k, v in EXPERIMENT_OPTIONS.items()),
               f"--threads={cores}", "--format=csv"] if clarvel_cli else None
    page, page_cpu, native, native_cpu = [], [], [], []
    with Chromium() as browser, SiteServer(site_folder) as site:
        browser.send("Page.enable")
        for _ in range(repetitions):
            browser.open(f"{site.origin}/experiment.html?{address}")
            browser.evaluate("experimentPage.ready")
            browser.evaluate("experimentPage.workersWarm()")
            before = browser.renderer_cpu_seconds()
            browser.evaluate("document.getElementById('run').click()")
            browser.evaluate("experimentPage.whenEnded()", timeout=1800)
            after = browser.renderer_cpu_seconds()
            page_cpu.append(max(after[pid] - before.get(pid, 0.0) for pid in after))
            facts = browser.evaluate("experimentPage.facts()")
            status = browser.evaluate("document.getElementById('experiment-status').textContent")
            if "done" not in status:
                raise BrowserError(f"the experiment did not end whole: {status}")
            page.append(facts["seconds"])
            if command:
                used = resource.getrusage(resource.RUSAGE_CHILDREN)
                began = time.monotonic()
                subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
                native.append(time.monotonic() - began)
                now = resource.getrusage(resource.RUSAGE_CHILDREN)
                native_cpu.append(now.ru_utime + now.ru_stime - used.ru_utime - used.ru_stime)
        workers = facts["workers"]
    return {"page": min(page), "page_cpu": min(page_cpu), "workers": workers,
            "native": min(native) if native else None,
            "native_cpu": min(native_cpu) if native_cpu else None,
            "cores": cores, "command": " ".join(command[1:]) if command else None}


def print_experiment(figures, repetitions):
    jobs = 4 * int(EXPERIMENT_OPTIONS["jobs"])
    print(f"Clarvel experiment, 4 combinations x {EXPERIMENT_OPTIONS['jobs']} jobs "
          f"({jobs} jobs), fastest of {repetitions}:")
    print(f"  experiment.html, {figures['workers']} workers: {figures['page']:.2f} s, "
          f"{figures['page_cpu']:.2f} s CPU")
    if figures["native"] is not None:
        print(f"  clarvel-cli {figures['command']}: {figures['native']:.2f} s, "
              f"{figures['native_cpu']:.2f} s CPU")
        print(f"  page / clarvel-cli: {figures['page'] / figures['native']:.2f} by the clock, "
              f"{figures['page_cpu'] / figures['native_cpu']:.2f} by CPU time")
    else:
        print("  (no clarvel-cli given: `./dev build release` builds it)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True, help="the built edition (build/web)")
    parser.add_argument("--native-bench", help="ct_bench, to time the same jobs natively")
    parser.add_argument("--lighthouse", help="Lighthouse's command, to score the pages")
    parser.add_argument("--lighthouse-runs", type=int, default=3)
    parser.add_argument("--only", choices=["loads", "lighthouse", "jobs", "experiment"],
                        help="one part of the bench")
    parser.add_argument("--jobs", type=int, default=50, help="jobs per timed round")
    parser.add_argument("--rounds", type=int, default=20)
    parser.add_argument("--clarvel-cli", help="to time the experiment page's batch natively")
    parser.add_argument("--experiment-repetitions", type=int, default=5)
    parser.add_argument("--workers", type=int,
                        help="the experiment page's workers and clarvel-cli's threads "
                             "(the machine's cores unless told)")
    args = parser.parse_args()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))
    wanted = lambda part: args.only in (None, part)  # noqa: E731
    try:
        if wanted("loads"):
            print("Program pages on a first visit at 10 Mbit/s:")
            for program, (first_chart, transferred) in page_loads(args.site).items():
                print(f"  {program}: {transferred / 1024:.0f} KB transferred, first chart after "
                      f"{first_chart / 1000:.2f} s")
        if wanted("lighthouse") and args.lighthouse:
            figures = lighthouse_figures(args.site, args.lighthouse, args.lighthouse_runs)
            version = next(iter(figures.values()))["version"]
            print(f"Lighthouse {version}, mobile, performance (median of "
                  f"{args.lighthouse_runs} runs) and SEO:")
            for page, f in figures.items():
                metrics = ", ".join(f"{label} {value}" for label, value in f["metrics"].items())
                print(f"  {page}: performance {f['score']} (runs {f['scores']}), SEO {f['seo']}; "
                      f"{metrics}; machine's benchmark index {f['benchmarkIndex']:.0f}")
        if wanted("jobs"):
            figures = browser_figures(args.site, args.jobs, args.rounds)
            native = native_figures(args.native_bench, args.rounds) if args.native_bench else {}
            print_jobs(figures, native, args.rounds)
        if wanted("experiment"):
            experiment = experiment_figures(args.site, args.clarvel_cli,
                                            args.experiment_repetitions, args.workers)
            print_experiment(experiment, args.experiment_repetitions)
    except BrowserError as error:
        sys.exit(f"browser_bench: {error}")
    except subprocess.TimeoutExpired as error:
        sys.exit(f"browser_bench: {error}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
