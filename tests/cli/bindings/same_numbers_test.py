#!/usr/bin/python3
"""The same settings and seed give the same report, byte for byte, from the command-line
tool, the Python module, the R package and the experiment page in headless Chromium: plain
runs in each format, a comparison and runs that stop at a chosen precision. The page writes
CSV and JSON (not tables); without a built browser edition its part is skipped, saying so.

Usage: same_numbers_test.py CLARVEL_CLI TAMSEL_CLI PYTHON_MODULE_DIR R_LIBRARY [SITE]
"""

import calendar
import datetime
import os
import subprocess
import sys
import tempfile
import urllib.parse

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
clarvel_cli, tamsel_cli, module_dir, r_library = sys.argv[1:5]
site_dir = sys.argv[5] if len(sys.argv) > 5 else ""
sys.path.insert(0, module_dir)
import clarvel_tamsel  # noqa: E402

WEB_TESTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web")
sys.path.insert(0, os.path.join(WEB_TESTS, "drivers"))

TOOLS = {"clarvel": clarvel_cli, "tamsel": tamsel_cli}

# The JSON reports say when they were made: the tool, Python and R (in this process and the
# ones it starts) at one pinned time; the page at its own, to which the tool is pinned again.
os.environ["SOURCE_DATE_EPOCH"] = "1700000000"

# (name, program, keyword arguments): the tool is given the same as options.
CASES = [
    ("clarvel table of shapes and biases", "clarvel",
     dict(shape=["pyramid", "rectangle"], bias=["1%", 4.58], jobs=5, seed=3, threads=2)),
    ("clarvel csv with a period limit", "clarvel",
     dict(turnover=[0.2, 0.4], max_periods=40, jobs=4, seed=18446744073709551557,
          format="csv")),
    ("clarvel json compared", "clarvel",
     dict(bias=7.25, jobs=3, seed=11, compare=True, format="json")),
    ("clarvel precision", "clarvel",
     dict(shape=["pyramid", "rectangle"], jobs=300, seed=17, precision=0.03,
          statistic="women_share:8", format="csv")),
    ("tamsel table of rates and distributions", "tamsel",
     dict(rate=["5%", "40%"], dist=["bell", "bimodal"], runs=20, jobs=3, seed=9007199254740993)),
    ("tamsel json compared", "tamsel",
     dict(rate="20%", runs=15, jobs=4, seed=2, compare=True, format="json", threads=1)),
    ("tamsel precision", "tamsel",
     dict(rate=["20%", "40%"], runs=30, jobs=500, seed=17, precision=0.01, statistic="Pd:2:5",
          format="json")),
]


def values(value):
    return value if isinstance(value, list) else [value]


def cli_args(kwargs):
    args = []
    for key, value in kwargs.items():
        option = "--" + key.replace("_", "-")
        if value is True:
            args.append(option)
        else:
            args += [option, ",".join(str(v) for v in values(value))]
    return args


def r_value(value):
    def one(v):
        if isinstance(v, bool):
            return "TRUE" if v else "FALSE"
        if isinstance(v, str):
            return '"' + v + '"'
        if isinstance(v, int) and abs(v) > 2**31 - 1:
            return '"%d"' % v  # beyond R's integers and a double's exact digits: as text
        return repr(v)
    items = [one(v) for v in values(value)]
    return items[0] if len(items) == 1 else "c(" + ", ".join(items) + ")"


def r_reports(folder):
    """Every case's report from one R session, each into a file of its own."""
    lines = ["library(clarveltamsel, lib.loc = %r)" % r_library]
    for i, (_, program, kwargs) in enumerate(CASES):
        call = ", ".join("%s = %s" % (k, r_value(v)) for k, v in kwargs.items())
        path = os.path.join(folder, "%d.txt" % i)
        lines.append("writeChar(%s_report(%s), %r, eos = NULL, useBytes = TRUE)"
                     % (program, call, path))
    script = os.path.join(folder, "reports.R")
    with open(script, "w") as out:
        out.write("\n".join(lines) + "\n")
    subprocess.run(["Rscript", "--vanilla", script], check=True, timeout=600)
    texts = []
    for i in range(len(CASES)):
        with open(os.path.join(folder, "%d.txt" % i), "rb") as text:
            texts.append(text.read().decode())
    return texts


# The page's object once its module has run, ready (as the experiment page's test waits).
PAGE_READY = """new Promise((resolve) => {
    const poll = () => window.experimentPage ? resolve(experimentPage.ready)
                                             : setTimeout(poll, 20);
    poll();
})"""


def page_address(program, kwargs):
    """The experiment page's address for the same settings, run by two workers."""
    fields = [("model", "clarvel" if program == "clarvel" else "tamsel2")]
    for key, value in kwargs.items():
        if key in ("format", "threads"):
            continue
        if value is True:
            fields.append((key, "1"))
        else:
            fields.append((key, ",".join(str(v) for v in values(value))))
    fields.append(("workers", "2"))
    return urllib.parse.urlencode(fields, safe=",:") + "&run"


def page_reports(cases):
    """Each case's file of its format from the page (None where the page writes no such
    file), or None for all when the edition is not built."""
    if not site_dir or not os.path.isfile(os.path.join(site_dir, "experiment.html")):
        print("the page: skipped, no browser edition at %r (`./dev build web` builds it)"
              % site_dir)
        return None
    from headless_chromium import Chromium, SiteServer
    texts = []
    # Chromium first: it must start before any other thread of this process.
    with Chromium() as browser, SiteServer(site_dir) as site:
        for domain in ("Page", "Runtime"):
            browser.send(domain + ".enable")
        for _, program, kwargs in cases:
            form = kwargs.get("format", "table")
            if form == "table":
                texts.append(None)
                continue
            browser.open("%s/experiment.html?%s" % (site.origin, page_address(program, kwargs)))
            browser.evaluate(PAGE_READY + ".then(() => experimentPage.whenEnded())", timeout=600)
            texts.append(browser.evaluate("""(async () => {
                const href = document.getElementById('download-%s').getAttribute('href');
                return href === null ? null : await (await fetch(href)).text();
            })()""" % form))
    return texts


def tool_report(program, kwargs, made=None):
    """The tool's report; a JSON one made at `made` ("2023-11-14T22:13:20Z") where given."""
    env = dict(os.environ)
    if made is not None:
        when = datetime.datetime.strptime(made, "%Y-%m-%dT%H:%M:%SZ")
        env["SOURCE_DATE_EPOCH"] = str(calendar.timegm(when.timetuple()))
    return subprocess.run([TOOLS[program]] + cli_args(kwargs), capture_output=True, text=True,
                          check=True, timeout=600, env=env).stdout


def made_at(text):
    """When a JSON report says it was made."""
    import json
    return json.loads(text)["created"]


def main():
    failures = 0
    from_page = page_reports(CASES)
    with tempfile.TemporaryDirectory() as folder:
        from_r = r_reports(folder)
    for i, ((name, program, kwargs), r_text) in enumerate(zip(CASES, from_r)):
        tool = tool_report(program, kwargs)
        python = getattr(clarvel_tamsel, program + "_report")(**kwargs)
        same = tool == python == r_text
        page = from_page[i] if from_page else None
        if page is not None:
            pinned = tool_report(program, kwargs, made_at(page)) \
                if kwargs.get("format") == "json" else tool
            same = same and page == pinned
            name += " (and the page)"
        aimed = "precision" in kwargs
        if aimed and same and "precision" not in tool:
            same = False
            print("%s: the report does not say the precision reached" % name)
        print("%s: %s" % (name, "same" if same else "DIFFERENT"))
        if not same:
            failures += 1
            for front, text in (("cli", tool), ("python", python), ("r", r_text),
                                ("page", page)):
                if text is None:
                    continue
                print("--- %s (%d bytes)\n%s" % (front, len(text), text[:600]))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
