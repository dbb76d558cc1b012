#!/usr/bin/python3
"""The pages on paper, as headless Chromium prints them to PDF and poppler (poppler-utils)
reads the PDF back. Each program page, printed after a whole seeded job, is one A4 worksheet:
the window's picture (its title's text), a line for a name, the page's address, the guide's
questions, and the numbers at the end as tables, each row of the page's own tables on one
line; printed again with the window hidden, every text left (the worksheet's own) is at
least 8 pt. Printed before a job, the worksheet is one A4 page too and says where its numbers
come from. The experiment page, printed after a run, is A4 with every text at least 8 pt,
its plots' tick labels and legends included.

Font sizes are read with `pdftohtml -xml -zoom 3`, whose sizes are whole numbers at three
times the point size: a size of at least 24 is at least 8 pt to within a sixth of a point
(10 CSS px, 7.5 pt, reads as 22).

CT_SCREENSHOT_DIR, where set, gets clarvel-printed.pdf and experiment-printed.pdf. Run by
CTest from the release tree on the edition `./dev build web` makes (exit 77 without it, or
without poppler-utils); /usr/bin/python3 (Debian's python3-websocket).
"""

import argparse
import base64
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "drivers"))
from headless_chromium import BrowserError, Chromium, SiteServer  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_checks import Failures  # noqa: E402

A4_POINTS = (595.3, 841.9)
SMALLEST_POINTS = 8
POPPLER_ZOOM = 3
# A program page's window title (its first static text) proves its picture is on the sheet.
PROGRAMS = {"clarvel": "Simulation: Male-female differences in Organizations",
            "tamsel2": "Simulation: Perceived Distribution of Ingroups and Ourgroups",
            "tamsel1": "Simulation: Perceived Distribution of Ingroups and Ourgroups"}
EXPERIMENT = ("model=clarvel&shape=pyramid,rectangle&bias=1%25,5%25&jobs=20&seed=7&compare=1"
              "&run")

ENDED = "document.getElementById('Memo1').value.includes('Normal End of Job')"
# The page's tables describe the job's end: the period they name is the counter's last.
TABLES_CURRENT = """(() => {
    const period = document.getElementById('Edit1').value;
    const captions = [...document.querySelectorAll('.chart-data caption')]
        .map((c) => c.textContent);
    return captions.length > 0 && (document.querySelector('[data-program="tamsel2"]')
        ? captions.some((c) => c.startsWith('Measures'))
          && document.getElementById('GraphProcess').getAttribute('aria-label')
               .includes('all runs')
        : captions.some((c) => c.includes(`period ${period}`)));
})()"""
PAGE_READY = """new Promise((resolve) => {
    const poll = () => window.experimentPage ? resolve(experimentPage.ready)
                                             : setTimeout(poll, 20);
    poll();
})"""


def await_condition(browser, condition, timeout=300):
    browser.evaluate(f"""new Promise((resolve, reject) => {{
        const begun = performance.now();
        const poll = () => {{
            if ({condition}) resolve(true);
            else if (performance.now() - begun > {timeout * 1000}) reject(new Error('timeout'));
            else setTimeout(poll, 50);
        }};
        poll();
    }})""", timeout=timeout + 10)


def print_pdf(browser, path):
    """The page as its print stylesheet lays it out, brought up to date as before printing."""
    browser.evaluate("printSheet.update().then(() => true)")
    reply = browser.send("Page.printToPDF", {"preferCSSPageSize": True}, 120)
    with open(path, "wb") as out:
        out.write(base64.b64decode(reply["data"]))


def pdf_pages(path):
    info = subprocess.run(["pdfinfo", path], capture_output=True, text=True, check=True).stdout
    pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    size = re.search(r"^Page size:\s+([\d.]+) x ([\d.]+)", info, re.M)
    return pages, (float(size.group(1)), float(size.group(2)))


def pdf_text(path):
    return subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True,
                          check=True).stdout


def pdf_text_sizes(path):
    """(points, text) of every run of text in the PDF."""
    made = subprocess.run(["pdftohtml", "-xml", "-i", "-stdout", "-zoom", str(POPPLER_ZOOM),
                           path], capture_output=True, text=True, check=True).stdout
    root = ElementTree.fromstring(made.replace("<!DOCTYPE pdf2xml SYSTEM \"pdf2xml.dtd\">", ""))
    sizes = {font.get("id"): int(font.get("size")) for font in root.iter("fontspec")}
    return [(sizes[text.get("font")] / POPPLER_ZOOM, "".join(text.itertext()).strip())
            for text in root.iter("text")]


def squeezed(text):
    return re.sub(r"\s+", "", text)


def check_a4_sizes(failures, path, what, one_page):
    pages, size = pdf_pages(path)
    if one_page:
        failures.check(pages == 1, f"{what}: one page ({pages})")
    failures.check(all(abs(a - b) < 1 for a, b in zip(size, A4_POINTS)),
                   f"{what}: A4 ({size[0]:.1f} x {size[1]:.1f} pt)")


def check_sizes(failures, path, what):
    runs = pdf_text_sizes(path)
    small = [(points, text) for points, text in runs if points < SMALLEST_POINTS and text]
    failures.check(runs and not small,
                   f"{what}: every text at least {SMALLEST_POINTS} pt ({len(runs)} runs; "
                   f"smaller: {small[:4]})")


def check_worksheet(failures, browser, origin, program, folder):
    browser.open(f"{origin}/{program}.html?seed=7")
    browser.evaluate("programPage.ready.then(() => true)")
    before = os.path.join(folder, f"{program}-before.pdf")
    print_pdf(browser, before)
    check_a4_sizes(failures, before, f"{program}'s worksheet before a job", one_page=True)
    failures.check("Noperiodhasrunyet" in squeezed(pdf_text(before)),
                   f"{program}'s worksheet before a job says how to get its numbers")
    if program == "clarvel":
        # The speed bar to its right end, the fastest: no pause between the periods.
        browser.evaluate("""(() => { const bar = document.getElementById('ScrollBar1');
            bar.value = bar.max; bar.dispatchEvent(new Event('input'));
            bar.dispatchEvent(new Event('change')); return true; })()""")
    browser.evaluate("document.getElementById('BitBtn1').click(), true")
    await_condition(browser, ENDED)
    await_condition(browser, TABLES_CURRENT, timeout=20)
    path = os.path.join(folder, f"{program}.pdf")
    print_pdf(browser, path)
    what = f"{program}'s worksheet"
    check_a4_sizes(failures, path, what, one_page=True)
    text = pdf_text(path)
    flat = squeezed(text)
    address = browser.evaluate("location.href")
    failures.check(squeezed(address) in flat, f"{what}: the address {address}")
    failures.check(squeezed(PROGRAMS[program]) in flat, f"{what}: the window's picture")
    failures.check("Name:" in text and "Date:" in text, f"{what}: a line for a name and date")
    questions = browser.evaluate("[...document.getElementById('guide-questions').content"
                                 ".querySelectorAll('ol.questions > li')].map((q) => "
                                 "q.textContent)")
    failures.check(len(questions) == 5, f"{what}: the page holds its guide's questions")
    for question in questions:
        failures.check(squeezed(question) in flat, f"{what}: the question {question[:40]!r}…")
    # Each row of the page's result tables stands on one line of the sheet, its cells in order.
    rows = browser.evaluate("""[...document.querySelectorAll('.print-sheet table tbody tr')]
        .map((row) => [...row.cells].map((cell) => cell.textContent))""")
    failures.check(len(rows) >= 5, f"{what}: the numbers at the end as tables ({len(rows)} rows)")
    for cells in rows:
        pattern = r"\s+".join(re.escape(cell) for cell in cells)
        failures.check(re.search(pattern, text) is not None,
                       f"{what}: the row {cells} on one line")
    page_rows = browser.evaluate("""[...document.querySelectorAll('.chart-data tbody tr')]
        .map((row) => [...row.cells].map((cell) => cell.textContent).join(' '))""")
    failures.check(all(" ".join(cells) in page_rows for cells in rows),
                   f"{what}: its numbers are the page's own tables'")
    # Without the window, what is left is the worksheet's own text.
    browser.evaluate("document.querySelector('.window-frame').style.visibility = 'hidden', true")
    bare = os.path.join(folder, f"{program}-sheet.pdf")
    print_pdf(browser, bare)
    check_sizes(failures, bare, f"{what} without the window")
    return path


def check_experiment(failures, browser, origin, folder):
    browser.open(f"{origin}/experiment.html?{EXPERIMENT}")
    browser.evaluate(f"{PAGE_READY}.then(() => experimentPage.whenEnded())", timeout=600)
    failures.check(browser.evaluate("document.querySelectorAll('#plots svg').length") >= 3,
                   "the experiment page drew its plots")
    path = os.path.join(folder, "experiment.pdf")
    print_pdf(browser, path)
    check_a4_sizes(failures, path, "the printed experiment page", one_page=False)
    check_sizes(failures, path, "the printed experiment page")
    text = squeezed(pdf_text(path))
    ticks = browser.evaluate("[...document.querySelectorAll('#plots svg g[aria-hidden] text, "
                             "#plots svg text')].map((t) => t.textContent).filter((t) => t)"
                             ".slice(0, 10)")
    failures.check(ticks and all(squeezed(tick) in text for tick in ticks),
                   f"the printed plots keep their texts as text: {ticks}")
    failures.check(squeezed(browser.evaluate("location.href")) in text,
                   "the printed experiment page has its address")
    return path


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True, help="the built edition (build/web)")
    args = parser.parse_args()
    for name in ("clarvel.html", "experiment.html", "print_sheet.js"):
        if not os.path.isfile(os.path.join(args.site, name)):
            print(f"skipped: {args.site} has no {name}: build the browser edition with "
                  "`./dev build web`", flush=True)
            return 77
    for tool in ("pdfinfo", "pdftotext", "pdftohtml"):
        if not shutil.which(tool):
            print(f"skipped: no {tool}: install poppler-utils (./dev does)", flush=True)
            return 77
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))

    failures = Failures()
    folder = tempfile.mkdtemp(prefix="ct-printed-")
    try:
        with Chromium() as browser, SiteServer(args.site) as site:
            for domain in ("Page", "Runtime"):
                browser.send(f"{domain}.enable")
            browser.send("Emulation.setDeviceMetricsOverride", {
                "width": 1280, "height": 900, "deviceScaleFactor": 1, "mobile": False})
            printed = {}
            for program in PROGRAMS:
                printed[program] = check_worksheet(failures, browser, site.origin, program,
                                                   folder)
            printed["experiment"] = check_experiment(failures, browser, site.origin, folder)
            shots = os.environ.get("CT_SCREENSHOT_DIR")
            if shots:
                for name in ("clarvel", "experiment"):
                    shutil.copyfile(printed[name], os.path.join(shots, f"{name}-printed.pdf"))
    except (BrowserError, subprocess.CalledProcessError) as error:
        print(f"FAIL: {error}", flush=True)
        return 1
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print(failures.summary())
    return 1 if failures.failed else 0


if __name__ == "__main__":
    sys.exit(main())
