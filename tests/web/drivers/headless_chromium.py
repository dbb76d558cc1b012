"""The browser edition in a real browser, for its test and its timings.

SiteServer serves a folder on 127.0.0.1 on a free port; Chromium starts Debian's headless
Chromium with a fresh profile and drives one page over the DevTools protocol (Debian's
python3-websocket, so run this with /usr/bin/python3). Every wait has a deadline and ends
on a condition the browser reports: a protocol reply, an event, a promise settling. Both
clean up after themselves when their `with` block ends, however it ends.
"""

import ctypes
import fnmatch
import functools
import http.server
import json
import os
import queue
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websocket

from driven_browser import JsonCommands, StartedOnEnter, stop_process_group

CHROMIUM = "/usr/bin/chromium"


class BrowserError(Exception):
    """Chromium could not start, or a page did not do what it was asked."""


class _SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".ttf": "font/ttf",
        ".woff2": "font/woff2",
        ".webmanifest": "application/manifest+json",
    }

    def setup(self):
        super().setup()
        self.wfile = _CountingWriter(self.wfile, self.server)

    def send_head(self):
        # A file the server is told to refuse fails to load, as one a school's filter blocks.
        path = self.path.split("?", 1)[0]
        if any(fnmatch.fnmatch(path, pattern) for pattern in self.server.refused):
            self.send_error(404, "Refused for the test")
            return None
        return super().send_head()

    def end_headers(self):
        # A rebuilt module must never come from the browser's cache, unless the server is
        # a plain one, as a static host is.
        if self.server.cache_control:
            self.send_header("Cache-Control", self.server.cache_control)
        super().end_headers()

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        if self.server.log_requests:
            super().log_message(format, *args)


class _CountingWriter:
    """The connection's writes, counted into the server's bytes_sent."""

    def __init__(self, stream, server):
        self._stream = stream
        self._server = server

    def write(self, data):
        written = self._stream.write(data)
        with self._server.count_lock:
            self._server.bytes_sent += len(data)
        return written

    def __getattr__(self, name):
        return getattr(self._stream, name)


class _QuietServer(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A browser that closes while it still loads (a service worker filling its cache,
        # say) is no fault of the server's.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


class SiteServer:
    """A static server for one folder, on 127.0.0.1 only. cache_control=None serves without
    a Cache-Control header, as a plain static host does; bytes_sent counts every byte of
    every reply, headers included."""

    def __init__(self, folder, port=0, log_requests=False, cache_control="no-store"):
        handler = functools.partial(_SiteHandler, directory=os.fspath(folder))
        self._server = _QuietServer(("127.0.0.1", port), handler)
        self._server.daemon_threads = True
        self._server.log_requests = log_requests
        self._server.cache_control = cache_control
        self._server.bytes_sent = 0
        self._server.count_lock = threading.Lock()
        self._server.refused = []
        self._thread = None

    def refuse(self, patterns):
        """Answers 404 from now on for the paths matching any of these (fnmatch) patterns."""
        self._server.refused = list(patterns)

    @property
    def bytes_sent(self):
        with self._server.count_lock:
            return self._server.bytes_sent

    @property
    def origin(self):
        host, port = self._server.server_address[:2]
        return f"http://{host}:{port}"

    def serve_forever(self):
        self._server.serve_forever()

    def __enter__(self):
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._server.shutdown()
        self._server.server_close()
        self._thread.join()


def _die_with_parent():
    # Runs in the child before exec: if this process is killed outright, Chromium goes too.
    pr_set_pdeathsig = 1
    ctypes.CDLL(None, use_errno=True).prctl(pr_set_pdeathsig, signal.SIGKILL)


class Chromium(StartedOnEnter, JsonCommands):
    """Headless Chromium on a fresh profile, driving one page over the DevTools protocol.

    Start it before any other thread of this process (SiteServer's included): the child
    is set to die with its parent before it runs Chromium.
    """

    _error = BrowserError
    _protocol = "DevTools"
    _name = "Chromium"

    def _reply_error(self, message):
        return message["error"] if "error" in message else None

    def _is_event(self, message):
        return "method" in message

    def __init__(self, start_timeout=60.0, extra_flags=()):
        self._start_timeout = start_timeout
        self._extra_flags = list(extra_flags)
        self._profile = None
        self._process = None
        self._stderr_tail = []
        self._socket = None
        self._next_id = 0
        self.events = []  # every protocol event received, in order

    # -- start and stop ------------------------------------------------------------------

    def _start(self):
        if not os.access(CHROMIUM, os.X_OK):
            raise BrowserError(f"{CHROMIUM} is missing: install Debian's chromium (./dev web does)")
        self._profile = tempfile.mkdtemp(prefix="ct-chromium-")
        command = [
            CHROMIUM,
            "--headless=new",
            "--disable-gpu",
            "--no-first-run",
            "--no-default-browser-check",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            f"--user-data-dir={self._profile}",
            "--force-device-scale-factor=1",
            "--remote-debugging-address=127.0.0.1",
            "--remote-debugging-port=0",
            *self._extra_flags,
            "about:blank",
        ]
        if os.geteuid() == 0:
            command.insert(1, "--no-sandbox")  # Chromium refuses its sandbox to root
        # Chromium keeps its singleton socket in the temporary folder: inside the profile,
        # it goes with the profile.
        temporary = os.path.join(self._profile, "tmp")
        os.mkdir(temporary)
        self._process = subprocess.Popen(
            command,
            env={**os.environ, "TMPDIR": temporary},
            stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE,
            start_new_session=True,
            preexec_fn=_die_with_parent,
        )
        lines = queue.Queue()
        threading.Thread(target=self._read_stderr, args=(lines,), daemon=True).start()
        deadline = time.monotonic() + self._start_timeout
        browser_url = None
        while browser_url is None:
            try:
                line = lines.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                raise BrowserError(self._failure("did not open its DevTools endpoint in "
                                                 f"{self._start_timeout:.0f} s")) from None
            if line is None:
                status = self._process.wait()
                raise BrowserError(self._failure(f"exited with status {status} before "
                                                 "opening its DevTools endpoint"))
            match = re.search(r"DevTools listening on (ws://\S+)", line)
            if match:
                browser_url = match.group(1)
        port = int(re.match(r"ws://[^:/]+:(\d+)/", browser_url).group(1))
        self._socket = websocket.create_connection(self._page_socket_url(port), timeout=30,
                                                   suppress_origin=True)


    @staticmethod
    def _page_socket_url(port):
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=30) as reply:
            targets = json.load(reply)
        pages = [t for t in targets if t.get("type") == "page"]
        if not pages:
            raise BrowserError("Chromium started without a page")
        return pages[0]["webSocketDebuggerUrl"]

    def _stop(self):
        if self._socket is not None:
            try:
                self._socket.close()
            except OSError:
                pass
        if self._process is not None:
            # Renderers and helpers share the browser's process group; none may outlive it.
            stop_process_group(self._process)
        if self._profile is not None:
            shutil.rmtree(self._profile, ignore_errors=True)

    def renderer_cpu_seconds(self):
        """CPU time used so far by each of this browser's page processes (user + system),
        by process id.

        On a machine whose cores other work shares, this, unlike the page's clock, counts
        only what the page computed. Chromium may keep more than one page process (a spare
        one, the one of the page before); the one that ran a job is the one that grew most.
        """
        seconds = {}
        ticks_per_second = os.sysconf("SC_CLK_TCK")
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/stat") as stat_file:
                    stat = stat_file.read()
                with open(f"/proc/{entry}/cmdline", "rb") as cmdline_file:
                    cmdline = cmdline_file.read()
            except OSError:
                continue  # gone meanwhile
            # The fields after the command name, which is in parentheses and may hold spaces:
            # state, ppid, pgrp, ..., utime and stime as fields 14 and 15 of the whole line.
            fields = stat[stat.rindex(")") + 2:].split()
            if int(fields[2]) == self._process.pid and b"--type=renderer" in cmdline:
                seconds[int(entry)] = (int(fields[11]) + int(fields[12])) / ticks_per_second
        return seconds

    # -- the protocol --------------------------------------------------------------------

    def wait_for_event(self, method, since=0, timeout=60.0):
        """The first event named `method` at or after index `since` of self.events."""
        deadline = time.monotonic() + timeout
        index = since
        while True:
            for event in self.events[index:]:
                if event["method"] == method:
                    return event
            index = len(self.events)
            message = self._receive(deadline)
            if "method" in message:
                self.events.append(message)

    def open(self, url, timeout=60.0):
        """Loads a page and returns once its load event has fired."""
        since = len(self.events)
        result = self.send("Page.navigate", {"url": url}, timeout)
        if result.get("errorText"):
            raise BrowserError(f"{url}: {result['errorText']}")
        self.wait_for_event("Page.loadEventFired", since, timeout)

    def evaluate(self, expression, timeout=120.0):
        """The value of a JavaScript expression in the page; a promise is awaited."""
        result = self.send("Runtime.evaluate", {
            "expression": expression,
            "awaitPromise": True,
            "returnByValue": True,
        }, timeout)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise BrowserError(f"the page threw: {text}")
        return result["result"].get("value")
