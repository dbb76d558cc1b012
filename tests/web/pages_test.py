#!/usr/bin/python3
"""The three program pages work in a real browser as the desktop windows do, in each engine
classrooms use (--engine chromium, firefox or webkit: tests/web/drivers/engines.py).

Serves the built edition on 127.0.0.1, opens each program page with `?seed=N` and, driving
it only with real input (the engine's own pointer and key events), checks that:
  - #Form1 is the window's client area at the layout's size, every control at its layout
    place with its caption, and Tab visits the controls in the desktop window's order;
  - the initial charts equal, pixel for pixel outside the text cells, the charts the same run
    control draws natively (tests/web/expected_charts.cpp, given the page's text cell sizes);
    at a device pixel ratio of 2 too;
  - settings picked with the mouse, the speed bar moved with the keyboard, Start clicked (and
    for Clarvel Stop and Go in the middle of the job), the job ends with the log lines, the
    counters and the charts of the same seeded job run natively; input made during a
    perception job does not act;
  - Enter on a radio group clicks End, which closes the window;
  - offline once loaded (Chromium, Firefox), every resource a page loaded came from the site;
    in Chromium also: no request leaves the site and nothing fails to load or throws;
  - a link with a seed or a size the page cannot take still opens the program, its status
    line saying which value was refused and why.
Where an engine cannot make a check (WebKitGTK has no device pixel ratio but its screen's,
nor a way to take the network away), that check is skipped and said so, the others made.
With CT_SCREENSHOT_DIR set, saves web-<program>.png of each window at the end of its job
(Chromium). Run by CTest from the release tree; needs Debian's python3-websocket and, for
WebKit, python3-gi (/usr/bin/python3).
"""

import argparse
import base64
import json
import os
import signal
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "drivers"))
import engines  # noqa: E402
from headless_chromium import SiteServer  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_checks import Failures, check_requests, check_resources  # noqa: E402

VIEWPORT = {"width": 1000, "height": 900}

# What a person picks in each window before Start, and the job's seed.
PROGRAMS = [
    {
        "program": "clarvel", "title": "Clarvel", "seed": "20241215",
        "picks": [("OrgForm", 1), ("Discrimination", 0)],
        "speed_bar": "ScrollBar1",
        # By hand from the layout: a few places a person can check on the desktop's window.
        "places": {"BitBtn1": (200, 400, 75, 23, "Start"), "OrgMap": (59, 82, 250, 200, ""),
                   "OrgForm": (64, 368, 120, 50, "OrgForm"),
                   "Label2": (192, 320, 69, 13, "N perlaced")},
        # Go is disabled at start; the counters are outputs, no tab stops.
        "tab": ["BitBtn1", "BitBtn2", "Discrimination", "OrgForm", "Memo1", "StopButton",
                "ScrollBar1"],
        "end_texts": ["Edit1", "Edit2", "Edit3"],
    },
    {
        "program": "tamsel2", "title": "Tamsel2", "seed": "9007199254740993",
        "picks": [("DistPop", 1), ("OutRate", 3)],
        "places": {"GraphProcess": (35, 302, 640, 200, ""), "BitBtn2": (528, 560, 75, 24, "End"),
                   "OutRate": (392, 536, 120, 50, "Outgroup Rate"),
                   "Label2": (640, 520, 25, 13, "Run")},
        "tab": ["BitBtn1", "BitBtn2", "OutRate", "DistPop", "Memo1"],
        "end_texts": ["Edit1", "Edit2"],
    },
    {
        "program": "tamsel1", "title": "Tamsel1", "seed": "18446744073709551557",
        "picks": [("DistPop", 2), ("OutRate", 0)],
        "places": {"Edit1": (640, 544, 40, 20, ""), "GraphPop": (35, 82, 200, 200, ""),
                   "StaticText2": (576, 48, 100, 24, "demo version")},
        "tab": ["BitBtn1", "BitBtn2", "OutRate", "DistPop", "Memo1"],
        "end_texts": ["Edit1"],
        # Tried while the job runs: must not act.
        "during_job": ("DistPop", 0),
    },
]


# A box inside the zoomed window in viewport CSS pixels: WebKit, whose zoom predates the
# standard's, gives such boxes in the zoomed element's own pixels, the others in the
# viewport's (the frame's width, laid out and given, tells which).
BOX = """((element) => {
    const frame = document.querySelector('.window-frame');
    if (!frame || !frame.contains(element) || !window.programPage || !programPage.page) {
      const box = element.getBoundingClientRect();
      return [box.left, box.top, box.width, box.height];
    }
    const layout = programPage.page.layout;
    const shown = (layout.clientWidth + 2 * layout.frameBorder) * programPage.page.zoom;
    const given = frame.getBoundingClientRect().width;
    const scale = Math.abs(given - shown) > 0.5 ? shown / given : 1;
    const box = element.getBoundingClientRect();
    return [box.left * scale, box.top * scale, box.width * scale, box.height * scale];
  })"""


class Page:
    """One program page in an engine (engines.py), and real input to it."""

    def __init__(self, engine, failures):
        self.engine = engine
        self.failures = failures

    def js(self, expression, timeout=120.0):
        return self.engine.evaluate(expression, timeout)

    def await_condition(self, expression, what, timeout_ms=60000):
        """Waits until the expression is true in the page, polling it there."""
        self.js(f"""new Promise((resolve, reject) => {{
            const start = performance.now();
            (function poll() {{
              let done;
              try {{ done = ({expression}); }} catch (error) {{ reject(error); return; }}
              if (done) resolve(true);
              else if (performance.now() - start > {timeout_ms})
                reject(new Error({json.dumps("timed out waiting: " + what)}));
              else setTimeout(poll, 10);
            }})();
          }})""", timeout=timeout_ms / 1000 + 30)

    def centre(self, element_id):
        """Where the element's centre is in the viewport (engines.py clicks there)."""
        left, top, width, height = self.js(
            f"{BOX}(document.getElementById({json.dumps(element_id)}))")
        return left + width / 2, top + height / 2

    def click(self, element_id):
        self.engine.click(*self.centre(element_id))

    def press(self, key):
        """One of engines.KEYS."""
        self.engine.key(key)

    def focused_control(self):
        """The focused control's name; a radio item counts as its group."""
        element_id = self.js("document.activeElement ? document.activeElement.id : ''")
        return element_id.rsplit("-", 1)[0] if "-" in element_id else element_id

    def value(self, name):
        return self.js(f"document.getElementById({json.dumps(name)}).value")

    def canvas(self, name, whole=False):
        """The chart's picture on its canvas (where the canvas stands out of it onto the device
        pixels, without the window's colour around it), or the whole canvas."""
        picture = self.js(f"""(() => {{
            const canvas = document.getElementById({json.dumps(name)});
            const own = {json.dumps(not whole)} && canvas.dataset.pictureWidth !== undefined;
            const [left, top, width, height] = own
              ? ['pictureLeft', 'pictureTop', 'pictureWidth', 'pictureHeight'].map(
                  (key) => Number(canvas.dataset[key]))
              : [0, 0, canvas.width, canvas.height];
            const data = canvas.getContext('2d').getImageData(left, top, width, height).data;
            let text = '';
            for (let i = 0; i < data.length; i += 0x8000)
              text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
            return {{ width, height, rgba: btoa(text) }};
          }})()""")
        picture["rgba"] = base64.b64decode(picture["rgba"])
        return picture


def expected_charts(tool, program, cells, scale=1, picks=(), positions=(), seed=None):
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as cells_file:
        json.dump(cells, cells_file)
    try:
        command = [tool, "--program", program, "--cells", cells_file.name, "--scale", str(scale)]
        for group, item in picks:
            command += ["--item", f"{group}={item}"]
        for bar, position in positions:
            command += ["--position", f"{bar}={position}"]
        if seed is not None:
            command += ["--job", "--seed", seed]
        done = subprocess.run(command, capture_output=True, text=True, timeout=300)
    finally:
        os.unlink(cells_file.name)
    if done.returncode != 0:
        raise SystemExit(f"{' '.join(command)} failed ({done.returncode}): {done.stderr}")
    return json.loads(done.stdout)


def compare_charts(failures, page, expected, what):
    """Every paint box's canvas against the native picture, outside the text cells."""
    for name, native in expected["pictures"].items():
        shown = page.canvas(name)
        if not failures.check((shown["width"], shown["height"]) ==
                              (native["width"], native["height"]),
                              f"{what}: {name} is {shown['width']}x{shown['height']} device "
                              f"pixels, natively {native['width']}x{native['height']}"):
            continue
        argb = base64.b64decode(native["argb"])
        rgba = shown["rgba"]
        width = native["width"]
        differing = []
        compared = 0
        for i in range(0, len(argb), 4):
            if argb[i + 3] == 0:
                continue  # inside a text cell
            compared += 1
            if (rgba[i], rgba[i + 1], rgba[i + 2]) != (argb[i + 2], argb[i + 1], argb[i]):
                differing.append(i // 4)
        first = ", ".join(f"({p % width}, {p // width})" for p in differing[:5])
        failures.check(compared > 0.8 * len(argb) // 4,
                       f"{what}: {name}'s text cells cover most of it ({compared} compared)")
        failures.check(not differing,
                       f"{what}: {name} differs from the native chart at {len(differing)} "
                       f"pixels outside the text cells, first at {first}")


def check_window(failures, page, case, layout):
    program = case["program"]
    form = page.js("""(() => { const box = document.getElementById('Form1')
                                 .getBoundingClientRect();
                               return [box.width, box.height]; })()""")
    failures.check(form == [layout["clientWidth"], layout["clientHeight"]],
                   f"{program}: #Form1 is {form}, the client area of the layout's window")
    places = page.js("""(() => {
        const form = document.getElementById('Form1').getBoundingClientRect();
        const places = {};
        for (const control of programPage.page.layout.controls) {
          const element = document.getElementById(control.name);
          const box = element.getBoundingClientRect();
          const caption = { Button: 'span', RadioGroup: 'legend' }[control.kind];
          const text = caption ? element.querySelector(caption).textContent
            : ['Label', 'StaticText'].includes(control.kind) ? element.textContent : '';
          places[control.name] = [Math.round(box.left - form.left), Math.round(box.top - form.top),
                                  Math.round(box.width), Math.round(box.height), text];
        }
        return places; })()""")
    parents = {c["name"]: c for c in layout["controls"]}
    for control in layout["controls"]:
        left, top = control["left"], control["top"]
        parent = parents.get(control["parent"])
        while parent:
            left, top = left + parent["left"], top + parent["top"]
            parent = parents.get(parent["parent"])
        want = [left, top, control["width"], control["height"], control["caption"]]
        failures.check(places[control["name"]] == want,
                       f"{program}: {control['name']} at {places[control['name']]}, laid out "
                       f"{want}")
    for name, place in case["places"].items():
        failures.check(places[name] == list(place), f"{program}: {name} at {places[name]}, "
                                                    f"{list(place)} by hand")
    # Each captioned control in its font's family, weight and colour, on its background.
    styles = page.js("""Object.fromEntries(programPage.page.layout.controls
        .filter((c) => c.caption)
        .map((c) => { const element = document.getElementById(c.name);
                      const style = getComputedStyle(element);
                      return [c.name, [style.fontFamily.split(',')[0].replaceAll('"', ''),
                                       Number(style.fontWeight), style.fontSize,
                                       element.disabled ? 'greyed' : style.color,
                                       style.backgroundColor]]; }))""")
    for control in layout["controls"]:
        if not control["caption"]:
            continue
        font = control["font"]
        colour = font["colour"]
        background = control["background"]
        rgb = lambda hex_colour: "rgb({}, {}, {})".format(  # noqa: E731
            *(int(hex_colour[i:i + 2], 16) for i in (1, 3, 5)))
        want = [font["family"], font["weight"], f"{font['pixelHeight']}px", rgb(colour),
                rgb(background) if background else None]
        got = styles[control["name"]]
        if background is None or control["kind"] == "Button":
            want[4] = got[4] = None  # the parent's colour, or the button face's
        if got[3] == "greyed":
            want[3] = "greyed"  # a disabled button's caption is greyed
        failures.check(got == want, f"{program}: {control['name']} is styled {got}, laid out "
                                    f"{want}")

    # Each group's items (the groups themselves stand in the page in the tab order).
    for control in layout["controls"]:
        if not control["items"]:
            continue
        items = page.js(f"""[...document.querySelectorAll('#{control["name"]} .radio-item')]
                            .map(i => i.textContent)""")
        failures.check(items == control["items"],
                       f"{program}: {control['name']}'s items {items}, laid out {control['items']}")

    failures.check(page.focused_control() == "BitBtn1", f"{program}: Start has the focus")
    visited = ["BitBtn1"]
    for _ in range(len(case["tab"]) - 1):
        page.press("Tab")
        visited.append(page.focused_control())
    failures.check(visited == case["tab"], f"{program}: Tab visits {visited}, the desktop "
                                           f"{case['tab']}")


def run_job(failures, page, case, tool):
    program = case["program"]
    for group, item in case["picks"]:
        page.click(f"{group}-{item}")
        failures.check(page.js(f"programPage.page.itemIndex('{group}')") == item,
                       f"{program}: a click picks item {item} of {group}")
    positions = []
    if "speed_bar" in case:
        # The bar to its right end, the fastest: click it, then End.
        page.click(case["speed_bar"])
        page.press("End")
        position = int(page.value(case["speed_bar"]))
        failures.check(position == 100, f"{program}: End moves the speed bar to 100, not "
                                        f"{position}")
        positions.append((case["speed_bar"], position))

    page.click("BitBtn1")
    if program == "clarvel":
        page.await_condition("Number(document.getElementById('Edit1').value) >= 2",
                             "Clarvel's second period")
        page.click("StopButton")
        page.await_condition("document.getElementById('Edit3').value === 'stop'", "stop")
        stopped_at = page.value("Edit1")
        failures.check(not page.js("document.getElementById('GoButton').disabled"),
                       "clarvel: Stop enables Go")
        failures.check(not page.js("document.getElementById('BitBtn1').disabled"),
                       "clarvel: Stop enables Start")
        failures.check(page.value("Edit1") == stopped_at, "clarvel: no period after Stop")
        page.click("GoButton")
    if "during_job" in case:
        failures.check(page.js("programPage.page.busy") is True,
                       f"{program}: the job is running after Start")
        group, item = case["during_job"]
        page.click(f"{group}-{item}")
        page.press("Tab")
    page.await_condition("document.getElementById('Memo1').value.includes('Normal End of Job')"
                         " && !programPage.page.busy", f"the end of {program}'s job")
    if "during_job" in case:
        group, item = case["during_job"]
        picked = dict(case["picks"])[group]
        failures.check(page.js(f"programPage.page.itemIndex('{group}')") == picked,
                       f"{program}: a click made during the job picked nothing")
        failures.check(page.focused_control() == "BitBtn1",
                       f"{program}: Tab pressed during the job moved no focus")

    cells = page.js("programPage.page.textCells")
    native = expected_charts(tool, program, cells, picks=case["picks"], positions=positions,
                             seed=case["seed"])
    lines = page.value("Memo1").split("\n")
    failures.check(lines == native["lines"], f"{program}: log {lines}, natively "
                                             f"{native['lines']}")
    for edit in case["end_texts"]:
        failures.check(page.value(edit) == native["texts"][edit],
                       f"{program}: {edit} shows {page.value(edit)!r}, natively "
                       f"{native['texts'][edit]!r}")
    compare_charts(failures, page, native, f"{program} after a job with seed {case['seed']}")
    failures.check(not page.js("document.getElementById('BitBtn1').disabled"),
                   f"{program}: Start is enabled after the job")


def save_screenshot(engine, program):
    folder = os.environ.get("CT_SCREENSHOT_DIR")
    if not folder or engine.name != "chromium":
        return
    box = engine.evaluate("""(() => { const box = document.querySelector('.window-frame')
                                         .getBoundingClientRect();
                                      return [box.left, box.top, box.width, box.height]; })()""")
    shot = engine.browser.send("Page.captureScreenshot", {"format": "png", "clip": {
        "x": box[0], "y": box[1], "width": box[2], "height": box[3], "scale": 1}})
    path = os.path.join(folder, f"web-{program}.png")
    with open(path, "wb") as picture:
        picture.write(base64.b64decode(shot["data"]))
    print(f"saved {path}")


def set_offline(failures, engine, offline):
    """Where the engine's driver can take the network away; elsewhere checked online."""
    try:
        engine.offline(offline)
    except engines.Unsupported as why:
        failures.skip(f"{engine.name}: pages offline once loaded", str(why))


def open_page(failures, engine, origin, program, seed, scale=1):
    engine.viewport(VIEWPORT["width"], VIEWPORT["height"], scale)
    engine.open(f"{origin}/{program}.html?seed={seed}&size=100")
    engine.evaluate("programPage.ready.then(() => true)")
    set_offline(failures, engine, True)  # everything the page needs is loaded


def check_program(failures, engine, origin, case, tool):
    program = case["program"]
    page = Page(engine, failures)
    open_page(failures, engine, origin, program, case["seed"])
    failures.check(engine.evaluate("document.title") == case["title"],
                   f"{program}.html is titled {case['title']}")
    layout = page.js("programPage.page.layout")
    check_window(failures, page, case, layout)
    initial = expected_charts(tool, program, page.js("programPage.page.textCells"))
    compare_charts(failures, page, initial, f"{program}'s initial charts")
    run_job(failures, page, case, tool)
    save_screenshot(engine, program)

    # Enter on a radio group clicks End, the window's default button, which closes it.
    group, item = case["picks"][0]
    page.click(f"{group}-{item}")
    page.press("Enter")
    page.await_condition("document.getElementById('closed') !== null", f"{program} closed")
    failures.check(engine.evaluate("document.getElementById('Form1')") is None,
                   f"{program}: End took the window away")
    check_resources(failures, engine, origin, f"{program} in {engine.name}")
    set_offline(failures, engine, False)


def check_high_resolution(failures, engine, origin, tool):
    """At a device pixel ratio of 2 the charts are drawn with 2 x 2 device pixels per pixel."""
    page = Page(engine, failures)
    try:
        open_page(failures, engine, origin, "tamsel2", "1", scale=2)
    except engines.Unsupported as why:
        failures.skip(f"{engine.name}: the charts at 2 device pixels per pixel", str(why))
        return
    size = page.js("""(() => { const canvas = document.getElementById('GraphProcess');
                               const box = canvas.getBoundingClientRect();
                               return [canvas.width, canvas.height, box.width, box.height]; })()""")
    failures.check(size == [1280, 400, 640, 200],
                   f"tamsel2 at 2 device pixels per pixel: GraphProcess is {size}")
    initial = expected_charts(tool, "tamsel2", page.js("programPage.page.textCells"), scale=2)
    compare_charts(failures, page, initial, "tamsel2's initial charts at scale 2")
    set_offline(failures, engine, False)


# Addresses a person may mistype: the program opens all the same, its status line saying
# which value it refused and why, in the setting's own words.
REFUSED = [
    ("clarvel.html?seed=abc",
     "seed: 'abc' is not allowed; allowed: a whole number from 0 to 18446744073709551615. "
     "The program started without it."),
    ("tamsel2.html?seed=18446744073709551616&size=100",
     "seed: '18446744073709551616' is not allowed; allowed: a whole number from 0 to "
     "18446744073709551615. The program started without it."),
    ("tamsel1.html?seed=4&size=200",
     "size: '200' is not allowed; allowed: fit or 100. The program started without it. "
     "Seed 4: every job draws the same numbers."),
]


def check_refused_settings(failures, engine, origin):
    engine.viewport(VIEWPORT["width"], VIEWPORT["height"])
    for address, status in REFUSED:
        engine.open(f"{origin}/{address}")
        try:
            engine.evaluate("programPage.ready.then(() => true)")
        except engines.BrowserErrors as error:
            failures.check(False, f"{address} did not open the program: {error}")
            continue
        said = engine.evaluate("document.getElementById('page-status').textContent")
        failures.check(said == status, f"{address} says {said!r}, not {status!r}")
        failures.check(engine.evaluate("document.getElementById('Form1') !== null && "
                                       "!programPage.page.busy"),
                       f"{address} shows the program's window")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True, help="the built edition (build/web)")
    parser.add_argument("--expected-charts", required=True, help="web_expected_charts")
    parser.add_argument("--engine", choices=engines.ENGINES, default="chromium")
    parser.add_argument("--program", action="append", help="only these programs")
    args = parser.parse_args()

    for name in ("clarvel.html", "window_page.js", "windows.js", "windows.wasm"):
        if not os.path.isfile(os.path.join(args.site, name)):
            # Skipped, not failed: a tree built without the site has nothing to open.
            print(f"skipped: {args.site} has no {name}: build the browser edition with "
                  "`./dev build web` (`./dev test` does)", flush=True)
            sys.exit(77)
    if not engines.installed(args.engine):
        print(f"skipped: {args.engine} is not installed (./dev installs every engine's browser)",
              flush=True)
        return 77
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))

    failures = Failures()
    try:
        # The browser first: it must start before any other thread of this process.
        with engines.start(args.engine) as engine, SiteServer(args.site) as site:
            for case in PROGRAMS:
                if not args.program or case["program"] in args.program:
                    check_program(failures, engine, site.origin, case, args.expected_charts)
            check_high_resolution(failures, engine, site.origin, args.expected_charts)
            check_refused_settings(failures, engine, site.origin)
            if engine.name == "chromium":
                check_requests(failures, engine.browser, site.origin)
    except engines.BrowserErrors as error:
        print(f"FAIL: {error}", flush=True)
        return 1

    print(failures.summary())
    return 0 if not failures.failed else 1


if __name__ == "__main__":
    sys.exit(main())
