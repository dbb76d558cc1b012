"""Debian's Firefox ESR, headless, driven over WebDriver BiDi (Debian's python3-websocket, so
run this with /usr/bin/python3), for the browser tests in Gecko.

Firefox starts on a fresh profile with its remote agent on a free port of 127.0.0.1, which
it names on its standard error; one BiDi session drives its first tab. Every wait has a
deadline and ends on a reply or an event. The browser and its profile go when the `with`
block ends, however it ends.
"""

import json
import os
import queue
import re
import shutil
import subprocess
import tempfile
import threading
import time

import websocket

from driven_browser import JsonCommands, StartedOnEnter, stop_process_group

FIREFOX = "/usr/bin/firefox-esr"

# Nothing of Firefox's own reaches for the network (there is none), and nothing asks first.
PREFERENCES = {
    "app.update.auto": False,
    "app.update.enabled": False,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "extensions.update.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "services.settings.server": "http://127.0.0.1:9/",
    "messaging-system.rsexperimentloader.enabled": False,
    "toolkit.telemetry.enabled": False,
}


class BrowserError(Exception):
    """Firefox could not start, or a page did not do what it was asked."""


class Firefox(StartedOnEnter, JsonCommands):
    """Headless Firefox on a fresh profile, one BiDi session on its first tab."""

    _error = BrowserError
    _protocol = "BiDi"
    _name = "Firefox"

    def _reply_error(self, message):
        if message.get("type") != "error":
            return None
        return f"{message.get('error')}: {message.get('message')}"

    def _is_event(self, message):
        return message.get("type") == "event"

    def __init__(self, start_timeout=60.0):
        self._start_timeout = start_timeout
        self._profile = None
        self._process = None
        self._stderr_tail = []
        self._socket = None
        self._next_id = 0
        self.events = []  # every BiDi event received, in order
        self.context = None

    def _start(self):
        if not os.access(FIREFOX, os.X_OK):
            raise BrowserError(f"{FIREFOX} is missing: install Debian's firefox-esr (./dev does)")
        self._profile = tempfile.mkdtemp(prefix="ct-firefox-")
        with open(os.path.join(self._profile, "user.js"), "w", encoding="utf-8") as user:
            for name, value in PREFERENCES.items():
                user.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        command = [FIREFOX, "--headless", "--no-remote", "--profile", self._profile,
                   "--remote-debugging-port=0", "about:blank"]
        self._process = subprocess.Popen(
            command, env={**os.environ, "MOZ_CRASHREPORTER_DISABLE": "1", "TMPDIR": self._profile},
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
            start_new_session=True)
        lines = queue.Queue()
        threading.Thread(target=self._read_stderr, args=(lines,), daemon=True).start()
        deadline = time.monotonic() + self._start_timeout
        address = None
        while address is None:
            try:
                line = lines.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                raise BrowserError(self._failure("did not open its BiDi endpoint in time")) from None
            if line is None:
                raise BrowserError(self._failure(f"exited with status {self._process.wait()}"))
            match = re.search(r"WebDriver BiDi listening on (ws://\S+)", line)
            if match:
                address = match.group(1)
        self._socket = websocket.create_connection(f"{address}/session", timeout=30,
                                                   suppress_origin=True)
        self.send("session.new", {"capabilities": {"alwaysMatch": {"acceptInsecureCerts": True}}})
        tree = self.send("browsingContext.getTree", {"maxDepth": 0})
        self.context = tree["contexts"][0]["context"]


    def _stop(self):
        if self._socket is not None:
            try:
                self.send("session.end", timeout=5)
            except (BrowserError, OSError, websocket.WebSocketException):
                pass
            try:
                self._socket.close()
            except OSError:
                pass
        if self._process is not None:  # its content processes share its process group
            stop_process_group(self._process)
        if self._profile is not None:
            shutil.rmtree(self._profile, ignore_errors=True)

    def open(self, url, timeout=60.0):
        """Loads a page and returns once its load event has fired."""
        self.send("browsingContext.navigate", {"context": self.context, "url": url,
                                                "wait": "complete"}, timeout)

    def evaluate(self, expression, timeout=120.0):
        """The value of a JavaScript expression in the page, as JSON gives it; a promise is
        awaited."""
        wrapped = (f"(async () => {{ const value = await ({expression}); "
                   "return value === undefined ? 'null' : JSON.stringify(value); })()")
        result = self.send("script.evaluate", {
            "expression": wrapped, "target": {"context": self.context}, "awaitPromise": True,
            "resultOwnership": "none"}, timeout)
        if result.get("type") == "exception":
            details = result.get("exceptionDetails", {})
            raise BrowserError(f"the page threw: {details.get('text')}")
        return json.loads(result["result"]["value"])
