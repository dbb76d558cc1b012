#!/usr/bin/python3
"""The window on every screen, in each engine classrooms use (--engine chromium, firefox or
webkit): on phones, laptops and desktops (360 x 740, 390 x 844, 412 x 915, 1280 x 720,
1366 x 640, 1366 x 768, 1920 x 1080) at 1, 1.25, 1.5, 2 and 3 device pixels per CSS pixel,
each program page has nothing to scroll sideways, at "fit" the whole window lies inside the
viewport, and every chart's canvas stands on whole device pixels and holds exactly the
device pixels it covers, exactly whole at 1366 x 640 and 1536 x 730 at 1.25, where the
engine cannot place a box on every device pixel. On phones at 3 and 1 and on laptops at 1.25 and 1.5 (each program
on one of them, Clarvel on the 1366 x 640 page it once blended on) its pixels outside the
text cells also equal those the same run control draws natively at that scale, and the
screen shows them unblended. A resized viewport draws the charts anew at the new size; "100 %" is
remembered and shows the window pixel for pixel.

WebKitGTK has no device emulation: there the screens are checked at its one device pixel per
CSS pixel, and the other ratios are skipped and said so; nor can a box inside its zoomed
window be measured to a device pixel, so there its screenshots alone show the charts on the
device pixels. Run by CTest from the release tree
on the edition `./dev build web` makes (exit 77 without it); /usr/bin/python3 (Debian's
python3-websocket, python3-gi).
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
from browser_checks import Failures, check_requests  # noqa: E402
from pages_test import BOX, Page, compare_charts, expected_charts  # noqa: E402

PROGRAMS = ["clarvel", "tamsel2", "tamsel1"]
RATIOS = [1, 1.25, 1.5, 2, 3]
VIEWPORTS = [
    {"name": "small phone", "width": 360, "height": 740, "mobile": True},
    {"name": "phone", "width": 390, "height": 844, "mobile": True},
    {"name": "large phone", "width": 412, "height": 915, "mobile": True},
    {"name": "laptop", "width": 1280, "height": 720, "mobile": False},
    {"name": "short laptop page", "width": 1366, "height": 640, "mobile": False},
    {"name": "Chromebook", "width": 1366, "height": 768, "mobile": False},
    {"name": "desktop", "width": 1920, "height": 1080, "mobile": False},
]
# Where the charts are also compared with the native ones and looked at on the screen:
# (viewport, ratio, programs).
ON_SCREEN = [
    ("small phone", 3, PROGRAMS),
    ("phone", 1, ["tamsel2"]),
    ("Chromebook", 1.25, ["tamsel2"]),
    ("short laptop page", 1.25, ["clarvel"]),
    ("desktop", 1.5, ["tamsel1"]),
]
# A canvas's edge within this many device pixels of a device pixel's is on it: engines lay
# out in 64ths (Chromium, WebKit) or 60ths (Firefox) of a CSS pixel, and a place inside the
# zoomed window is rounded to one of those twice (the zoom, and the place in it).


def edge_tolerance(ratio):
    return max(0.02, 2 * ratio / 64)


def check_no_sideways_scroll(failures, page, what):
    sizes = page.js("[document.documentElement.scrollWidth, document.documentElement.clientWidth]")
    failures.check(sizes[0] <= sizes[1], f"{what}: nothing to scroll sideways ({sizes})")


def check_canvases(failures, page, layout, what):
    """Each chart's canvas stands on whole device pixels and holds the ones it covers."""
    if page.engine.name == "webkit" and page.js("programPage.page.zoom") != 1:
        failures.skip("webkit: charts' places in device pixels at fit",
                      "WebKit gives the boxes inside a zoomed element in that element's own "
                      "pixels, rounded, so their places cannot be measured to a device pixel "
                      "(its screenshots show them unblended)")
        return
    ratio = page.js("devicePixelRatio")
    for control in layout["controls"]:
        if control["kind"] != "PaintBox":
            continue
        name = control["name"]
        box = page.js(f"""(() => {{ const canvas = document.getElementById('{name}');
            const box = {BOX}(canvas);
            return [box[0] + scrollX, box[1] + scrollY, box[2], box[3], canvas.width,
                    canvas.height]; }})()""")
        left, top, width, height = (value * ratio for value in box[:4])
        off = max(abs(left - round(left)), abs(top - round(top)))
        failures.check(off < edge_tolerance(ratio), f"{what}: {name} stands at ({left:.2f}, {top:.2f}) device "
                                   "pixels, off the device pixels")
        failures.check(abs(width - box[4]) < edge_tolerance(ratio) and
                       abs(height - box[5]) < edge_tolerance(ratio),
                       f"{what}: {name}'s canvas of {box[4]}x{box[5]} pixels covers "
                       f"{width:.2f}x{height:.2f} device pixels")


# Where Chromium cannot put a box on the device pixel a chart's picture stands on (its 64ths
# of a CSS pixel meet a device pixel's edge only every 4 CSS px at 1.25): the canvas must
# still stand on whole device pixels, exactly, as getBoundingClientRect gives its place.
EXACT_SCREENS = [(1366, 640, 1.25), (1536, 730, 1.25)]


def check_whole_device_pixels(failures, engine, origin):
    page = Page(engine, failures)
    for width, height, ratio in EXACT_SCREENS:
        try:
            engine.viewport(width, height, ratio)
        except engines.Unsupported as why:
            failures.skip(f"{engine.name}: charts on whole device pixels at {ratio}", str(why))
            return
        for program in PROGRAMS:
            open_program(engine, origin, program)
            layout = page.js("programPage.page.layout")
            for control in layout["controls"]:
                if control["kind"] != "PaintBox":
                    continue
                edges = page.js(f"""(() => {{ const box = document.getElementById(
                    '{control['name']}').getBoundingClientRect();
                    return [box.x, box.y, box.right, box.bottom].map(
                      (value) => value * devicePixelRatio); }})()""")
                off = max(abs(value - round(value)) for value in edges)
                failures.check(off < 0.001, f"{program} at {width}x{height} @{ratio}: "
                               f"{control['name']}'s edges at {[round(e, 4) for e in edges]} "
                               "device pixels, not whole")


def check_charts_on_screen(failures, engine, page, layout, what):
    """The screen shows each canvas's own colours only: no pixel blends two."""
    for control in layout["controls"]:
        if control["kind"] != "PaintBox":
            continue
        name = control["name"]
        box = page.js(f"{BOX}(document.getElementById('{name}'))")
        own = page.canvas(name, whole=True)
        colours = {own["rgba"][i:i + 3] for i in range(0, len(own["rgba"]), 4)}
        shot_width, shot_height, channels, shown = engine.screenshot(*box)
        # The clip's edge rows may catch the neighbouring pixels: only the inner ones count.
        foreign = 0
        for y in range(1, shot_height - 1):
            row = shown[y * shot_width * channels:(y + 1) * shot_width * channels]
            for x in range(1, shot_width - 1):
                if row[x * channels:x * channels + 3] not in colours:
                    foreign += 1
        failures.check(foreign == 0, f"{what}: {name} on the screen shows {foreign} pixels in "
                       "colours its canvas does not hold (blends)")


def open_program(engine, origin, program, query="seed=6"):
    engine.open(f"{origin}/{program}.html?{query}")
    engine.evaluate("programPage.ready.then(() => true)")


def check_screen(failures, engine, origin, viewport, ratio, tool):
    what = f"{viewport['name']} {viewport['width']}x{viewport['height']} at {ratio}"
    try:
        engine.viewport(viewport["width"], viewport["height"], ratio, viewport["mobile"])
    except engines.Unsupported as why:
        failures.skip(f"{engine.name}: screens at {ratio} device pixels per CSS pixel", str(why))
        return
    page = Page(engine, failures)
    engine.open(f"{origin}/index.html")
    check_no_sideways_scroll(failures, page, f"the index on the {what}")
    compared = next((programs for name, at, programs in ON_SCREEN
                     if name == viewport["name"] and at == ratio), [])
    for program in PROGRAMS:
        where = f"{program} on the {what}"
        open_program(engine, origin, program)
        check_no_sideways_scroll(failures, page, where)
        frame = page.js(f"""(() => {{ const box = {BOX}(document.querySelector('.window-frame'));
            return [box[0] + box[2], box[1] + box[3], innerWidth, innerHeight]; }})()""")
        failures.check(frame[0] <= frame[2] + 0.5 and frame[1] <= frame[3] + 0.5,
                       f"{where}: the window fits the viewport ({frame})")
        layout = page.js("programPage.page.layout")
        check_canvases(failures, page, layout, where)
        if program in compared:
            scale = page.js("programPage.page.scale")
            native = expected_charts(tool, program, page.js("programPage.page.textCells"),
                                     scale=repr(scale))
            compare_charts(failures, page, native, f"{where}, {scale} device pixels per pixel")
            check_charts_on_screen(failures, engine, page, layout, where)


def check_resize_and_choice(failures, engine, origin, tool):
    """A narrower viewport draws the charts anew; "100 %" is kept across a reload."""
    page = Page(engine, failures)
    ratio = 1.25 if engine.name != "webkit" else 1
    engine.viewport(1366, 768, ratio)
    open_program(engine, origin, "clarvel")
    before = page.js("[programPage.page.scale, document.getElementById('OrgMap').width]")
    engine.viewport(800, 600, ratio)
    page.await_condition(f"programPage.page.scale !== {before[0]!r}", "the scale follows")
    page.await_condition("Number(document.getElementById('OrgMap').dataset.pictureWidth) === "
                         "Math.ceil(250 * programPage.page.scale - 0.5)", "OrgMap drawn anew")
    scale = page.js("programPage.page.scale")
    failures.check(scale < before[0], f"a smaller viewport, a smaller scale ({before[0]} to {scale})")
    native = expected_charts(tool, "clarvel", page.js("programPage.page.textCells"),
                             scale=repr(scale))
    compare_charts(failures, page, native, f"clarvel resized to {scale}")
    check_no_sideways_scroll(failures, page, "clarvel resized")
    check_canvases(failures, page, page.js("programPage.page.layout"), "clarvel resized")

    page.click("size-100")
    page.await_condition(f"programPage.page.scale === {ratio}", f"100 % at {ratio}")
    open_program(engine, origin, "clarvel")
    failures.check(page.js("programPage.page.size") == "100", "100 % is remembered")
    failures.check(page.js("Number(document.getElementById('OrgMap').dataset.pictureWidth)") ==
                   round(250 * ratio),
                   f"OrgMap at 100 % and {ratio}: {round(250 * ratio)} device pixels wide")
    check_no_sideways_scroll(failures, page, "clarvel at 100 % on 800 px")
    engine.evaluate("localStorage.clear(), true")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True, help="the built edition (build/web)")
    parser.add_argument("--expected-charts", required=True, help="web_expected_charts")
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
        with engines.start(args.engine) as engine, SiteServer(args.site) as site:
            for viewport in VIEWPORTS:
                for ratio in RATIOS:
                    check_screen(failures, engine, site.origin, viewport, ratio,
                                 args.expected_charts)
            check_whole_device_pixels(failures, engine, site.origin)
            check_resize_and_choice(failures, engine, site.origin, args.expected_charts)
            if engine.name == "chromium":
                check_requests(failures, engine.browser, site.origin)
    except engines.BrowserErrors as error:
        print(f"FAIL: {error}", flush=True)
        return 1
    print(failures.summary())
    return 1 if failures.failed else 0


if __name__ == "__main__":
    sys.exit(main())
