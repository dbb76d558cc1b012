"""The class server as the tests run it: started on 127.0.0.1 on a free port with a data folder
of the test's own, its log kept, stopped (or killed) by its pid; and small clients that speak
to it from a chosen loopback address (127.0.0.0/8 is all this machine's, so each simulated
browser can have an address of its own, as the limits per address see it): HTTP/1.1 requests
and a WebSocket client that can also send frames no browser would.
"""

import base64
import http.client
import json
import os
import signal
import socket
import struct
import subprocess
import tempfile
import threading
import time

LOOPBACK = "127.0.0.1"


def free_port():
    with socket.socket() as probe:
        probe.bind((LOOPBACK, 0))
        return probe.getsockname()[1]


def stub_site(folder):
    """A site folder holding the student's page alone: enough for the interface's tests."""
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "join.html"), "w", encoding="utf-8") as page:
        page.write("<!DOCTYPE html><title>Join the class</title>\n")
    return folder


class Server:
    """`with Server(binary, site) as server:` the server running; `server.kill()` ends it with
    SIGKILL and `server.start()` starts it again on the same port and data."""

    def __init__(self, binary, site, data=None, port=None, extra=()):
        self.binary = binary
        self.site = site
        self._own = tempfile.mkdtemp(prefix="ct-class-server-")
        self.data = data or os.path.join(self._own, "data")
        self.port = port or free_port()
        self.extra = list(extra)
        self.process = None
        self.log_lines = []
        self._log_lock = threading.Lock()
        self._listening = threading.Event()

    @property
    def origin(self):
        return f"http://{LOOPBACK}:{self.port}"

    def start(self, timeout=60.0):
        self._listening.clear()
        command = [self.binary, "--port", str(self.port), "--bind", LOOPBACK, "--data", self.data,
                   "--site", self.site, *self.extra]
        self.process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT)
        threading.Thread(target=self._read_log, args=(self.process,), daemon=True).start()
        if not self._listening.wait(timeout):
            raise RuntimeError(f"the server did not listen in {timeout:.0f} s: {self.log()}")
        return self

    def _read_log(self, process):
        for raw in process.stdout:
            line = raw.decode("utf-8", "replace").rstrip("\n")
            with self._log_lock:
                self.log_lines.append(line)
            if ": listening on " in line:
                self._listening.set()

    def log(self):
        with self._log_lock:
            return "\n".join(self.log_lines)

    def await_log(self, text, timeout=30.0):
        """The first log line holding `text`, awaited."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with self._log_lock:
                for line in self.log_lines:
                    if text in line:
                        return line
            time.sleep(0.02)
        raise AssertionError(f"no log line holds {text!r}:\n{self.log()}")

    def alive(self):
        return self.process is not None and self.process.poll() is None

    def kill(self):
        """SIGKILL, by the server's pid: nothing it had not committed survives."""
        os.kill(self.process.pid, signal.SIGKILL)
        self.process.wait(timeout=30)

    def finish(self):
        """Stops the server by its pid: what went wrong, if anything (an exit status other
        than 0, a report of the sanitizers)."""
        status = self.stop()
        problems = [] if status == 0 else [f"the server stopped with status {status}"]
        for line in self.log_lines:
            if any(mark in line for mark in ("AddressSanitizer", "LeakSanitizer",
                                             "runtime error:")):
                problems.append(f"the sanitizers: {line}")
        return problems

    def stop(self):
        if self.alive():
            os.kill(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                os.kill(self.process.pid, signal.SIGKILL)
                self.process.wait(timeout=30)
        return self.process.returncode

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
        subprocess.run(["rm", "-rf", self._own], check=False)


class Client:
    """HTTP/1.1 to the server from one loopback address, one connection kept alive."""

    def __init__(self, server, address=LOOPBACK, timeout=60.0):
        self.server = server
        self.address = address
        self.timeout = timeout
        self._connection = None

    def _connect(self):
        self._connection = http.client.HTTPConnection(LOOPBACK, self.server.port,
                                                      timeout=self.timeout,
                                                      source_address=(self.address, 0))

    def request(self, method, path, body=None, secret=None, headers=None):
        """(status, the body read as JSON where it is JSON, else its text)."""
        sent = {"Content-Type": "application/json"} if method == "POST" else {}
        if secret:
            sent["Authorization"] = f"Bearer {secret}"
        sent.update(headers or {})
        data = body if isinstance(body, (bytes, str)) or body is None else json.dumps(body)
        if method == "POST" and data is None:
            data = "{}"
        for attempt in range(2):
            if self._connection is None:
                self._connect()
            try:
                self._connection.request(method, path, body=data, headers=sent)
                response = self._connection.getresponse()
                text = response.read().decode("utf-8", "replace")
                if response.getheader("Connection", "").lower() == "close":
                    self.close()
                break
            except (http.client.RemoteDisconnected, ConnectionResetError, BrokenPipeError):
                # A kept connection the server closed meanwhile: once more on a new one.
                self.close()
                if attempt == 1:
                    raise
        try:
            return response.status, json.loads(text)
        except ValueError:
            return response.status, text

    def close(self):
        if self._connection is not None:
            self._connection.close()
        self._connection = None


def raw_exchange(server, data, address=LOOPBACK, timeout=10.0):
    """Bytes sent as they are on a new connection, and every byte answered until it closes."""
    with socket.create_connection((LOOPBACK, server.port), timeout=timeout,
                                  source_address=(address, 0)) as connection:
        connection.sendall(data)
        answered = b""
        try:
            while True:
                chunk = connection.recv(65536)
                if not chunk:
                    break
                answered += chunk
        except (ConnectionResetError, socket.timeout):
            pass
        return answered


class WebSocket:
    """A WebSocket client: the opening handshake, masked frames as a browser sends them, and
    frames a browser never sends (unmasked, unknown opcodes, oversized) for the hostile cases."""

    def __init__(self, server, path, address=LOOPBACK, timeout=30.0, origin=None):
        self.socket = socket.create_connection((LOOPBACK, server.port), timeout=timeout,
                                               source_address=(address, 0))
        key = base64.b64encode(os.urandom(16)).decode()
        request = (f"GET {path} HTTP/1.1\r\nHost: {LOOPBACK}:{server.port}\r\n"
                   "Upgrade: websocket\r\nConnection: Upgrade\r\n"
                   f"Sec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n")
        if origin:
            request += f"Origin: {origin}\r\n"
        self.socket.sendall((request + "\r\n").encode())
        self._buffer = b""
        while b"\r\n\r\n" not in self._buffer:
            chunk = self.socket.recv(65536)
            if not chunk:
                break
            self._buffer += chunk
        head, _, self._buffer = self._buffer.partition(b"\r\n\r\n")
        self.status = int(head.split(b" ", 2)[1]) if head else 0
        self.head = head.decode("latin-1")

    def send_frame(self, opcode, payload, masked=True, fin=True, length=None):
        payload = payload.encode() if isinstance(payload, str) else payload
        size = len(payload) if length is None else length
        header = bytes([(0x80 if fin else 0) | opcode])
        mask_bit = 0x80 if masked else 0
        if size < 126:
            header += bytes([mask_bit | size])
        elif size < 65536:
            header += bytes([mask_bit | 126]) + struct.pack("!H", size)
        else:
            header += bytes([mask_bit | 127]) + struct.pack("!Q", size)
        if masked:
            mask = os.urandom(4)
            payload = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
            header += mask
        self.socket.sendall(header + payload)

    def send_text(self, text):
        self.send_frame(0x1, text)

    def _read(self, count):
        while len(self._buffer) < count:
            chunk = self.socket.recv(65536)
            if not chunk:
                raise ConnectionError("closed")
            self._buffer += chunk
        data, self._buffer = self._buffer[:count], self._buffer[count:]
        return data

    def receive(self, with_fin=False):
        """(opcode, payload) of the next frame from the server (and whether it ends its
        message); pings answered."""
        while True:
            first, second = self._read(2)
            size = second & 0x7F
            if size == 126:
                size = struct.unpack("!H", self._read(2))[0]
            elif size == 127:
                size = struct.unpack("!Q", self._read(8))[0]
            payload = self._read(size)
            opcode = first & 0x0F
            if opcode == 0x9:
                self.send_frame(0xA, payload)
                continue
            return (opcode, payload, bool(first & 0x80)) if with_fin else (opcode, payload)

    def receive_view(self):
        """The next text message as JSON, whole however many frames it came in;
        ConnectionError once the server closed."""
        message = b""
        while True:
            opcode, payload, last = self.receive(with_fin=True)
            if opcode == 0x8:
                code = struct.unpack("!H", payload[:2])[0] if len(payload) >= 2 else None
                raise ConnectionError(f"closed {code} {payload[2:].decode('utf-8', 'replace')}")
            if opcode in (0x0, 0x1):
                message += payload
                if last:
                    return json.loads(message)

    def close_code(self):
        """The code the server closes the channel with (None: the connection just ended)."""
        try:
            while True:
                opcode, payload = self.receive()
                if opcode == 0x8:
                    return struct.unpack("!H", payload[:2])[0] if len(payload) >= 2 else 1005
        except (ConnectionError, OSError):
            return None

    def close(self):
        try:
            self.socket.close()
        except OSError:
            pass

