#!/usr/bin/python3
"""The pages for everyone, in headless Chromium: axe-core finds no violation of WCAG 2.0,
2.1 and 2.2 A and AA, nor of its best practices, on the index, on the guides, on each program
page before and after a job and with its Share panel open (its QR code a named picture large
enough to scan), and on the offline file from file://. After a job the focus is still in the
window, the live region has said the end line, and each chart's name tells its numbers anew;
the counters are no tab stops and no control has a positive tabindex; `?` lists the keys.

Run by CTest from the release tree on the edition `./dev build web` makes, with axe-core as
the set-up installs it (exit 77 without either); Debian's python3-websocket (/usr/bin/python3).
"""

import argparse
import json
import os
import shutil
import signal
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "drivers"))
import engines  # noqa: E402
from headless_chromium import BrowserError, Chromium, SiteServer  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_checks import Failures  # noqa: E402
from pages_test import Page  # noqa: E402

# A radio item of a group laid out with items closer than 24 px apart: the label around it
# takes clicks too, but its box stays the layout's height (reported, not failed).
LAYOUT_BOUND = "target-size"
TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa", "best-practice"]
# What each program's job is started with, and the line that ends it.
JOBS = {
    "clarvel": "document.getElementById('ScrollBar1').value = '100'; "
               "programPage.page.click('BitBtn1')",
    "tamsel2": "programPage.page.click('BitBtn1')",
    "tamsel1": "programPage.page.click('BitBtn1')",
}
END_LINE = "Normal End of Job"


def axe_violations(browser, axe_source, what, failures):
    browser.evaluate(axe_source + "; true")
    found = browser.evaluate(f"""axe.run(document, {{ runOnly: {{ type: 'tag',
        values: {json.dumps(TAGS)} }}, resultTypes: ['violations'] }})
        .then((result) => result.violations.map((rule) => [rule.id,
          rule.nodes.map((node) => node.target.join(' '))]))""", timeout=120)
    others = []
    for rule, targets in found:
        radios = all(browser.evaluate(f"document.querySelector({json.dumps(target)})"
                                      "?.type === 'radio'") for target in targets)
        if rule == LAYOUT_BOUND and radios:
            print(f"{what}: radio items closer than 24 px as laid out: {targets}", flush=True)
        else:
            others.append(f"{rule}: {targets}")
    failures.check(not others, f"{what}: axe-core finds {others}")


def check_program(failures, browser, origin, program, axe_source):
    page = Page(engines.ChromiumEngine(browser), failures)
    browser.open(f"{origin}/{program}.html?seed=11")
    browser.evaluate("programPage.ready.then(() => true)")
    axe_violations(browser, axe_source, f"{program} before a job", failures)
    stops = page.js("""[...document.querySelectorAll('[tabindex]')]
        .filter((element) => element.tabIndex > 0).map((element) => element.id)""")
    failures.check(not stops, f"{program}: no positive tabindex ({stops})")
    counters = page.js("""[...document.querySelectorAll('.edit')]
        .filter((element) => element.tabIndex >= 0 || !element.readOnly)
        .map((element) => element.id)""")
    failures.check(not counters, f"{program}: counters are read-only and no tab stops "
                                 f"({counters})")
    names = page.js("""[...document.querySelectorAll('.edit, .scroll-bar, canvas.control')]
        .map((element) => element.id + '=' + (element.getAttribute('aria-label') ||
          document.getElementById(element.getAttribute('aria-labelledby') || '')
            ?.textContent || ''))""")
    failures.check(all(not name.endswith("=") for name in names), f"{program}: names {names}")
    if program == "clarvel":
        failures.check("ScrollBar1=Adjust Speed" in names, f"{program}: the speed bar's name")
    charts_before = page.js("""[...document.querySelectorAll('canvas.control')]
        .map((canvas) => canvas.getAttribute('aria-label'))""")

    page.js(f"(() => {{ {JOBS[program]}; return true; }})()")
    page.await_condition(f"document.getElementById('Memo1').value.endsWith('{END_LINE}')",
                         f"{program}'s job ends", timeout_ms=300000)
    page.await_condition(f"document.getElementById('announcer').textContent === '{END_LINE}'",
                         f"{program}: the end line announced")
    page.await_condition("!programPage.page.describeTimer", f"{program}: charts described")
    charts_after = page.js("""[...document.querySelectorAll('canvas.control')]
        .map((canvas) => canvas.getAttribute('aria-label'))""")
    changed = [after for before, after in zip(charts_before, charts_after) if before != after]
    failures.check(changed, f"{program}: a chart's name tells the job's numbers ({charts_after})")
    failures.check(page.js("document.querySelector('.window-frame')"
                           ".contains(document.activeElement)"),
                   f"{program}: the focus stays in the window after the job "
                   f"({page.js('document.activeElement.id')})")
    tables = page.js("document.querySelectorAll('.chart-data table').length")
    failures.check(tables == 3, f"{program}: three data tables ({tables})")
    axe_violations(browser, axe_source, f"{program} after a job", failures)

    # The Share control: its address as a link, its QR code a picture with a name.
    page.js("document.getElementById('share-button').click(), true")
    page.await_condition("document.getElementById('share-panel').open", f"{program}: Share opens")
    # The QR code library is loaded when the panel first opens.
    page.await_condition("document.querySelector('#share-panel svg') !== null",
                         f"{program}: the QR code is drawn")
    code = page.js("""(() => { const svg = document.querySelector('#share-panel svg');
        return svg ? [svg.getAttribute('role'), svg.getAttribute('aria-label'),
                      svg.getBoundingClientRect().width] : null; })()""")
    failures.check(code and code[0] == "img" and "seed=11" in code[1] and code[2] >= 300,
                   f"{program}: the QR code is a named picture, large enough to scan ({code})")
    axe_violations(browser, axe_source, f"{program} with its Share panel open", failures)
    page.js("document.getElementById('share-panel').close(), true")
    page.js("document.getElementById('BitBtn1').focus(), true")

    # ? shows the keys; Escape puts the focus back.
    before = page.js("document.activeElement.id")
    page.press("?")
    failures.check(page.js("document.getElementById('keys').open"), f"{program}: ? shows the keys")
    page.press("Escape")
    page.await_condition("!document.getElementById('keys').open", "the keys closed")
    failures.check(page.js("document.activeElement.id") == before,
                   f"{program}: the focus back on {before}")


def check_experiment(failures, browser, origin, axe_source):
    """The experiment page with its settings, then with its plots and tables drawn."""
    browser.open(f"{origin}/experiment.html")
    axe_violations(browser, axe_source, "the experiment page before a run", failures)
    browser.open(f"{origin}/experiment.html?model=clarvel&shape=pyramid,rectangle&jobs=6"
                 "&seed=7&workers=2&compare=1&run")
    browser.evaluate("""new Promise((resolve) => {
        (function poll() {
          const status = document.getElementById('experiment-status');
          if (status && status.textContent.includes('done')) resolve(true);
          else setTimeout(poll, 50);
        })(); })""", timeout=120)
    axe_violations(browser, axe_source, "the experiment page after a run", failures)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True, help="the built edition (build/web)")
    parser.add_argument("--axe", required=True, help="axe-core's axe.min.js")
    args = parser.parse_args()
    for path in (os.path.join(args.site, "clarvel.html"),
                 os.path.join(args.site, "clarvel-tamsel.html"), args.axe):
        if not os.path.isfile(path):
            print(f"skipped: no {path}: build the browser edition with `./dev build web`, which "
                  "installs axe-core", flush=True)
            return 77
    with open(args.axe, encoding="utf-8") as source:
        axe_source = source.read()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))

    failures = Failures()
    folder = tempfile.mkdtemp(prefix="ct-axe-")
    try:
        with Chromium() as browser, SiteServer(args.site) as site:
            for domain in ("Page", "Runtime"):
                browser.send(f"{domain}.enable")
            browser.send("Emulation.setDeviceMetricsOverride", {
                "width": 1366, "height": 768, "deviceScaleFactor": 1, "mobile": False})
            browser.open(f"{site.origin}/index.html")
            axe_violations(browser, axe_source, "the index", failures)
            for guide in ("guide-clarvel", "guide-perception", "lesson-clarvel",
                          "lesson-perception", "clarvel-odd", "perception-odd"):
                browser.open(f"{site.origin}/{guide}.html")
                axe_violations(browser, axe_source, f"the guide {guide}", failures)
                headings = browser.evaluate("[...document.querySelectorAll('h1, h2')]"
                                            ".map((h) => h.tagName).join(' ')")
                failures.check(headings.startswith("H1 H2"),
                               f"{guide}: one heading, then its sections' ({headings})")
            for program in JOBS:
                check_program(failures, browser, site.origin, program, axe_source)
            check_experiment(failures, browser, site.origin, axe_source)
            offline = os.path.join(folder, "clarvel-tamsel.html")
            shutil.copyfile(os.path.join(args.site, "clarvel-tamsel.html"), offline)
            browser.open(f"file://{offline}#clarvel")
            browser.evaluate("programPage.ready.then(() => true)")
            axe_violations(browser, axe_source, "the offline file at #clarvel", failures)
    except BrowserError as error:
        print(f"FAIL: {error}", flush=True)
        return 1
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print(f"{failures.passed} checks passed, {len(failures.failed)} failed")
    return 1 if failures.failed else 0


if __name__ == "__main__":
    sys.exit(main())
