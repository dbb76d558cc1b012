#!/usr/bin/python3
"""The guides, lesson plans and ODD descriptions on a phone, in each engine classrooms use
(--engine chromium, firefox or webkit): every such page the index links (each with the
class "guide") has nothing to scroll sideways at 360 x 740 and 390 x 844, and so has the
index; the index and each model's guide link its lesson plan, and each lesson plan its
guide, its program pages and its answers' experiments on the experiment page.

Run by CTest from the release tree on the edition `./dev build web` makes (exit 77 without
it or without the engine); /usr/bin/python3 (Debian's python3-websocket, python3-gi).
"""

import argparse
import os
import signal
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "drivers"))
import engines  # noqa: E402
from headless_chromium import SiteServer  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_checks import Failures  # noqa: E402

PHONES = [(360, 740), (390, 844)]
# Each model's guide and the lesson plan that answers its questions.
LESSONS = {"guide-clarvel": "lesson-clarvel", "guide-perception": "lesson-perception"}
# The pages each lesson plan sends a class to.
LESSON_LINKS = {"lesson-clarvel": ["clarvel.html", "guide-clarvel.html"],
                "lesson-perception": ["tamsel1.html", "tamsel2.html", "guide-perception.html"]}

LINKS = ("[...document.querySelectorAll('a[href]')].map((a) => a.getAttribute('href'))"
         ".filter((href) => !href.startsWith('#'))")


def page_name(href):
    return href.split("#")[0].split("?")[0].removesuffix(".html")


def guide_pages(engine, origin):
    """The pages the index links that are guides, lesson plans or descriptions, found by
    their source (opening the others would start their programs)."""
    engine.open(f"{origin}/index.html")
    return engine.evaluate(f"""Promise.all([...new Set({LINKS})]
        .filter((href) => /^[\\w-]+\\.html$/.test(href))
        .map(async (href) => [href, await (await fetch(href)).text()]))
        .then((pages) => pages.filter(([, text]) => /<body class="guide[ "]/.test(text))
                              .map(([href]) => href.slice(0, -5)))""")


def check_fit(failures, engine, origin, pages, width, height):
    where = f"{width} x {height}"
    engine.viewport(width, height, 1, True)
    for name in ["index", *pages]:
        engine.open(f"{origin}/{name}.html")
        # A phone's browser widens its layout viewport (innerWidth) to a page wider than the
        # screen and shows it zoomed out: the page must fit the screen's width, which the
        # root's clientWidth keeps.
        sizes = engine.evaluate("[document.documentElement.scrollWidth, "
                                "document.documentElement.clientWidth, innerWidth, "
                                "[...document.querySelectorAll('body *')].filter((e) => "
                                "e.getBoundingClientRect().right > "
                                "document.documentElement.clientWidth + 0.5)"
                                ".slice(0, 3).map((e) => e.tagName + '.' + e.className)]")
        failures.check(sizes[0] <= sizes[1] and sizes[2] <= width,
                       f"{name} at {where}: nothing to scroll sideways (scroll width "
                       f"{sizes[0]}, screen {sizes[1]}, layout viewport {sizes[2]}; wider: "
                       f"{sizes[3]})")


def check_links(failures, engine, origin, pages):
    engine.open(f"{origin}/index.html")
    index_links = {page_name(href) for href in engine.evaluate(LINKS)}
    for guide, lesson in LESSONS.items():
        failures.check(lesson in pages, f"the index links {lesson}, a guide page "
                                        f"(it links {sorted(pages)})")
        failures.check(guide in index_links, f"the index links {guide}")
        engine.open(f"{origin}/{guide}.html")
        failures.check(lesson in {page_name(href) for href in engine.evaluate(LINKS)},
                       f"{guide} links its lesson plan {lesson}")
        engine.open(f"{origin}/{lesson}.html")
        links = engine.evaluate(LINKS)
        names = {os.path.basename(href.split("?")[0].split("#")[0]) for href in links}
        for wanted in LESSON_LINKS[lesson]:
            failures.check(wanted in names, f"{lesson} links {wanted} ({sorted(names)})")
        experiments = [href for href in links if href.startswith("experiment.html?")]
        failures.check(len(experiments) >= 3,
                       f"{lesson} links the experiments of its answers: {len(experiments)}")
        answered = engine.evaluate("document.querySelectorAll('#answers dt').length")
        engine.open(f"{origin}/{guide}.html")
        asked = engine.evaluate("document.querySelectorAll('ol.questions > li').length")
        failures.check(answered == asked and asked > 0,
                       f"{lesson} answers each of {guide}'s {asked} questions ({answered})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True, help="the built edition (build/web)")
    parser.add_argument("--engine", choices=engines.ENGINES, default="chromium")
    args = parser.parse_args()
    for name in ("index.html", "guide-clarvel.html", "lesson-clarvel.html"):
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
        with engines.start(args.engine) as engine, SiteServer(args.site) as site:
            pages = guide_pages(engine, site.origin)
            failures.check(len(pages) >= 6, f"the index links the guide pages: {pages}")
            for width, height in PHONES:
                check_fit(failures, engine, site.origin, pages, width, height)
            check_links(failures, engine, site.origin, pages)
    except engines.BrowserErrors as error:
        print(f"FAIL: {error}", flush=True)
        return 1
    print(failures.summary())
    return 1 if failures.failed else 0


if __name__ == "__main__":
    sys.exit(main())
