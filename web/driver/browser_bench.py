#!/usr/bin/python3
"""Times whole jobs of both models in headless Chromium (what `./dev web --bench` runs).

The jobs are those of the native benchmarks (`./dev bench`: BM_ClarvelJob<FastReordering>
and BM_TamselJob): a pyramid at "5%" with chance of leaving 0.15, and Tamsel2 at 10% with
the bell distribution and 1000 runs, both seeded 2024. The self-test page runs a few jobs
first, then rounds of repeated jobs timed with performance.now(); it prints the median and
the fastest round (the better figure where other work shares the cores).
"""

import argparse
import os
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from headless_chromium import BrowserError, Chromium, SiteServer  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True, help="the built edition (build/web)")
    parser.add_argument("--jobs", type=int, default=50, help="jobs per timed round")
    parser.add_argument("--rounds", type=int, default=20)
    args = parser.parse_args()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))
    try:
        with Chromium() as browser, SiteServer(args.site) as site:
            browser.send("Page.enable")
            browser.open(f"{site.origin}/selftest.html")
            browser.evaluate("selftestReady")
            figures = browser.evaluate(f"selftest.bench({args.jobs}, {args.rounds})",
                                       timeout=1800)
    except BrowserError as error:
        sys.exit(f"browser_bench: {error}")
    print(figures["userAgent"])
    for name, label in (("clarvel", "Clarvel job (pyramid, 5%, leave 0.15, seed 2024)"),
                        ("tamsel2", "Tamsel2 job (10%, bell, 1000 runs, seed 2024)")):
        result = figures[name]
        print(f"{label}: {result['msPerJob'] * 1000:.0f} us per job (median round), "
              f"{result['fastestMsPerJob'] * 1000:.0f} us (fastest round); "
              f"{len(result['rounds'])} rounds of {result['jobs']} jobs")
    return 0


if __name__ == "__main__":
    sys.exit(main())
