#!/usr/bin/python3
"""How the browser edition reaches a classroom. One check per run, in headless Chromium, and
the blocked font and the offline file in each engine classrooms use (--engine chromium,
firefox or webkit):

  cut-faces      every window (at the start, and Tamsel2's after a job) and the index look
                 pixel for pixel the same with the site's cut faces as with the whole faces
                 they were cut from, at 1 and 2 device pixels per pixel;
  bytes          each program page's first visit, from a plain static server (no
                 compression, no Cache-Control), transfers at most 400 KB for the page; the
                 service worker then keeps the rest of the site, downloading each file once;
  blocked-font   with one face's file refused by the server, and with every font file
                 refused, each program still starts, draws its charts, runs, and its status
                 line names the faces drawn by a stand-in (and only those);
  offline-file   the offline file, alone in an empty folder, opened from file:// at #clarvel,
                 runs a Clarvel job to its end making no request but for itself (in Chromium
                 from its own reports, elsewhere from the page's resource timing); it holds
                 at most 1.5 MB, and at #tamsel1, at no address and at #guide-perception it is
                 that page, the index and the guide;
  offline-site   the site is installable (manifest and worker); after one visit to the index
                 the server is stopped: every page, visited or not, opens from the service
                 worker, and a Tamsel2 job runs; then a new build served at the same address
                 replaces the kept one on the next visit.

Run by CTest from the release tree on the edition `./dev build web` makes; Debian's
python3-websocket (/usr/bin/python3).
"""

import argparse
import json
import os
import re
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

PROGRAMS = ["clarvel", "tamsel2", "tamsel1"]
PAGE_BUDGET = 400 * 1024
OFFLINE_FILE = "clarvel-tamsel.html"
OFFLINE_FILE_BUDGET = 1536 * 1024


def enable(browser):
    for domain in ("Page", "Network", "Runtime"):
        browser.send(f"{domain}.enable")


def thrown(browser):
    return [e["params"]["exceptionDetails"].get("exception", {}).get("description")
            for e in browser.events if e["method"] == "Runtime.exceptionThrown"]


def status_line(engine):
    return engine.evaluate("document.getElementById('page-status').textContent")


def run_job(page, program):
    """Start clicked with the mouse; the job's end awaited in the log."""
    if program == "clarvel":
        page.click("ScrollBar1")  # the speed bar to its fastest
        page.press("End")
    page.click("BitBtn1")
    page.await_condition("document.getElementById('Memo1').value.includes('Normal End of Job')"
                         " && !programPage.page.busy", f"the end of {program}'s job", 300000)


def chart_drawn(engine, name):
    """True when the paint box's canvas holds more than one colour."""
    return engine.evaluate(f"""(() => {{
        const canvas = document.getElementById({name!r});
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        for (let i = 4; i < data.length; i += 4)
          if (data[i] !== data[0] || data[i + 1] !== data[1] || data[i + 2] !== data[2])
            return true;
        return false; }})()""")


# More than any reply's status line and headers from the test's server.
REPLY_HEADERS = 512


def kept_files(site):
    """The files the site's worker keeps, as it names them (its folder aside)."""
    with open(os.path.join(site, "service_worker.js"), encoding="utf-8") as worker:
        listed = re.search(r"const kFiles = (\[.*?\]);", worker.read(), re.S).group(1)
    return [name for name in json.loads(listed) if name != "./"]


def check_bytes(failures, site):
    for program in PROGRAMS:
        # A fresh browser each time: a first visit.
        with Chromium() as browser, SiteServer(site, cache_control=None) as server:
            enable(browser)
            browser.open(f"{server.origin}/{program}.html")
            browser.evaluate("programPage.ready.then(() => true)")
            sent_for_page = server.bytes_sent
            browser.evaluate("navigator.serviceWorker.ready.then(() => true)")
            # The page's own requests (the worker's are not the page's).
            page_bytes = sum(e["params"]["encodedDataLength"] for e in browser.events
                             if e["method"] == "Network.loadingFinished")
            kept = browser.evaluate("""caches.keys().then((names) => caches.open(names[0]))
                                       .then((cache) => cache.keys()).then((keys) => keys.length)""")
            visit_bytes = server.bytes_sent
            print(f"{program}: {page_bytes} bytes for the page ({sent_for_page} sent), "
                  f"{visit_bytes} with the site kept for offline use ({kept} files)")
            failures.check(0 < page_bytes <= PAGE_BUDGET,
                           f"{program}: the page transferred {page_bytes} bytes, at most "
                           f"{PAGE_BUDGET}")
            # The worker takes what the page loaded from the browser's cache: the visit costs
            # the page and each other file of the site once, and a reply's headers for each.
            loaded = {e["params"]["response"]["url"].split("?")[0] for e in browser.events
                      if e["method"] == "Network.responseReceived"}
            others = sum(os.path.getsize(os.path.join(site, name))
                         for name in kept_files(site)
                         if f"{server.origin}/{name}" not in loaded)
            bound = page_bytes + others + REPLY_HEADERS * kept
            failures.check(visit_bytes <= bound,
                           f"{program}: the first visit sent {visit_bytes} bytes, more than the "
                           f"page and the rest of the site once ({bound})")
            failures.check(kept > 20, f"{program}: the worker keeps the site ({kept} files)")
            failures.check(not thrown(browser), f"{program}: threw {thrown(browser)}")


# What is refused, and the families the status line must then name.
BLOCKED_FONTS = [
    ("the gothic face of Clarvel's status", "*/fonts/ipagp.woff2",
     {"clarvel": ["IPAPGothic"], "tamsel2": ["IPAPGothic"], "tamsel1": ["IPAPGothic"]}),
    ("every font file", "*.woff2",
     {program: ["IPAGothic", "IPAPGothic", "Liberation Sans", "Liberation Serif"]
      for program in PROGRAMS}),
]


def check_blocked_font(failures, site, engine_name):
    for what, pattern, named in BLOCKED_FONTS:
        for program in PROGRAMS:
            # A fresh browser for each page: an engine keeps the faces it loaded for later
            # pages.
            with engines.start(engine_name) as engine, SiteServer(site) as server:
                engine.viewport(1000, 900)
                server.refuse([pattern])
                check_page_with_font_blocked(failures, engine, server, program, what,
                                             named[program])
                if engine.name == "chromium":
                    failures.check(not thrown(engine.browser),
                                   f"a page threw: {thrown(engine.browser)}")


def check_page_with_font_blocked(failures, engine, server, program, what, named):
    page = Page(engine, failures)
    engine.open(f"{server.origin}/{program}.html?seed=5")
    try:
        engine.evaluate("programPage.ready.then(() => true)")
    except engines.BrowserErrors as error:
        failures.check(False, f"{program} with {what} blocked did not start: {error}")
        return
    status = status_line(engine)
    said = sorted(set(re.findall(r"The font ([A-Za-z ]+?) could not be loaded", status)))
    failures.check(said == named,
                   f"{program} with {what} blocked says {status!r}, naming {said}, not {named}")
    failures.check("Seed 5" in status, f"{program}: the seed is still told: {status!r}")
    chart = "OrgMap" if program == "clarvel" else "GraphPop"
    failures.check(chart_drawn(engine, chart), f"{program} with {what} blocked: {chart} is drawn")
    if program == "tamsel2":
        run_job(page, program)
        failures.check(page.value("Edit2") == "1000",
                       f"tamsel2 with {what} blocked ran its 1000 runs")


def check_offline_file(failures, site, engine_name):
    source = os.path.join(site, OFFLINE_FILE)
    size = os.path.getsize(source)
    print(f"{OFFLINE_FILE}: {size} bytes")
    failures.check(size <= OFFLINE_FILE_BUDGET,
                   f"{OFFLINE_FILE} is {size} bytes, at most {OFFLINE_FILE_BUDGET}")
    folder = tempfile.mkdtemp(prefix="ct-offline-file-")
    try:
        shutil.copy(source, folder)
        address = f"file://{folder}/{OFFLINE_FILE}"
        with engines.start(engine_name) as engine:
            engine.viewport(1000, 900)
            page = Page(engine, failures)
            engine.open(f"{address}?seed=11#clarvel")
            engine.evaluate("programPage.ready.then(() => true)")
            failures.check(engine.evaluate("document.title") == "Clarvel",
                           "the offline file at #clarvel is titled Clarvel")
            failures.check(status_line(engine) == "Seed 11: every job draws the same numbers.",
                           f"the offline file's faces all loaded: {status_line(engine)!r}")
            run_job(page, "clarvel")
            failures.check(page.value("Edit3") == "completed", "the Clarvel job completed")
            failures.check(chart_drawn(engine, "MFMap"), "the offline file drew Clarvel's charts")
            resources = engine.evaluate("performance.getEntriesByType('resource')"
                                        ".map((entry) => entry.name)")
            failures.check(resources == [], f"the offline file loaded nothing: {resources}")

            # Another page of the file, and its index.
            engine.open(f"{address}#tamsel1")
            failures.check(engine.evaluate("programPage.ready.then(() => document.title)")
                           == "Tamsel1", "the offline file at #tamsel1 is Tamsel1's page")
            engine.open(address)
            links = engine.evaluate("[...document.querySelectorAll('a')]"
                                    ".map((a) => a.getAttribute('href'))")
            failures.check(links == ["#clarvel", "#tamsel2", "#tamsel1", "#guide-clarvel",
                                     "#guide-perception", "#lesson-clarvel",
                                     "#lesson-perception", "#clarvel-odd", "#perception-odd"],
                           f"the offline file's index links its pages: {links}")
            failures.check(engine.evaluate("document.querySelector('[data-program]')") is None,
                           "the offline file's index holds no program")
            # A guide inside the file, its contents' links staying on it.
            engine.open(f"{address}#guide-perception")
            # From the index, a new page of the file is the file opened anew at it: awaited, as
            # some engines answer once the address has changed, before the reload.
            heading = engine.evaluate("""new Promise((resolve) => {
                const begun = performance.now();
                const poll = () => {
                  const h1 = document.querySelector('h1');
                  const text = h1 ? h1.textContent : '';
                  if (text.includes('guide') || performance.now() - begun > 10000) resolve(text);
                  else setTimeout(poll, 20);
                };
                poll();
            })""")
            failures.check(heading == "Tamsel2 and Tamsel1: a guide",
                           f"the offline file holds the guides ({heading!r})")
            engine.evaluate("document.querySelector('a[href=\"#questions\"]').click(), true")
            failures.check(engine.evaluate("document.querySelector('ol.questions') !== null"),
                           "a guide's own anchor keeps the guide shown")

            if engine.name == "chromium":
                browser = engine.browser
                requests = [e["params"]["request"]["url"] for e in browser.events
                            if e["method"] == "Network.requestWillBeSent"]
                failures.check(requests and all(url.split("#")[0].split("?")[0] ==
                                                f"{address}" for url in requests),
                               f"the offline file asked only for itself: {requests}")
                failures.check(not thrown(browser), f"the offline file threw: {thrown(browser)}")
        failures.check(os.listdir(folder) == [OFFLINE_FILE],
                       f"the folder holds the file alone: {os.listdir(folder)}")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def kept_caches(browser):
    return browser.evaluate("caches.keys()")


def check_offline_site(failures, site):
    folder = tempfile.mkdtemp(prefix="ct-offline-site-")
    try:
        copy = os.path.join(folder, "site")
        shutil.copytree(site, copy)
        with Chromium() as browser:
            enable(browser)
            with SiteServer(copy) as server:
                origin = server.origin
                port = int(origin.rsplit(":", 1)[1])
                browser.open(f"{origin}/index.html")
                browser.evaluate("navigator.serviceWorker.ready.then(() => true)")
                first_caches = kept_caches(browser)
                # Installable as an app: a manifest Chromium accepts, with its icons.
                errors = browser.send("Page.getInstallabilityErrors")["installabilityErrors"]
                failures.check(errors == [], f"the site is installable: {errors}")
                manifest = browser.send("Page.getAppManifest")
                failures.check(manifest.get("url", "").endswith("/manifest.webmanifest") and
                               not manifest.get("errors"),
                               f"the manifest reads cleanly: {manifest.get('errors')}")
            # The network is gone: nothing answers at the site's address any more.
            for program in PROGRAMS:
                browser.open(f"{origin}/{program}.html?seed=3")
                try:
                    browser.evaluate("programPage.ready.then(() => true)")
                    started = True
                except BrowserError as error:
                    started = False
                    print(f"  {error}")
                failures.check(started, f"{program} starts with the network gone")
                if started and program == "tamsel2":
                    run_job(Page(engines.ChromiumEngine(browser), failures), program)
                    failures.check(chart_drawn(browser, "GraphProcess"),
                                   "tamsel2 ran a job with the network gone")
            # The experiment page, never visited, runs a small experiment from the cache.
            browser.open(f"{origin}/experiment.html?model=clarvel&jobs=4&seed=7&workers=2&run")
            try:
                browser.evaluate("""new Promise((resolve) => {
                    (function poll() {
                      const status = document.getElementById('experiment-status');
                      if (status && status.textContent.includes('done')) resolve(true);
                      else setTimeout(poll, 50);
                    })(); })""", timeout=60)
                done = True
            except BrowserError as error:
                done = False
                print(f"  {error}")
            failures.check(done, "an experiment runs with the network gone")
            for page, found in (("", "h1"), ("index.html", "h1"), ("selftest.html", "h1")):
                browser.open(f"{origin}/{page}")
                failures.check(browser.evaluate(f"document.querySelector('{found}') !== null"),
                               f"/{page} opens with the network gone")

            # A new build at the same address: a changed page and a worker of its own.
            marker = "A page of the next build."
            index = os.path.join(copy, "index.html")
            with open(index, encoding="utf-8") as page_file:
                text = page_file.read()
            with open(index, "w", encoding="utf-8") as page_file:
                page_file.write(text.replace("</h1>", f"</h1>\n<p>{marker}</p>", 1))
            worker = os.path.join(copy, "service_worker.js")
            with open(worker, encoding="utf-8") as worker_file:
                text = worker_file.read()
            text, replaced = re.subn(r"(\$\{kCachePrefix\})[0-9a-f]{16}", r"\1f00dfeedf00dfeed",
                                     text)
            failures.check(replaced == 1, "the worker names its cache after the build")
            with open(worker, "w", encoding="utf-8") as worker_file:
                worker_file.write(text)
            with SiteServer(copy, port=port):
                browser.open(f"{origin}/index.html")
                browser.evaluate("""new Promise((resolve) => {
                    (async function poll() {
                      const names = await caches.keys();
                      if (names.length === 1 && names[0].endsWith('f00dfeedf00dfeed')) resolve();
                      else setTimeout(poll, 50);
                    })(); })""", timeout=60)
            failures.check(first_caches != kept_caches(browser),
                           f"the next build's cache replaced {first_caches}: "
                           f"{kept_caches(browser)}")
            kept_index = browser.evaluate("""caches.keys().then((names) => caches.open(names[0]))
                    .then((cache) => cache.match('index.html')).then((reply) => reply.text())""")
            failures.check(marker in kept_index, "the next build's index is the one kept")
            failures.check(not thrown(browser), f"a page threw: {thrown(browser)}")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


FONT_FOLDERS = ["/usr/share/fonts/truetype/liberation", "/usr/share/fonts/opentype/ipafont-gothic"]


def with_whole_faces(site, folder):
    """A copy of the site whose stylesheet serves the whole installed faces the cut ones came
    from, beside them."""
    copy = os.path.join(folder, "whole")
    shutil.copytree(site, copy)
    css_path = os.path.join(copy, "site.css")
    with open(css_path, encoding="utf-8") as css_file:
        css = css_file.read()
    for stem in re.findall(r'url\("fonts/([^"/]+)\.woff2"\)', css):
        whole = [os.path.join(f, f"{stem}.ttf") for f in FONT_FOLDERS
                 if os.path.isfile(os.path.join(f, f"{stem}.ttf"))]
        if not whole:
            raise SystemExit(f"no installed face for fonts/{stem}.woff2")
        shutil.copy(whole[0], os.path.join(copy, "fonts"))
        css = css.replace(f'url("fonts/{stem}.woff2") format("woff2")',
                          f'url("fonts/{stem}.ttf") format("truetype")')
    with open(css_path, "w", encoding="utf-8") as css_file:
        css_file.write(css)
    return copy


def window_pictures(browser, origin, scale):
    """Each program's window as the screen shows it, at the start and, for Tamsel2, after a
    seeded job; and the index."""
    browser.send("Emulation.setDeviceMetricsOverride", {
        "width": 1000, "height": 900, "deviceScaleFactor": scale, "mobile": False})
    pictures = {}

    def shoot(name, selector):
        box = browser.evaluate(f"""(() => {{
            const box = document.querySelector({selector!r}).getBoundingClientRect();
            return [box.left, box.top, box.width, box.height]; }})()""")
        pictures[name] = browser.send("Page.captureScreenshot", {"format": "png", "clip": {
            "x": box[0], "y": box[1], "width": box[2], "height": box[3], "scale": 1}})["data"]

    for program in PROGRAMS:
        browser.open(f"{origin}/{program}.html?seed=8&size=100")
        browser.evaluate("programPage.ready.then(() => document.activeElement.blur())")
        shoot(program, ".window-frame")
        if program == "tamsel2":
            browser.evaluate("""new Promise((resolve) => {
                programPage.page.click('BitBtn1');
                (function poll() {
                  if (programPage.page.jobsEnded > 0) resolve(document.activeElement.blur());
                  else setTimeout(poll, 10);
                })(); })""", timeout=300)
            shoot("tamsel2 after a job", ".window-frame")
    browser.open(f"{origin}/index.html")
    browser.evaluate("document.fonts.ready.then(() => true)")
    shoot("index", "body")
    return pictures


def check_cut_faces(failures, site):
    folder = tempfile.mkdtemp(prefix="ct-cut-faces-")
    try:
        whole = with_whole_faces(site, folder)
        with Chromium() as browser:
            browser.send("Page.enable")
            for scale in (1, 2):
                with SiteServer(site) as cut_server:
                    cut = window_pictures(browser, cut_server.origin, scale)
                with SiteServer(whole) as whole_server:
                    reference = window_pictures(browser, whole_server.origin, scale)
                for name in cut:
                    failures.check(cut[name] == reference[name],
                                   f"{name} at scale {scale} looks the same with the cut faces "
                                   "as with the whole ones")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


CHECKS = {
    "cut-faces": check_cut_faces,
    "bytes": check_bytes,
    "blocked-font": check_blocked_font,
    "offline-file": check_offline_file,
    "offline-site": check_offline_site,
}
# The checks made in every engine; the others need Chromium's own reports and emulation.
EVERY_ENGINE = {"blocked-font", "offline-file"}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True, help="the built edition (build/web)")
    parser.add_argument("--check", required=True, choices=sorted(CHECKS))
    parser.add_argument("--engine", choices=engines.ENGINES, default="chromium")
    args = parser.parse_args()
    if args.engine != "chromium" and args.check not in EVERY_ENGINE:
        parser.error(f"--check {args.check} runs in Chromium only")
    for name in ("clarvel.html", "service_worker.js", OFFLINE_FILE, "windows.wasm"):
        if not os.path.isfile(os.path.join(args.site, name)):
            print(f"skipped: {args.site} has no {name}: build the browser edition with "
                  "`./dev build web` (`./dev test` does)", flush=True)
            return 77
    if not engines.installed(args.engine):
        print(f"skipped: {args.engine} is not installed (./dev installs every engine's browser)",
              flush=True)
        return 77
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))
    failures = Failures()
    try:
        if args.check in EVERY_ENGINE:
            CHECKS[args.check](failures, args.site, args.engine)
        else:
            CHECKS[args.check](failures, args.site)
    except engines.BrowserErrors as error:
        print(f"FAIL: {error}", flush=True)
        return 1
    print(failures.summary())
    return 0 if not failures.failed else 1


if __name__ == "__main__":
    sys.exit(main())
