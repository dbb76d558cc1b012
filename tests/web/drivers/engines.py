"""The three browser engines classrooms use, behind one small interface for the browser tests:
Chromium (Chromebooks, most laptops; headless_chromium.py, DevTools protocol), Firefox's Gecko
(firefox-esr, headless_firefox.py, WebDriver BiDi) and WebKit (every iPad and iPhone;
WebKitGTK, webkit_gtk.py).

Each engine loads pages, evaluates scripts (values as JSON gives them), sets the viewport and
the device pixel ratio where it can, sends real pointer and key input, and takes screenshots
in device pixels. What an engine cannot do raises Unsupported with the reason, so a test
skips only that check and says so.
"""

import base64
import glob
import math
import os

from headless_chromium import BrowserError as ChromiumError, Chromium
from headless_firefox import BrowserError as FirefoxError, Firefox
from png_pixels import png_pixels
from webkit_gtk import BrowserError as WebKitError, WebKit

ENGINES = ("chromium", "firefox", "webkit")
BrowserErrors = (ChromiumError, FirefoxError, WebKitError)

# The keys the tests press, by the names they use.
KEYS = ("Tab", "Enter", "End", "Escape", "?")


class Unsupported(Exception):
    """The engine cannot do what a check needs; the text says why."""


class Engine:
    name = ""

    def open(self, url, timeout=60.0):
        raise NotImplementedError

    def evaluate(self, expression, timeout=120.0):
        raise NotImplementedError

    def viewport(self, width, height, ratio=1.0, mobile=False):
        """The viewport in CSS pixels at `ratio` device pixels per CSS pixel, a phone's
        (meta viewport honoured, touch) when `mobile`."""
        raise NotImplementedError

    def click(self, x, y):
        """The left button pressed and released at (x, y) CSS pixels of the viewport."""
        raise NotImplementedError

    def key(self, name):
        """One of KEYS pressed and released where the focus is."""
        raise NotImplementedError

    def screenshot(self, left, top, width, height):
        """(width, height, channels, bytes) of what the screen shows of that box of the
        viewport (CSS pixels), in device pixels, row by row."""
        raise NotImplementedError

    def offline(self, offline):
        """The network taken away from the page (True) or given back."""
        raise Unsupported("this engine's driver cannot take the network away")


class ChromiumEngine(Engine):
    """Chromium over the DevTools protocol; `browser` is the Chromium itself, for the checks
    only it can make (its network events, going offline, blocked addresses)."""

    name = "chromium"
    _keys = {"Tab": ("Tab", "Tab", 9, None), "Enter": ("Enter", "Enter", 13, "\r"),
             "End": ("End", "End", 35, None), "Escape": ("Escape", "Escape", 27, None),
             "?": ("?", "Slash", 191, "?")}

    def __init__(self, browser):
        self.browser = browser
        # Loads, scripts' exceptions and requests are reported from here on.
        for domain in ("Page", "Network", "Runtime"):
            browser.send(f"{domain}.enable")

    def open(self, url, timeout=60.0):
        self.browser.open(url, timeout)

    def evaluate(self, expression, timeout=120.0):
        return self.browser.evaluate(expression, timeout)

    def viewport(self, width, height, ratio=1.0, mobile=False):
        self.browser.send("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": mobile})

    def click(self, x, y):
        send = self.browser.send
        send("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
        for kind in ("mousePressed", "mouseReleased"):
            send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                              "buttons": 1 if kind == "mousePressed" else 0,
                                              "clickCount": 1})

    def key(self, name):
        key, code, key_code, text = self._keys[name]
        down = {"type": "keyDown", "key": key, "code": code, "windowsVirtualKeyCode": key_code,
                "nativeVirtualKeyCode": key_code}
        if text:
            down["text"] = text
        self.browser.send("Input.dispatchKeyEvent", down)
        self.browser.send("Input.dispatchKeyEvent", {
            "type": "keyUp", "key": key, "code": code, "windowsVirtualKeyCode": key_code,
            "nativeVirtualKeyCode": key_code})

    def screenshot(self, left, top, width, height):
        shot = self.browser.send("Page.captureScreenshot", {"format": "png", "clip": {
            "x": left, "y": top, "width": width, "height": height, "scale": 1}})
        return png_pixels(base64.b64decode(shot["data"]))

    def offline(self, offline):
        self.browser.send("Network.emulateNetworkConditions", {
            "offline": offline, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})


class FirefoxEngine(Engine):
    """Firefox over WebDriver BiDi. It emulates a device pixel ratio but not a phone's
    handling of the viewport (the pages ask for the device's width, which is the same)."""

    name = "firefox"
    _keys = {"Tab": "\ue004", "Enter": "\ue007", "End": "\ue010", "Escape": "\ue00c", "?": "?"}

    def __init__(self, browser):
        self.browser = browser
        self.ratio = 1.0

    def open(self, url, timeout=60.0):
        self.browser.open(url, timeout)

    def evaluate(self, expression, timeout=120.0):
        return self.browser.evaluate(expression, timeout)

    def viewport(self, width, height, ratio=1.0, mobile=False):
        self.browser.send("browsingContext.setViewport", {
            "context": self.browser.context, "viewport": {"width": width, "height": height},
            "devicePixelRatio": ratio})
        self.ratio = ratio

    def _actions(self, source):
        self.browser.send("input.performActions", {"context": self.browser.context,
                                                    "actions": [source]})

    def offline(self, offline):
        self.browser.send("emulation.setNetworkConditions", {
            "networkConditions": {"type": "offline"} if offline else None,
            "contexts": [self.browser.context]})

    def click(self, x, y):
        self._actions({"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                       "actions": [{"type": "pointerMove", "x": round(x), "y": round(y)},
                                   {"type": "pointerDown", "button": 0},
                                   {"type": "pointerUp", "button": 0}]})

    def key(self, name):
        value = self._keys[name]
        self._actions({"type": "key", "id": "keyboard",
                       "actions": [{"type": "keyDown", "value": value},
                                   {"type": "keyUp", "value": value}]})

    def screenshot(self, left, top, width, height):
        # Firefox scales a clip that does not start and end on whole CSS pixels, blending
        # what it shows: the clip is taken on whole CSS pixels and cut here.
        x0, y0 = math.floor(left), math.floor(top)
        x1, y1 = math.ceil(left + width), math.ceil(top + height)
        shot = self.browser.send("browsingContext.captureScreenshot", {
            "context": self.browser.context,
            "clip": {"type": "box", "x": x0, "y": y0, "width": x1 - x0, "height": y1 - y0}})
        shot_width, shot_height, channels, pixels = png_pixels(base64.b64decode(shot["data"]))
        return _cut(shot_width, channels, pixels, round((left - x0) * self.ratio),
                    round((top - y0) * self.ratio), round(width * self.ratio),
                    round(height * self.ratio), shot_height)


class WebKitEngine(Engine):
    """WebKitGTK: its viewport is its window's size, at one device pixel per CSS pixel."""

    name = "webkit"
    _keys = {"Tab": "Tab", "Enter": "Return", "End": "End", "Escape": "Escape", "?": "question"}

    def __init__(self, browser):
        self.browser = browser

    def open(self, url, timeout=60.0):
        self.browser.open(url, timeout)

    def evaluate(self, expression, timeout=120.0):
        return self.browser.evaluate(expression, timeout)

    def viewport(self, width, height, ratio=1.0, mobile=False):
        if ratio != 1:
            raise Unsupported(f"WebKitGTK has no device emulation: no device pixel ratio of "
                              f"{ratio}, only its screen's 1")
        self.browser.resize(width, height)

    def click(self, x, y):
        self.browser.click(x, y)

    def key(self, name):
        self.browser.key(self._keys[name])

    def offline(self, offline):
        raise Unsupported("WebKitGTK's view offers no way to take the network away")

    def screenshot(self, left, top, width, height):
        full_width, full_height, channels, pixels = self.browser.snapshot()
        return _cut(full_width, channels, pixels, round(left), round(top), round(width),
                    round(height), full_height)


def _cut(full_width, channels, pixels, left, top, width, height, full_height):
    """The box (device pixels) of a picture's rows, as screenshot gives it."""
    right, bottom = min(full_width, left + width), min(full_height, top + height)
    rows = [pixels[(y * full_width + left) * channels:(y * full_width + right) * channels]
            for y in range(top, bottom)]
    return right - left, bottom - top, channels, b"".join(rows)


class _Started:
    """The context manager `start` gives: the browser started, the engine around it."""

    def __init__(self, name, **options):
        if name not in ENGINES:
            raise ValueError(f"no engine {name}: {', '.join(ENGINES)}")
        self._name = name
        self._options = options
        self._browser = None

    def __enter__(self):
        if self._name == "chromium":
            self._browser = Chromium(**self._options)
            engine = ChromiumEngine
        elif self._name == "firefox":
            self._browser = Firefox(**self._options)
            engine = FirefoxEngine
        else:
            self._browser = WebKit(**self._options)
            engine = WebKitEngine
        return engine(self._browser.__enter__())

    def __exit__(self, *exc):
        return self._browser.__exit__(*exc)


def start(name, **options):
    """`with start("firefox") as engine:` the engine's browser, stopped when the block ends.
    Start it before any other thread of the process (Chromium's child dies with it)."""
    return _Started(name, **options)


def installed(name):
    """The engine's browser program, or None where it is not installed."""
    program = {"chromium": "/usr/bin/chromium", "firefox": "/usr/bin/firefox-esr",
               "webkit": "/usr/bin/Xvfb"}[name]
    if not os.access(program, os.X_OK):
        return None
    if name == "webkit":
        for typelib in ("WebKit-6.0.typelib", "Gtk-4.0.typelib"):
            if not glob.glob(f"/usr/lib/*/girepository-1.0/{typelib}") and \
               not os.path.isfile(f"/usr/lib/girepository-1.0/{typelib}"):
                return None
    return program
