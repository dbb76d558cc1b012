#!/usr/bin/python3
"""The experiment page gives the tools' files and draws what it ran or was given.

Serves the built edition on 127.0.0.1, opens experiment.html in headless Chromium and checks:
  - experiments started from the address (`...&run`) end with "done" in #experiment-status,
    and the files behind #download-csv and #download-json are byte for byte what
    `clarvel-cli`/`tamsel-cli` write for the same settings, `--seed S` and `--format csv|json`
    (lists of settings, a number bias, the comparison with no bias switched on), run by more
    than one worker;
  - the plots are drawn while the jobs run; Stop keeps the jobs that finished as a partial
    result that says so, on the page and in both files;
  - a tool's JSON report opened with the file picker or dropped on the page shows the plots;
    a file the tools did not write gets one line naming it, and the page goes on;
  - a plot saved with its buttons is an SVG with its title and legend, and a PNG;
  - the 95 % intervals' factors are the tools', bit for bit, for every number of jobs a page
    can run;
  - no request left the site, nothing failed to load, no page threw;
  - on a site without the models module, a run ends at once with a line that says so.
With CT_SCREENSHOT_DIR set, saves experiment-clarvel.png, experiment-clarvel-difference.png
and experiment-tamsel2.png of the plots. Exits 77 (skipped) with one line when the edition is not built. Run by CTest from the
release tree; needs Debian's python3-websocket (/usr/bin/python3).
"""

import argparse
import base64
import calendar
import datetime
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from xml.etree import ElementTree

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "drivers"))
import engines  # noqa: E402
from headless_chromium import BrowserError, Chromium, SiteServer  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_checks import Failures, check_requests  # noqa: E402

SKIPPED = 77

# (address, tool, tool's options): each run on the page and by the tool. Seeds beyond what a
# JavaScript number holds exactly; two workers, whatever the machine's cores.
EXPERIMENTS = [
    ("model=clarvel&shape=pyramid,rectangle&bias=1%25,7.25&turnover=0.15,0.4&jobs=5"
     "&seed=18446744073709551557&compare=1&workers=2",
     "clarvel", ["--shape", "pyramid,rectangle", "--bias", "1%,7.25", "--turnover", "0.15,0.4",
                 "--jobs", "5", "--seed", "18446744073709551557", "--compare"]),
    ("model=clarvel&shape=rectangle&bias=5%25&turnover=0.2&max_periods=40&jobs=7&seed=3"
     "&workers=3",
     "clarvel", ["--shape", "rectangle", "--bias", "5%", "--turnover", "0.2",
                 "--max-periods", "40", "--jobs", "7", "--seed", "3"]),
    ("model=tamsel2&rate=5%25,40%25&dist=bell,skew&runs=40&jobs=6&seed=9007199254740993"
     "&compare=1&workers=2",
     "tamsel", ["--rate", "5%,40%", "--dist", "bell,skew", "--runs", "40", "--jobs", "6",
                "--seed", "9007199254740993", "--compare"]),
    # Runs that stop at a chosen precision: the page's blocks are the tools'.
    ("model=clarvel&bias=1%25,5%25&turnover=0.3&jobs=400&seed=5&precision=0.03"
     "&statistic=women_share:8&workers=3",
     "clarvel", ["--bias", "1%,5%", "--turnover", "0.3", "--jobs", "400", "--seed", "5",
                 "--precision", "0.03", "--statistic", "women_share:8"]),
    ("model=tamsel2&rate=20%25,40%25&runs=30&jobs=300&seed=6&precision=0.01&statistic=Pd:2:5"
     "&compare=1&workers=2",
     "tamsel", ["--rate", "20%,40%", "--runs", "30", "--jobs", "300", "--seed", "6",
                "--precision", "0.01", "--statistic", "Pd:2:5", "--compare"]),
]

# Long enough that Stop comes while jobs are still out.
STOPPED_ADDRESS = "model=clarvel&shape=pyramid&bias=1%25&turnover=0.15&jobs=20000&seed=5&workers=2"


def tool_output(tool, options, form, made=None):
    """The tool's file of a form; a JSON report said to be made at `made` (as a report gives
    its "created") where one is given, so that it can be compared with the page's byte for
    byte."""
    command = [tool, *options, "--format", form]
    env = dict(os.environ)
    if made is not None:
        when = datetime.datetime.strptime(made, "%Y-%m-%dT%H:%M:%SZ")
        env["SOURCE_DATE_EPOCH"] = str(calendar.timegm(when.timetuple()))
    done = subprocess.run(command, capture_output=True, timeout=600, env=env)
    if done.returncode != 0:
        raise SystemExit(f"{' '.join(command)} failed ({done.returncode}): "
                         f"{done.stderr.decode(errors='replace')}")
    return done.stdout


def page_files(browser):
    """The texts behind the page's two download links."""
    return browser.evaluate("""Promise.all(['download-csv', 'download-json'].map(async (id) => {
        const href = document.getElementById(id).getAttribute('href');
        return href === null ? null : await (await fetch(href)).text();
    }))""")


def status(browser):
    return browser.evaluate("document.getElementById('experiment-status').textContent")


# The page's object once its module has run (some engines fire the load event first), ready.
PAGE_READY = """new Promise((resolve) => {
    const poll = () => window.experimentPage ? resolve(experimentPage.ready)
                                             : setTimeout(poll, 20);
    poll();
})"""


def run_from_address(browser, origin, address):
    browser.open(f"{origin}/experiment.html?{address}&run")
    browser.evaluate(f"{PAGE_READY}.then(() => experimentPage.whenEnded())", timeout=600)
    return browser.evaluate("experimentPage.facts()")


def check_same_files(failures, browser, origin, tools):
    for address, tool, options in EXPERIMENTS:
        facts = run_from_address(browser, origin, address)
        failures.check("done" in status(browser), f"{address}: the status says done "
                                                   f"({status(browser)!r})")
        failures.check(facts["workersUsed"] > 1,
                       f"{address}: more than one worker ran jobs ({facts['workersUsed']})")
        csv, json_text = page_files(browser)
        for form, text in (("csv", csv), ("json", json_text)):
            made = json.loads(text)["created"] if form == "json" and text else None
            expected = tool_output(tools[tool], options, form, made)
            failures.check(text is not None and text.encode() == expected,
                           f"{address}: the page's {form} is byte for byte {tool}-cli's")
        plots = browser.evaluate("document.querySelectorAll('#plots figure svg').length")
        failures.check(plots > 0, f"{address}: the plots are drawn ({plots} pictures)")
        if "precision=" in address:
            failures.check(browser.evaluate(
                "document.querySelector('#plot-precision svg') !== null"),
                f"{address}: the half-width is drawn against the jobs run")
        if "compare=1" in address:
            # Clarvel: each job less its twin without bias; Tamsel2: outgroup less ingroup.
            figure = "women-share-difference" if tool == "clarvel" else "Pd-difference"
            failures.check(browser.evaluate(
                f"document.querySelector('#plot-{figure} svg') !== null"),
                f"{address}: the comparison is drawn ({figure})")


# Every number of jobs of one combination that a page can run: 50,000 jobs in all.
MOST_PAGE_JOBS = 50000


def check_intervals(failures, browser, interval_factors):
    """The page's factors t(0.975, df) are bit for bit the tools', for every df it can meet."""
    done = subprocess.run([interval_factors, "1", str(MOST_PAGE_JOBS - 1)], capture_output=True,
                          text=True, timeout=120, check=True)
    page = browser.evaluate(f"{PAGE_READY}.then(() => "
                            f"experimentPage.intervalFactorsDigest(1, {MOST_PAGE_JOBS - 1}))",
                            timeout=120)
    failures.check(page == done.stdout.strip(),
                   f"the page's intervals' factors are the tools' ({page} against "
                   f"{done.stdout.strip()})")


def check_stop(failures, browser, origin):
    browser.open(f"{origin}/experiment.html?{STOPPED_ADDRESS}&run")
    # Some jobs back and drawn while the run goes on, then Stop, as a user would press it.
    browser.evaluate(PAGE_READY + """.then(() => new Promise((resolve) => {
        const progress = document.getElementById('experiment-progress');
        const drawn = () => document.querySelector('#plot-women-share svg') !== null;
        const poll = () => progress.value >= 4 && drawn() ? resolve() : setTimeout(poll, 20);
        poll();
    }))""", timeout=300)
    failures.check(browser.evaluate("experimentPage.facts().done") < 20000,
                   "the plots are drawn while jobs are still running")
    browser.evaluate("document.getElementById('stop').click()")
    browser.evaluate("experimentPage.whenEnded()", timeout=120)
    facts = browser.evaluate("experimentPage.facts()")
    line = status(browser)
    failures.check("stopped" in line and "partial" in line and "done" not in line,
                   f"a stopped run says it is partial ({line!r})")
    failures.check(0 < facts["done"] < facts["total"],
                   f"a stopped run keeps the jobs that finished ({facts['done']} of "
                   f"{facts['total']})")
    csv, json_text = page_files(browser)
    if not failures.check(csv is not None and json_text is not None,
                          "a stopped run offers its files"):
        return
    lines = csv.splitlines()
    header = lines[0].split(",")
    failures.check(header[-1] == "jobs_asked" and lines[1].split(",")[-1] == "20000",
                   f"the stopped run's CSV gives the jobs asked ({lines[0]!r}, {lines[1]!r})")
    jobs = int(lines[1].split(",")[header.index("jobs")])
    failures.check(jobs == facts["done"],
                   f"the stopped run's CSV counts the jobs that finished ({jobs})")
    report = json.loads(json_text)
    failures.check(report.get("stopped", {}).get("jobs_asked") == 20000,
                   "the stopped run's JSON says it was stopped")
    names = browser.evaluate("['download-csv', 'download-json'].map((id) => "
                             "document.getElementById(id).getAttribute('download'))")
    failures.check(all("stopped" in name for name in names),
                   f"the stopped run's file names say so ({names})")


def open_file(browser, path):
    document = browser.send("DOM.getDocument")
    node = browser.send("DOM.querySelector", {"nodeId": document["root"]["nodeId"],
                                              "selector": "#report-file"})
    browser.send("DOM.setFileInputFiles", {"nodeId": node["nodeId"], "files": [path]})
    # The page reads the file asynchronously: wait until it has said something of it.
    browser.evaluate("""new Promise((resolve) => {
        const line = document.getElementById('file-status');
        const poll = () => line.textContent ? resolve() : setTimeout(poll, 20);
        poll();
    })""", timeout=60)
    return browser.evaluate("document.getElementById('file-status').textContent")


def drop_file(browser, name, text):
    """Drops a file made in the page on the drop zone; returns the line the page gave it."""
    return browser.evaluate(f"""(async () => {{
        const line = document.getElementById('file-status');
        line.textContent = '';
        const transfer = new DataTransfer();
        transfer.items.add(new File([{json.dumps(text)}], {json.dumps(name)}));
        document.getElementById('drop-zone').dispatchEvent(new DragEvent('drop', {{
            dataTransfer: transfer, bubbles: true, cancelable: true }}));
        while (!line.textContent) await new Promise((resolve) => setTimeout(resolve, 20));
        return line.textContent;
    }})()""", timeout=60)


def check_files(failures, browser, origin, tools, folder):
    clarvel = os.path.join(folder, "clarvel.json")
    with open(clarvel, "wb") as out:
        out.write(tool_output(tools["clarvel"], ["--shape", "pyramid,rectangle",
                                                 "--bias", "1%,5%", "--jobs", "30",
                                                 "--seed", "21"], "json"))
    tamsel = os.path.join(folder, "tamsel.json")
    with open(tamsel, "wb") as out:
        out.write(tool_output(tools["tamsel"], ["--rate", "10%,20%", "--runs", "30",
                                                "--jobs", "8", "--seed", "4"], "json"))
    bad = os.path.join(folder, "notes.json")
    with open(bad, "w") as out:
        out.write('{"results": [{"seed": 1, "jobs": 2}]}\n')

    browser.open(f"{origin}/experiment.html")
    browser.evaluate(PAGE_READY)
    line = open_file(browser, bad)
    failures.check("'notes.json'" in line and "\n" not in line.strip(),
                   f"a file the tools did not write gets one line naming it ({line!r})")
    failures.check(browser.evaluate("document.querySelectorAll('#plots figure').length") == 0,
                   "nothing is drawn of a refused file")
    # The drop zone reads what is dropped on it, as the picker does.
    with open(clarvel) as report:
        clarvel_text = report.read()
    for name, text, expected in (("dropped.txt", "not a report", "'dropped.txt'"),
                                 ("dropped.json", clarvel_text, "Showing dropped.json.")):
        line = drop_file(browser, name, text)
        failures.check(expected in line, f"a file dropped on the page: {line!r}")
    failures.check(browser.evaluate("document.querySelector('#plot-women-share svg') !== null"),
                   "a report dropped on the page is drawn")
    for path, figures in ((clarvel, ["women-share", "mean-score"]),
                          (tamsel, ["M", "Pd", "Var"])):
        browser.evaluate("document.getElementById('file-status').textContent = ''")
        line = open_file(browser, path)
        name = os.path.basename(path)
        failures.check(line == f"Showing {name}.", f"{name} is shown ({line!r})")
        for figure in figures:
            drawn = browser.evaluate(
                f"document.querySelector('#plot-{figure} svg') !== null && "
                f"document.querySelectorAll('#plot-{figure} table tbody tr').length > 0")
            failures.check(drawn, f"{name}: the plot {figure} with its data table")
    # The picker still reads a bad file after good ones, and keeps the plots shown.
    browser.evaluate("document.getElementById('file-status').textContent = ''")
    open_file(browser, bad)
    failures.check(browser.evaluate("document.getElementById('plot-M') !== null"),
                   "a refused file leaves the plots shown")


def saved_file(browser, folder, selector):
    """Clicks a save button and returns the name and bytes of the file the page gave."""
    since = len(browser.events)
    browser.evaluate(f"document.querySelector('{selector}').click()")
    begun = browser.wait_for_event("Page.downloadWillBegin", since)["params"]
    while True:
        event = browser.wait_for_event("Page.downloadProgress", since)
        # Progress events may be equal to one another: step past this one by position.
        since = next(i for i in range(since, len(browser.events))
                     if browser.events[i] is event) + 1
        if event["params"]["guid"] == begun["guid"] and event["params"]["state"] != "inProgress":
            break
    if event["params"]["state"] != "completed":
        raise BrowserError(f"the download of {begun['suggestedFilename']} was "
                           f"{event['params']['state']}")
    path = os.path.join(folder, begun["suggestedFilename"])
    with open(path, "rb") as saved:
        return begun["suggestedFilename"], saved.read()


def check_saves(failures, browser, folder):
    """The plot on the page (the Tamsel2 report's M) saved as SVG and PNG: the picture with its
    title and legend."""
    downloads = os.path.join(folder, "downloads")
    os.mkdir(downloads)
    browser.send("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
    name, svg = saved_file(browser, downloads, "#plot-M .save-svg")
    failures.check(name == "tamsel2-M.svg", f"the SVG is named for its plot ({name})")
    try:
        picture = ElementTree.fromstring(svg)
    except ElementTree.ParseError as error:
        failures.check(False, f"the saved SVG is SVG ({error})")
        return
    texts = [node.text for node in picture.iter() if node.text]
    for text in ("M by period, ingroup and outgroup", "rate 10%, bell", "rate 20%, bell",
                 "Period"):
        failures.check(any(text in t for t in texts), f"the saved SVG shows {text!r}")
    name, png = saved_file(browser, downloads, "#plot-M .save-png")
    failures.check(name == "tamsel2-M.png" and png.startswith(b"\x89PNG\r\n\x1a\n"),
                   f"the PNG is a PNG named for its plot ({name})")
    # Twice the picture's size, for sharp print.
    width = int.from_bytes(png[16:20], "big")
    failures.check(width == 2 * int(float(picture.get("width"))),
                   f"the PNG is twice the SVG's width ({width}, {picture.get('width')})")


def save_screenshots(browser, origin, address, shots):
    """Runs the experiment and saves pictures of its plots: (element id, file name) pairs."""
    folder = os.environ.get("CT_SCREENSHOT_DIR")
    if not folder:
        return
    run_from_address(browser, origin, address)
    for element, name in shots:
        box = browser.evaluate(f"""(() => {{
            const r = document.getElementById('{element}').getBoundingClientRect();
            return {{x: r.left + scrollX, y: r.top + scrollY, width: r.width,
                    height: Math.min(r.height, 1400)}};
        }})()""")
        shot = browser.send("Page.captureScreenshot", {
            "format": "png", "captureBeyondViewport": True, "clip": {**box, "scale": 1}})
        with open(os.path.join(folder, name), "wb") as out:
            out.write(base64.b64decode(shot["data"]))


def check_missing_module(failures, browser, site, folder):
    """A site whose models module is gone: the run ends at once with a line that says so."""
    broken = os.path.join(folder, "site-without-models")
    shutil.copytree(site, broken)
    os.remove(os.path.join(broken, "models.js"))
    with SiteServer(broken) as server:
        browser.open(f"{server.origin}/experiment.html?model=clarvel&jobs=4&seed=7&workers=2&run")
        browser.evaluate(f"{PAGE_READY}.then(() => experimentPage.whenEnded())",
                         timeout=120)
        line = status(browser)
    failures.check("the models module did not load" in line,
                   f"a run without the models module says so ({line!r})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True, help="the built edition (build/web)")
    parser.add_argument("--clarvel-cli", required=True)
    parser.add_argument("--tamsel-cli", required=True)
    parser.add_argument("--interval-factors", required=True,
                        help="the native program that prints the factors' digest")
    parser.add_argument("--engine", choices=engines.ENGINES, default="chromium",
                        help="chromium makes every check; the others the files and intervals")
    args = parser.parse_args()

    for name in ("experiment.html", "reports.js", "models.js", "plot_library.js"):
        if not os.path.isfile(os.path.join(args.site, name)):
            print(f"skipped: {args.site} has no {name} (`./dev build web` builds the edition)")
            return SKIPPED

    # A stop from CTest or the keyboard still ends Chromium and the server.
    if not engines.installed(args.engine):
        print(f"skipped: {args.engine} is not installed (./dev installs every engine's browser)",
              flush=True)
        return 77
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))
    tools = {"clarvel": args.clarvel_cli, "tamsel": args.tamsel_cli}
    failures = Failures()
    began = time.monotonic()
    try:
        if args.engine != "chromium":
            # In the other engines: the files equal the tools', the intervals the tables'.
            with engines.start(args.engine) as engine, SiteServer(args.site) as site:
                engine.viewport(900, 1200)
                check_same_files(failures, engine, site.origin, tools)
                check_intervals(failures, engine, args.interval_factors)
                failures.skip(f"{args.engine}: Stop, files opened and saved, the missing module",
                              "checked in Chromium, whose driver sets a file input's files, "
                              "takes downloads and sees every request")
        else:
            run_in_chromium(failures, args, tools)
    except engines.BrowserErrors as error:
        print(f"FAIL: {error}", flush=True)
        return 1

    print(f"{failures.summary()} in {time.monotonic() - began:.0f} s")
    return 0 if not failures.failed else 1


def run_in_chromium(failures, args, tools):
    """Every check, in Chromium."""
    with tempfile.TemporaryDirectory(prefix="ct-experiment-") as folder:
        # Chromium first: it must start before any other thread of this process.
        with Chromium() as browser, SiteServer(args.site) as site:
            for domain in ("Page", "Network", "Runtime", "DOM"):
                browser.send(f"{domain}.enable")
            browser.send("Emulation.setDeviceMetricsOverride", {
                "width": 900, "height": 1200, "deviceScaleFactor": 1, "mobile": False})
            check_same_files(failures, browser, site.origin, tools)
            check_intervals(failures, browser, args.interval_factors)
            check_stop(failures, browser, site.origin)
            check_files(failures, browser, site.origin, tools, folder)
            check_saves(failures, browser, folder)
            save_screenshots(browser, site.origin,
                             "model=clarvel&shape=pyramid,rectangle&bias=1%25,5%25"
                             "&turnover=0.15&jobs=200&seed=7&compare=1",
                             [("plots", "experiment-clarvel.png"),
                              ("plot-women-share-difference",
                               "experiment-clarvel-difference.png")])
            save_screenshots(browser, site.origin,
                             "model=tamsel2&rate=5%25,40%25&dist=bell,skew&runs=1000"
                             "&jobs=20&seed=11", [("plots", "experiment-tamsel2.png")])
            check_requests(failures, browser, site.origin)
            check_missing_module(failures, browser, args.site, folder)


if __name__ == "__main__":
    sys.exit(main())
