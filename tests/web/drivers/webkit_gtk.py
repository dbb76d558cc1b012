"""WebKit, the engine of every iPad and iPhone browser, as Debian's WebKitGTK (gir1.2-webkit-6.0,
gir1.2-gtk-4.0 and python3-gi, so run this with /usr/bin/python3), for the browser tests.

A GTK window holding one WebView on a private Xvfb display of its own: pages are loaded,
scripts evaluated and snapshots taken through WebKit's own calls, with GLib's main loop
pumped until each answers or its deadline passes; input is real X input (xdotool, through
the X server's test extension) to the window, as a person's would be. WebKitGTK has no
device emulation: the viewport is the window's size, at one device pixel per CSS pixel.
The window goes when the `with` block ends, however it ends; the display, which GTK cannot
leave, when the process ends.
"""

import atexit
import ctypes
import json
import os
import signal
import subprocess
import time

from driven_browser import StartedOnEnter

XVFB = "/usr/bin/Xvfb"
XDOTOOL = "/usr/bin/xdotool"


class BrowserError(Exception):
    """WebKit could not start, or a page did not do what it was asked."""


def _die_with_parent():
    # Runs in the child before exec: if this process is killed outright, Xvfb goes too.
    pr_set_pdeathsig = 1
    ctypes.CDLL(None, use_errno=True).prctl(pr_set_pdeathsig, signal.SIGKILL)


class _Display:
    """The private Xvfb display of this process. GTK opens one display per process and
    cannot leave it, so the display lasts until the process ends (stopped by its pid then)."""

    process = None
    name = None

    @classmethod
    def open(cls, timeout):
        if cls.name is not None:
            return cls.name
        read_end, write_end = os.pipe()
        cls.process = subprocess.Popen(
            [XVFB, "-displayfd", str(write_end), "-screen", "0", "2600x2000x24", "-nolisten",
             "tcp", "-noreset"],
            pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, start_new_session=True, preexec_fn=_die_with_parent)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + timeout
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or cls.process.poll() is not None:
                raise BrowserError("Xvfb did not open a display")
            number += os.read(read_end, 16)
        os.close(read_end)
        cls.name = f":{number.decode().strip()}"
        atexit.register(cls.close)
        return cls.name

    @classmethod
    def close(cls):
        if cls.process is not None and cls.process.poll() is None:
            cls.process.terminate()
            try:
                cls.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                cls.process.kill()


class WebKit(StartedOnEnter):
    """One WebKitGTK view in a window on this process's private display."""

    def __init__(self, width=1000, height=900, start_timeout=60.0):
        self._size = (width, height)
        self._start_timeout = start_timeout
        self._window = None
        self.view = None
        self._window_id = None

    def _start(self):
        for program in (XVFB, XDOTOOL):
            if not os.access(program, os.X_OK):
                raise BrowserError(f"{program} is missing: ./dev installs xvfb and xdotool")
        if "GDK_BACKEND" not in os.environ:
            os.environ["DISPLAY"] = _Display.open(self._start_timeout)
            os.environ["GDK_BACKEND"] = "x11"
            os.environ["GDK_SCALE"] = "1"
            # No desktop session bus here: WebKit's accessibility bridge would wait for one.
            os.environ["NO_AT_BRIDGE"] = "1"
            os.environ["GTK_A11Y"] = "none"
        import gi  # noqa: PLC0415 - GTK must see the display chosen above
        gi.require_version("Gtk", "4.0")
        gi.require_version("WebKit", "6.0")
        gi.require_version("Gdk", "4.0")
        from gi.repository import Gdk, GLib, Gtk, WebKit as WebKitGtk  # noqa: PLC0415
        self._gdk, self._glib, self._gtk, self._webkit = Gdk, GLib, Gtk, WebKitGtk
        self._window = Gtk.Window()
        self._window.set_decorated(False)
        self._window.set_default_size(*self._size)
        settings = WebKitGtk.Settings()
        settings.set_property("allow-file-access-from-file-urls", True)
        settings.set_property("enable-developer-extras", False)
        session = WebKitGtk.NetworkSession.new_ephemeral()
        self.view = WebKitGtk.WebView(settings=settings, network_session=session)
        self._window.set_child(self.view)
        self._window.present()
        self._pump(lambda: self.view.get_width() > 0, "the window to show")
        found = self._xdotool("search", "--onlyvisible", "--pid", str(os.getpid()))
        windows = found.split()
        if not windows:
            raise BrowserError("the WebKit window is not on the display")
        self._window_id = windows[-1]
        # Keys go to the window under the pointer: there is no window manager to focus it.
        self._xdotool("mousemove", "--window", self._window_id, "0", "0")

    def _stop(self):
        if self._window is not None:
            self._window.destroy()
            self._window = None
            self._pump_for(0.1)

    # -- the main loop -------------------------------------------------------------------

    def _pump(self, done, what, timeout=60.0):
        context = self._glib.MainContext.default()
        deadline = time.monotonic() + timeout
        while not done():
            if time.monotonic() > deadline:
                raise BrowserError(f"WebKit: timed out waiting for {what}")
            context.iteration(False) or time.sleep(0.002)

    def _pump_for(self, seconds):
        context = self._glib.MainContext.default()
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            context.iteration(False) or time.sleep(0.002)

    def _xdotool(self, *arguments):
        done = subprocess.run([XDOTOOL, *arguments], capture_output=True, text=True,
                              timeout=30, env={**os.environ, "DISPLAY": os.environ['DISPLAY']})
        return done.stdout

    # -- pages ---------------------------------------------------------------------------

    def resize(self, width, height):
        """The viewport, as the window's size."""
        self._window.set_default_size(width, height)
        self._pump(lambda: (self.view.get_width(), self.view.get_height()) == (width, height),
                   f"the window at {width}x{height}")
        self._pump_for(0.05)

    def open(self, url, timeout=60.0):
        finished = []
        failed = []
        handlers = [
            self.view.connect("load-changed", lambda _v, event: finished.append(event)
                              if event == self._webkit.LoadEvent.FINISHED else None),
            self.view.connect("load-failed", lambda _v, _e, uri, error:
                              failed.append(f"{uri}: {error.message}") or False),
        ]
        try:
            self.view.load_uri(url)
            self._pump(lambda: finished or failed, f"{url} to load", timeout)
        finally:
            for handler in handlers:
                self.view.disconnect(handler)
        if failed:
            raise BrowserError(failed[0])

    def evaluate(self, expression, timeout=120.0):
        """The value of a JavaScript expression in the page, as JSON gives it; a promise is
        awaited."""
        body = (f"const value = await ({expression}); "
                "return value === undefined ? 'null' : JSON.stringify(value);")
        answers = []
        self.view.call_async_javascript_function(
            body, -1, None, None, None, None, lambda view, result: answers.append(result))
        self._pump(lambda: answers, "a script's answer", timeout)
        try:
            value = self.view.call_async_javascript_function_finish(answers[0])
        except self._glib.Error as error:
            raise BrowserError(f"the page threw: {error.message}") from None
        return json.loads(value.to_string())

    def snapshot(self):
        """The viewport as the screen shows it: (width, height, channels, bytes), row by row."""
        answers = []
        self.view.get_snapshot(self._webkit.SnapshotRegion.VISIBLE,
                               self._webkit.SnapshotOptions.NONE, None,
                               lambda view, result: answers.append(result))
        self._pump(lambda: answers, "a snapshot")
        texture = self.view.get_snapshot_finish(answers[0])
        pixbuf = self._gdk.pixbuf_get_from_texture(texture)
        width, height = pixbuf.get_width(), pixbuf.get_height()
        channels, stride = pixbuf.get_n_channels(), pixbuf.get_rowstride()
        data = pixbuf.get_pixels()
        rows = [data[y * stride:y * stride + width * channels] for y in range(height)]
        return width, height, channels, b"".join(rows)

    # -- input ---------------------------------------------------------------------------

    def click(self, x, y):
        """A press and release of the left button at (x, y) of the viewport."""
        self._xdotool("mousemove", "--window", self._window_id, str(round(x)), str(round(y)))
        self._pump_for(0.05)
        self._xdotool("mousedown", "1")
        self._pump_for(0.02)
        self._xdotool("mouseup", "1")
        self._pump_for(0.05)

    def key(self, name):
        """One key pressed and released (an X key name: Tab, Return, End, question...)."""
        self._xdotool("key", name)
        self._pump_for(0.05)
