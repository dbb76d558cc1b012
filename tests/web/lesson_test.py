#!/usr/bin/python3
"""A lesson with the program pages, in each engine classrooms use (--engine chromium, firefox
or webkit), by real input:

  - a shared address is the same run: a Clarvel job on Rectangle at 1% with seed 7, and a
    Tamsel2 job on skew at 40% (seeded through the Share panel's offer), are run, shared, and
    reopened in a fresh browser (a new profile), whose whole job ends with the same data
    tables; the Share panel says what the address reproduces, and without a seed does not
    claim the same run; the experiment page's shared address runs as it opens;
  - the lesson's controls beside the window: Tamsel1's Step holds the job after one period,
    Hold stops a job that runs at a teaching pace while the window takes no input, Continue
    goes on with it, and the pace is kept in the address;
  - the presenter view fills the screen at 1024 x 768, with text of at least 24 CSS px, a
    legend and numbered axes on every plot, drawn anew as the job runs, the window's charts
    still on whole device pixels behind it;
  - Start has a visible focus at load, the data tables are current when the end line is,
    their percentages add up to 100, the Share panel is whole at 1536 x 730, and "Open it
    again" after End keeps the settings.

Every browser is started and stopped by its process (engines.py). CT_SCREENSHOT_DIR, where
set, names a folder for screenshots of the presenter view and of the reopened address.
Run by CTest from the release tree on the edition `./dev build web` makes (exit 77 without
it); /usr/bin/python3 (Debian's python3-websocket, python3-gi).
"""

import argparse
import json
import os
import signal
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "drivers"))
import engines  # noqa: E402
from headless_chromium import SiteServer  # noqa: E402
from png_pixels import write_png  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_checks import Failures  # noqa: E402
from pages_test import Page  # noqa: E402

END_LINE = "Normal End of Job"

# The charts' data tables, row by row, as the page shows them.
TABLES = """[...document.querySelectorAll('.chart-data table')].map((table) =>
    [...table.rows].map((row) => [...row.cells].map((cell) => cell.textContent)))"""

JOB_ENDED = (f"document.getElementById('Memo1').value.includes({json.dumps(END_LINE)})"
             " && !programPage.page.busy")


def open_page(engine, address):
    engine.open(address)
    engine.evaluate("programPage.ready.then(() => true)")


def run_job(page, program, timeout_ms=300000):
    if program == "clarvel":
        page.click("ScrollBar1")  # the speed bar to its fastest
        page.press("End")
    page.click("BitBtn1")
    page.await_condition(JOB_ENDED, f"the end of {program}'s job", timeout_ms)


def share_panel(page):
    """The Share panel's sentence and address, the panel closed again."""
    page.click("share-button")
    page.await_condition("document.getElementById('share-panel').open", "the Share panel")
    said = page.js("[document.querySelector('#share-panel .share-what').textContent,"
                   " document.getElementById('share-address').value,"
                   " (document.getElementById('share-seeded') || {}).href || '']")
    page.js("document.getElementById('share-panel').close(), true")
    return said


def screenshot(engine, name):
    folder = os.environ.get("CT_SCREENSHOT_DIR")
    if not folder:
        return
    width, height = engine.evaluate("[innerWidth, innerHeight]")
    shot_width, shot_height, channels, pixels = engine.screenshot(0, 0, width, height)
    os.makedirs(folder, exist_ok=True)
    write_png(os.path.join(folder, name), shot_width, shot_height, channels, pixels)


def check_shared_run(failures, engine_name, origin, program, first_address, picks, expected):
    """The job run at the sharer's, and again in a fresh browser at the address shared."""
    what = f"{program} shared"
    with engines.start(engine_name) as engine:
        engine.viewport(1366, 768)
        page = Page(engine, failures)
        open_page(engine, f"{origin}/{program}.html{first_address}")
        for item in picks:
            page.click(item)
        said, address, seeded = share_panel(page)
        if "seed=" not in first_address:
            failures.check("no seed" in said and "same numbers" not in said,
                           f"{what}: without a seed the panel claims no same run ({said!r})")
            failures.check(bool(seeded), f"{what}: the panel offers the address with a seed")
            open_page(engine, seeded)
        run_job(page, program)
        tables = page.js(TABLES)
        said, address, _ = share_panel(page)
        failures.check("same numbers" in said and "seed" in said,
                       f"{what}: the panel says the address gives the same job ({said!r})")
        for key, value in expected.items():
            failures.check(f"{key}={value}" in address, f"{what}: {address} holds {key}={value}")
    with engines.start(engine_name) as engine:
        engine.viewport(1366, 768)
        page = Page(engine, failures)
        open_page(engine, address)
        checked = page.js("[...document.querySelectorAll('.client-area input:checked')]"
                          ".map((input) => input.id)")
        for item in picks:
            failures.check(item in checked, f"{what}: {item} is selected at {address}")
        run_job(page, program)
        failures.check(page.js(TABLES) == tables,
                       f"{what}: the reopened address ends with the sharer's tables")
        if program == "clarvel":
            screenshot(engine, "shared-address-reopened.png")


# The page's script, awaited in the page: WebKit may end a load before a module script has run.
PAGE_SCRIPT = ("new Promise((done) => { const look = () => (window.experimentPage || "
               "window.programPage) ? done() : setTimeout(look, 20); look(); })")


def check_experiment_runs_as_it_opens(failures, engine, origin):
    engine.open(f"{origin}/experiment.html?model=clarvel&jobs=2&seed=5&workers=1")
    address = engine.evaluate(
        f"{PAGE_SCRIPT}.then(() => experimentPage.ready).then(() => experimentPage.address())")
    failures.check(address is not None and "run" in address.split("?", 1)[1].split("&"),
                   f"the experiment's shared address runs as it opens ({address})")
    engine.open(f"{origin}{address}")
    facts = engine.evaluate(f"{PAGE_SCRIPT}.then(() => experimentPage.ready)"
                            ".then(() => experimentPage.whenEnded())"
                            ".then(() => experimentPage.facts())", timeout=300)
    failures.check(facts is not None and facts["done"] == facts["total"] > 0,
                   f"the shared experiment ran without a click ({facts})")


def check_step_hold_and_pace(failures, engine, origin):
    page = Page(engine, failures)
    # Tamsel1's actions: Start, Step, Hold, Continue.
    open_page(engine, f"{origin}/tamsel1.html?seed=3")
    page.click("lesson-action-1")
    page.await_condition("!programPage.page.advancing && programPage.page.busy",
                         "Tamsel1 held after a step")
    failures.check(page.value("Edit1") == "1", "a Step runs one period of Tamsel1, then holds "
                   f"(period {page.value('Edit1')})")
    failures.check(page.js("programPage.page.lessonTaken()") == "0101",
                   "held: Step and Continue offered, Start and Hold not")
    page.click("lesson-action-3")
    page.await_condition(JOB_ENDED, "Tamsel1's job gone on with to its end")
    failures.check(page.value("Edit1") == "5", "Continue goes on to the fifth period")

    # At a teaching pace the job is held while it runs: the controls beside the window take
    # input, the window none.
    page.js("(() => { const pace = document.getElementById('lesson-pace'); pace.value = '1000';"
            " pace.dispatchEvent(new Event('change')); return true; })()")
    failures.check("pace=1s" in page.js("location.href"), "the pace is kept in the address")
    page.click("BitBtn1")
    page.await_condition("document.getElementById('Edit1').value === '1'", "the paced job's period 1")
    page.click("lesson-action-2")
    page.await_condition("!programPage.page.advancing", "the paced job held")
    held_at = page.value("Edit1")
    page.click("BitBtn2")  # the window takes no input during a job
    failures.check(not page.js("programPage.page.closed"), "End is not taken during a held job")
    failures.check(held_at in ("1", "2") and page.js("programPage.page.busy"),
                   f"Hold stops the paced job between two periods (at {held_at})")
    page.click("lesson-action-3")
    page.await_condition(JOB_ENDED, "the paced job's end", 60000)


def check_presenter(failures, engine, origin):
    page = Page(engine, failures)
    engine.viewport(1024, 768)
    for program in ("clarvel", "tamsel2", "tamsel1"):
        what = f"{program}'s presenter view at 1024x768"
        open_page(engine, f"{origin}/{program}.html?seed=4")
        page.click("present-button")
        page.await_condition("programPage.presenter.figuresDrawn > 0", f"{what} drawn")
        facts = page.js("""(() => {
            const view = document.getElementById('presenter').getBoundingClientRect();
            const texts = [...document.querySelectorAll('#presenter svg text, #presenter p,'
                                                      + ' #presenter figcaption, #presenter button')];
            const sizes = texts.map((text) => parseFloat(getComputedStyle(text).fontSize));
            const figures = [...document.querySelectorAll('#presenter .presenter-figure')];
            return {
              fills: [view.left, view.top, view.width - innerWidth, view.height - innerHeight],
              smallest: Math.min(...sizes),
              figures: figures.length,
              legends: figures.filter((f) => f.querySelector('.presenter-key')).length,
              numbered: figures.filter((f) => [...f.querySelectorAll('svg text')]
                .filter((t) => /^-?[0-9.]+$/.test(t.textContent.trim())).length >= 2).length,
            }; })()""")
        failures.check(all(abs(v) < 1 for v in facts["fills"]), f"{what} fills the screen "
                       f"({facts['fills']})")
        failures.check(facts["smallest"] >= 24, f"{what}: text of {facts['smallest']} px at least")
        failures.check(facts["figures"] >= 3 and facts["legends"] == facts["figures"] and
                       facts["numbered"] == facts["figures"],
                       f"{what}: every plot has a legend and numbered axes ({facts})")
        # At a teaching pace, so that the job runs long enough to be seen.
        page.js("(() => { const pace = document.getElementById('lesson-pace'); pace.value = '500';"
                " pace.dispatchEvent(new Event('change')); return true; })()")
        drawn = page.js("programPage.presenter.figuresDrawn")
        page.click("lesson-action-0")  # Start, beside the plots
        page.await_condition(f"programPage.presenter.figuresDrawn > {drawn + 2}",
                             f"{what} drawn anew as the job runs")
        if program == "tamsel2":
            page.await_condition("document.getElementById('Edit2').value >= '4'", "a few runs")
            screenshot(engine, "presenter-tamsel2-1024x768.png")
        page.click("presenter-leave")
        failures.check(page.js("document.getElementById('presenter').hidden"),
                       f"{what}: back to the window")
    engine.viewport(1920, 1080)
    open_page(engine, f"{origin}/clarvel.html?seed=4&shape=rectangle")
    page.click("present-button")
    page.await_condition("programPage.presenter.figuresDrawn > 0", "the presenter at 1920x1080")
    page.click("lesson-action-0")
    page.await_condition("document.getElementById('Edit1').value >= '3'", "a few periods")
    screenshot(engine, "presenter-clarvel-1920x1080.png")


def check_experiment_presenter(failures, engine, origin):
    """The experiment page's presenter view at 1024 x 768: the whole screen, its plots with a
    legend and numbered axes each, text of at least 24 CSS px, drawn anew as the jobs come
    back."""
    engine.viewport(1024, 768)
    engine.open(f"{origin}/experiment.html?model=clarvel&bias=1%25,5%25&jobs=2500&seed=5"
                "&workers=1")
    engine.evaluate(f"{PAGE_SCRIPT}.then(() => experimentPage.ready).then(() => true)")
    page = Page(engine, failures)
    page.js("(() => { document.getElementById('present-button').scrollIntoView(); return true; })()")
    page.click("present-button")
    page.await_condition("document.getElementById('presenter').hidden === false",
                         "the experiment's presenter view shown")
    page.js("(() => { scrollTo(0, 0); return true; })()")  # the view stands on the screen
    engine.evaluate("(() => { document.getElementById('experiment-form').requestSubmit();"
                    " return true; })()")
    page.await_condition("experimentPage.presenter.figuresDrawn > 2",
                         "the experiment's presenter view drawn anew as its jobs come back", 120000)
    facts = page.js("""(() => {
        const view = document.getElementById('presenter').getBoundingClientRect();
        const texts = [...document.querySelectorAll('#presenter svg text, #presenter p,'
                                                  + ' #presenter figcaption, #presenter button')]
          .filter((text) => text.textContent.trim());
        const sizes = texts.map((text) => parseFloat(getComputedStyle(text).fontSize));
        const figures = [...document.querySelectorAll('#presenter .presenter-figure')];
        const drawn = figures.filter((f) => f.querySelector('svg[role=img]'));
        return {
          fills: [view.left, view.top, view.width - innerWidth, view.height - innerHeight],
          smallest: Math.min(...sizes),
          figures: drawn.length,
          legends: drawn.filter((f) => f.querySelector('.presenter-key')).length,
          numbered: drawn.filter((f) => [...f.querySelectorAll('svg[role=img] text')]
            .filter((t) => /^-?[0-9.]+$/.test(t.textContent.trim())).length >= 2).length,
        }; })()""")
    what = "the experiment's presenter view at 1024x768"
    failures.check(all(abs(v) < 1 for v in facts["fills"]),
                   f"{what} fills the screen ({facts['fills']})")
    failures.check(facts["smallest"] >= 24, f"{what}: text of {facts['smallest']} px at least")
    failures.check(facts["figures"] >= 2 and facts["legends"] == facts["figures"] and
                   facts["numbered"] == facts["figures"],
                   f"{what}: every plot has a legend and numbered axes ({facts})")
    engine.evaluate("experimentPage.whenEnded().then(() => true)", timeout=300)
    screenshot(engine, "presenter-experiment-1024x768.png")
    page.click("presenter-leave")
    failures.check(page.js("document.getElementById('presenter').hidden"),
                   f"{what}: back to the page")


def check_smaller_points(failures, engine, origin):
    page = Page(engine, failures)
    engine.viewport(1366, 768)
    open_page(engine, f"{origin}/clarvel.html?seed=9")
    ring = page.js("""(() => { const focused = document.activeElement;
        return [focused.id, focused.matches(':focus-visible') ||
                getComputedStyle(focused).outlineStyle === 'auto']; })()""")
    failures.check(ring == ["BitBtn1", True], f"Start has a visible focus at load ({ring})")

    for program in ("clarvel", "tamsel1"):
        open_page(engine, f"{origin}/{program}.html?seed=9")
        if program == "clarvel":
            page.click("ScrollBar1")
            page.press("End")
        page.click("BitBtn1")
        # The tables as they stand in the very task that first shows the end line.
        at_end = page.js(f"""new Promise((resolve) => {{
            const memo = document.getElementById('Memo1');
            (function look() {{
              if (!memo.value.includes({json.dumps(END_LINE)})) {{ setTimeout(look, 0); return; }}
              resolve([document.getElementById('Edit1').value,
                       [...document.querySelectorAll('.chart-data caption')]
                         .map((caption) => caption.textContent), {TABLES}]);
            }})(); }})""", timeout=300)
        period, captions, tables = at_end
        failures.check(any(f"period {period}" in caption for caption in captions) or
                       program != "clarvel",
                       f"{program}: the tables are current at the end line ({captions})")
        if program == "tamsel1":
            failures.check(tables[1][1:] and any(row[1] != "0 %" for row in tables[1][1:]),
                           "tamsel1: the perceived table holds the last period at the end line")
        for table in tables:
            body = table[1:]
            percent = [[int(cell[:-2]) for cell in row[1:]] for row in body
                       if row[1:] and all(cell.endswith(" %") for cell in row[1:])]
            if not percent:
                continue
            if len(percent[0]) == 2 and len(percent) == 8:  # women and men on each level
                failures.check(all(sum(row) == 100 for row in percent),
                               f"{program}: each level's shares add up to 100 ({percent})")
            else:
                for column in zip(*percent):
                    failures.check(sum(column) in (0, 100),
                                   f"{program}: a distribution adds up to 100 ({column})")

    # "Open it again" after End (Enter on a radio item) keeps the settings.
    open_page(engine, f"{origin}/clarvel.html?seed=9")
    page.click("OrgForm-1")
    page.press("Enter")
    page.await_condition("document.getElementById('closed') !== null", "the window ended")
    again = page.js("document.querySelector('#closed a').href")
    failures.check("shape=rectangle" in again, f"Open it again keeps the settings ({again})")
    open_page(engine, again)
    failures.check(page.js("document.getElementById('OrgForm-1').checked"),
                   "reopened, Rectangle is selected")

    try:
        engine.viewport(1536, 730, 1.25)
    except engines.Unsupported as why:
        failures.skip(f"{engine.name}: the Share panel at 1536x730 @1.25", str(why))
        return
    for program in ("clarvel", "experiment"):
        address = f"{origin}/{program}.html" + ("?seed=9" if program == "clarvel" else "")
        engine.open(address)
        engine.evaluate(f"{PAGE_SCRIPT}.then(() => window.programPage ? programPage.ready "
                        ": experimentPage.ready).then(() => true)")
        page.click("share-button")
        page.await_condition("document.querySelector('#share-panel svg') !== null",
                             "the Share panel's code")
        whole = page.js("""(() => {
            const inside = (element) => { const box = element.getBoundingClientRect();
              return box.left >= 0 && box.top >= 0 && box.right <= innerWidth + 0.5 &&
                     box.bottom <= innerHeight + 0.5; };
            const panel = document.getElementById('share-panel');
            const link = document.getElementById('share-link');
            return [inside(panel), inside(panel.querySelector('form button')),
                    link.getBoundingClientRect().right <= panel.getBoundingClientRect().right,
                    panel.scrollWidth <= panel.clientWidth]; })()""")
        failures.check(whole == [True, True, True, True],
                       f"{program}: the Share panel is whole at 1536x730 ({whole})")
        page.js("document.getElementById('share-panel').close(), true")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True, help="the built edition (build/web)")
    parser.add_argument("--engine", choices=engines.ENGINES, default="chromium")
    args = parser.parse_args()
    for name in ("clarvel.html", "window_page.js", "windows.wasm"):
        if not os.path.isfile(os.path.join(args.site, name)):
            print(f"skipped: {args.site} has no {name}: build the browser edition with "
                  "`./dev build web`", flush=True)
            return 77
    if not engines.installed(args.engine):
        print(f"skipped: {args.engine} is not installed (./dev installs every engine's browser)",
              flush=True)
        return 77
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))

    failures = Failures()
    try:
        with SiteServer(args.site) as site:
            check_shared_run(failures, args.engine, site.origin, "clarvel", "?seed=7",
                             ["OrgForm-1", "Discrimination-0"],
                             {"shape": "rectangle", "bias": "1%25", "seed": "7"})
            check_shared_run(failures, args.engine, site.origin, "tamsel2", "",
                             ["DistPop-1", "OutRate-3"], {"dist": "skew", "rate": "40%25"})
            with engines.start(args.engine) as engine:
                engine.viewport(1366, 768)
                check_experiment_runs_as_it_opens(failures, engine, site.origin)
                check_step_hold_and_pace(failures, engine, site.origin)
                check_smaller_points(failures, engine, site.origin)
                check_presenter(failures, engine, site.origin)
                check_experiment_presenter(failures, engine, site.origin)
    except engines.BrowserErrors as error:
        print(f"FAIL: {error}", flush=True)
        return 1
    print(failures.summary())
    return 1 if failures.failed else 0


if __name__ == "__main__":
    sys.exit(main())
