"""What the three browser drivers share: a browser started on entering a `with` block and
stopped however the block ends, and, for the two driven over a WebSocket (Chromium's DevTools
protocol, Firefox's WebDriver BiDi), the tail of their output for a failure's message and a
command sent and its reply awaited while the events that arrive meanwhile are kept."""

import json
import os
import signal
import subprocess
import time

import websocket


def stop_process_group(process):
    """Ends a browser started in a session of its own: asked to stop, then killed, each given
    10 s; then whatever is left of its process group (its page and helper processes)."""
    if process.poll() is None:
        for sig, wait in ((signal.SIGTERM, 10), (signal.SIGKILL, 10)):
            try:
                os.killpg(process.pid, sig)
            except ProcessLookupError:
                break
            try:
                process.wait(timeout=wait)
                break
            except subprocess.TimeoutExpired:
                continue
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


class StartedOnEnter:
    """Calls the driver's _start on entering and its _stop on leaving; a start that fails half
    way stops what it had started."""

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self._stop()
            raise
        return self

    def __exit__(self, *exc):
        self._stop()


class OutputTail:
    """The last lines a browser wrote to its standard error, for a failure's message; the
    driver names its browser (_name) and keeps self._process and self._stderr_tail."""

    _name = "the browser"

    def _read_stderr(self, lines):
        for raw in self._process.stderr:
            line = raw.decode("utf-8", "replace").rstrip()
            self._stderr_tail = (self._stderr_tail + [line])[-20:]
            lines.put(line)
        lines.put(None)

    def _failure(self, what):
        tail = "\n  ".join(self._stderr_tail) or "(nothing)"
        return f"{self._name} {what}; its last output:\n  {tail}"


class JsonCommands(OutputTail):
    """Commands as JSON messages over self._socket, numbered from self._next_id; replies are
    matched by number, events kept in self.events. A driver names its error class (_error), its
    protocol (_protocol) and tells a failed reply (_reply_error) and an event (_is_event)."""

    _error = Exception
    _protocol = "protocol"

    def _reply_error(self, message):
        raise NotImplementedError

    def _is_event(self, message):
        raise NotImplementedError

    def _receive(self, deadline):
        remaining = deadline - time.monotonic()
        if remaining <= 0:
            raise self._error("the page did not answer in time")
        self._socket.settimeout(remaining)
        try:
            return json.loads(self._socket.recv())
        except websocket.WebSocketTimeoutException:
            raise self._error("the page did not answer in time") from None
        except websocket.WebSocketConnectionClosedException:
            raise self._error(self._failure(f"closed its {self._protocol} connection")) from None

    def send(self, method, params=None, timeout=60.0):
        """Sends one command and returns its result; events that arrive meanwhile are kept."""
        self._next_id += 1
        message_id = self._next_id
        self._socket.send(json.dumps({"id": message_id, "method": method,
                                      "params": params or {}}))
        deadline = time.monotonic() + timeout
        while True:
            message = self._receive(deadline)
            if message.get("id") == message_id:
                error = self._reply_error(message)
                if error is not None:
                    raise self._error(f"{method}: {error}")
                return message.get("result", {})
            if self._is_event(message):
                self.events.append(message)
