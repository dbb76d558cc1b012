#!/usr/bin/python3
"""The window on every screen, in headless Chromium: on a 360 x 740 phone at 3 device pixels
per CSS pixel and on a 1366 x 768 Chromebook at 1.25, each program page (and the index) has
nothing to scroll sideways; at "fit" the whole window lies inside the viewport; each chart's
canvas holds exactly the device pixels it covers; its pixels outside the text cells equal
those the same run control draws natively at that scale (so hold only the chart's own
colours); and the screen shows those pixels unblended. A resized viewport draws the charts
anew at the new size; "100 %" is remembered and shows the window pixel for pixel.

Run by CTest from the release tree on the edition `./dev build web` makes (exit 77 without
it); Debian's python3-websocket (/usr/bin/python3).
"""

import argparse
import base64
import os
import signal
import struct
import sys
import zlib

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "drivers"))
from headless_chromium import BrowserError, Chromium, SiteServer  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_checks import Failures, check_requests  # noqa: E402
from pages_test import Page, compare_charts, expected_charts  # noqa: E402

PROGRAMS = ["clarvel", "tamsel2", "tamsel1"]
SCREENS = [
    {"name": "phone", "width": 360, "height": 740, "deviceScaleFactor": 3, "mobile": True},
    {"name": "chromebook", "width": 1366, "height": 768, "deviceScaleFactor": 1.25,
     "mobile": False},
]


def check_no_sideways_scroll(failures, page, what):
    sizes = page.js("[document.documentElement.scrollWidth, document.documentElement.clientWidth]")
    failures.check(sizes[0] <= sizes[1], f"{what}: nothing to scroll sideways ({sizes})")


def check_charts_on_screen(failures, browser, page, layout, what):
    """Each canvas holds the device pixels it covers, and the screen shows its colours only."""
    ratio = page.js("devicePixelRatio")
    for control in layout["controls"]:
        if control["kind"] != "PaintBox":
            continue
        name = control["name"]
        box = page.js(f"""(() => {{ const canvas = document.getElementById('{name}');
            const box = canvas.getBoundingClientRect();
            return [box.left, box.top, box.width, box.height, canvas.width, canvas.height]; }})()""")
        left, top, width, height, pixels_wide, pixels_high = box
        failures.check(abs(width * ratio - pixels_wide) < 0.05 and
                       abs(height * ratio - pixels_high) < 0.05,
                       f"{what}: {name}'s canvas of {pixels_wide}x{pixels_high} pixels covers "
                       f"{width * ratio:.2f}x{height * ratio:.2f} device pixels")
        own = page.canvas(name)
        colours = {own["rgba"][i:i + 3] for i in range(0, len(own["rgba"]), 4)}
        shot = browser.send("Page.captureScreenshot", {"format": "png", "clip": {
            "x": left, "y": top, "width": width, "height": height, "scale": 1}})
        shot_width, shot_height, channels, shown = png_pixels(base64.b64decode(shot["data"]))
        # The clip's edge rows may catch the neighbouring pixels: only the inner ones count.
        foreign = 0
        for y in range(1, shot_height - 1):
            for x in range(1, shot_width - 1):
                i = (y * shot_width + x) * channels
                if shown[i:i + 3] not in colours:
                    foreign += 1
        failures.check(foreign == 0, f"{what}: {name} on the screen shows {foreign} pixels in "
                       "colours its canvas does not hold (blends)")


def check_screen(failures, browser, origin, screen, tool):
    metrics = {key: screen[key] for key in ("width", "height", "deviceScaleFactor", "mobile")}
    browser.send("Emulation.setDeviceMetricsOverride", metrics)
    page = Page(browser, failures)
    browser.open(f"{origin}/index.html")
    check_no_sideways_scroll(failures, page, f"the index on the {screen['name']}")
    for program in PROGRAMS:
        what = f"{program} on the {screen['name']}"
        browser.open(f"{origin}/{program}.html?seed=6")
        browser.evaluate("programPage.ready.then(() => true)")
        check_no_sideways_scroll(failures, page, what)
        frame = page.js("""(() => { const box = document.querySelector('.window-frame')
                                      .getBoundingClientRect();
                                    return [box.right, box.bottom, innerWidth, innerHeight]; })()""")
        failures.check(frame[0] <= frame[2] + 0.5 and frame[1] <= frame[3] + 0.5,
                       f"{what}: the window fits the viewport ({frame})")
        scale = page.js("programPage.page.scale")
        layout = page.js("programPage.page.layout")
        native = expected_charts(tool, program, page.js("programPage.page.textCells"),
                                 scale=repr(scale))
        compare_charts(failures, page, native, f"{what} at {scale} device pixels per pixel")
        check_charts_on_screen(failures, browser, page, layout, what)


def check_resize_and_choice(failures, browser, origin, tool):
    """A narrower viewport draws the charts anew; "100 %" is kept across a reload."""
    page = Page(browser, failures)
    browser.send("Emulation.setDeviceMetricsOverride", {
        "width": 1366, "height": 768, "deviceScaleFactor": 1.25, "mobile": False})
    browser.open(f"{origin}/clarvel.html?seed=6")
    browser.evaluate("programPage.ready.then(() => true)")
    before = page.js("[programPage.page.scale, document.getElementById('OrgMap').width]")
    browser.send("Emulation.setDeviceMetricsOverride", {
        "width": 800, "height": 600, "deviceScaleFactor": 1.25, "mobile": False})
    page.await_condition(f"programPage.page.scale !== {before[0]!r}", "the scale follows")
    page.await_condition("document.getElementById('OrgMap').width === "
                         "Math.ceil(250 * programPage.page.scale - 0.5)", "OrgMap drawn anew")
    scale = page.js("programPage.page.scale")
    failures.check(scale < before[0], f"a smaller viewport, a smaller scale ({before[0]} to {scale})")
    native = expected_charts(tool, "clarvel", page.js("programPage.page.textCells"),
                             scale=repr(scale))
    compare_charts(failures, page, native, f"clarvel resized to {scale}")
    check_no_sideways_scroll(failures, page, "clarvel resized")

    page.click("size-100")
    page.await_condition("programPage.page.scale === 1.25", "100 % at 1.25")
    browser.open(f"{origin}/clarvel.html?seed=6")
    browser.evaluate("programPage.ready.then(() => true)")
    failures.check(page.js("programPage.page.size") == "100", "100 % is remembered")
    failures.check(page.js("document.getElementById('OrgMap').width") == 312,
                   "OrgMap at 100 % and 1.25: 312 device pixels wide")
    check_no_sideways_scroll(failures, page, "clarvel at 100 % on 800 px")
    browser.evaluate("localStorage.clear(), true")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True, help="the built edition (build/web)")
    parser.add_argument("--expected-charts", required=True, help="web_expected_charts")
    args = parser.parse_args()
    for name in ("clarvel.html", "window_page.js", "windows.wasm"):
        if not os.path.isfile(os.path.join(args.site, name)):
            print(f"skipped: {args.site} has no {name}: build the browser edition with "
                  "`./dev build web`", flush=True)
            return 77
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))

    failures = Failures()
    try:
        with Chromium() as browser, SiteServer(args.site) as site:
            for domain in ("Page", "Network", "Runtime"):
                browser.send(f"{domain}.enable")
            for screen in SCREENS:
                check_screen(failures, browser, site.origin, screen, args.expected_charts)
            check_resize_and_choice(failures, browser, site.origin, args.expected_charts)
            check_requests(failures, browser, site.origin)
    except BrowserError as error:
        print(f"FAIL: {error}", flush=True)
        return 1
    print(f"{failures.passed} checks passed, {len(failures.failed)} failed")
    return 1 if failures.failed else 0


if __name__ == "__main__":
    sys.exit(main())
