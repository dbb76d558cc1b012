#!/usr/bin/python3
"""The browser edition gives the same results as the command-line tools.

Serves the built edition on 127.0.0.1, opens it in headless Chromium and checks that:
  - the index links the three program pages, and each shows its program's window;
  - the self-test page loads the models module and every face of the shared stylesheet;
  - with the browser offline, seeded batches of both models run in WebAssembly and give,
    job for job and value for value, what `clarvel-cli`/`tamsel-cli --shard 1/1` write for
    the same seed and settings (job j of combination c seeded from (S, c, j));
  - no page asked anything of another origin, and nothing failed to load.
Run by CTest from the release tree; needs Debian's python3-websocket (/usr/bin/python3).
"""

import argparse
import json
import os
import signal
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "drivers"))
from headless_chromium import BrowserError, Chromium, SiteServer  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_checks import Failures, check_requests  # noqa: E402

# Seeds no JavaScript number holds exactly: above 2^63, and 2^53 + 1.
CLARVEL_SEED = "18446744073709551557"
TAMSEL_SEED = "9007199254740993"
JOBS = 2

CLARVEL_OPTIONS = ["--shape", "pyramid,rectangle", "--bias", "1%,5%,0,7.25",
                   "--turnover", "0.15,0.4"]
TAMSEL_OPTIONS = ["--rate", "5%,10%,20%,40%", "--dist", "bell,skew,bimodal", "--runs", "60"]

PROGRAM_PAGES = {"clarvel.html": "Clarvel", "tamsel2.html": "Tamsel2", "tamsel1.html": "Tamsel1"}


def tool_batch(tool, options, seed):
    """The partial result of the whole batch: every job's raw values."""
    command = [tool, *options, "--jobs", str(JOBS), "--seed", seed, "--shard", "1/1"]
    done = subprocess.run(command, capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        raise SystemExit(f"{' '.join(command)} failed ({done.returncode}): {done.stderr}")
    return json.loads(done.stdout)


def compare_jobs(failures, program, tool_result, page_replies):
    """Each page reply is the tool's record of the job but for its number."""
    combinations = tool_result["combinations"]
    failures.check(len(page_replies) == len(combinations),
                   f"{program}: {len(page_replies)} combinations in the page, "
                   f"{len(combinations)} from the tool")
    for c, (combination, replies) in enumerate(zip(combinations, page_replies)):
        for j, (job, text) in enumerate(zip(combination["jobs"], replies)):
            page = json.loads(text)
            where = f"{program} combination {c} {combination['settings']} job {j}"
            if "error" in page:
                failures.check(False, f"{where}: the page replied {page['error']}")
                continue
            record = {field: value for field, value in job.items() if field != "job"}
            failures.check(page.keys() == record.keys(),
                           f"{where}: fields {sorted(page)} in the page, {sorted(record)} from "
                           "the tool")
            for field in record:
                # Python reads both texts to the nearest double: equal means every bit equal.
                failures.check(page.get(field) == record[field],
                               f"{where}: {field} {page.get(field)} in the page, {record[field]} "
                               "from the tool")


def check_program_pages(failures, browser, origin):
    browser.open(f"{origin}/index.html")
    links = browser.evaluate("[...document.querySelectorAll('a')].map(a => a.getAttribute('href'))")
    for page, title in PROGRAM_PAGES.items():
        failures.check(page in links, f"index.html links {page}")
        browser.open(f"{origin}/{page}")
        failures.check(browser.evaluate("document.title") == title, f"{page} is titled {title}")
        # The windows themselves are checked by pages_test.py.
        failures.check(browser.evaluate("programPage.ready.then(() => "
                                        "document.getElementById('Form1') !== null)") is True,
                       f"{page} shows the program's window")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True, help="the built edition (build/web)")
    parser.add_argument("--clarvel-cli", required=True)
    parser.add_argument("--tamsel-cli", required=True)
    args = parser.parse_args()

    for name in ("index.html", "selftest.html", "models.js", "models.wasm"):
        if not os.path.isfile(os.path.join(args.site, name)):
            # Skipped, not failed: a tree built without the site has nothing to open.
            print(f"skipped: {args.site} has no {name}: build the browser edition with "
                  "`./dev build web` (`./dev test` does)", flush=True)
            sys.exit(77)

    # A stop from CTest or the keyboard still ends Chromium and the server.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))

    clarvel = tool_batch(args.clarvel_cli, CLARVEL_OPTIONS, CLARVEL_SEED)
    tamsel = tool_batch(args.tamsel_cli, TAMSEL_OPTIONS, TAMSEL_SEED)
    # The page takes the settings as the tools record them.
    clarvel_settings = [c["settings"] for c in clarvel["combinations"]]
    tamsel_settings = [c["settings"] for c in tamsel["combinations"]]

    failures = Failures()
    try:
        # Chromium first: it must start before any other thread of this process.
        with Chromium() as browser, SiteServer(args.site) as site:
            for domain in ("Page", "Network", "Runtime"):
                browser.send(f"{domain}.enable")
            check_program_pages(failures, browser, site.origin)

            browser.open(f"{site.origin}/selftest.html")
            failures.check(browser.evaluate("selftestReady") is True, "the models module loads")
            for face in browser.evaluate("selftest.loadFaces()"):
                failures.check(face["loaded"], f"the face {face['family']} loads")

            # Once loaded, the page needs no network to run jobs.
            browser.send("Network.emulateNetworkConditions", {
                "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
            page_clarvel = browser.evaluate(
                f"selftest.batch('clarvel', '{CLARVEL_SEED}', {json.dumps(clarvel_settings)}, {JOBS})")
            page_tamsel = browser.evaluate(
                f"selftest.batch('tamsel2', '{TAMSEL_SEED}', {json.dumps(tamsel_settings)}, {JOBS})")
            compare_jobs(failures, "Clarvel", clarvel, page_clarvel)
            compare_jobs(failures, "Tamsel2", tamsel, page_tamsel)
            check_requests(failures, browser, site.origin)
    except BrowserError as error:
        print(f"FAIL: {error}", flush=True)
        return 1

    jobs = JOBS * (len(clarvel_settings) + len(tamsel_settings))
    print(f"{jobs} seeded jobs compared with clarvel-cli and tamsel-cli")
    print(f"{failures.passed} passed, {len(failures.failed)} failed")
    return 0 if not failures.failed else 1


if __name__ == "__main__":
    sys.exit(main())
