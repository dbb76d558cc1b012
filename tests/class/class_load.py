#!/usr/bin/python3
"""A load on the class server over loopback: classes of students, each student a browser of
its own address (127.0.0.0/8 is all this machine's), joining, predicting and sending a run,
while each class's projector view listens on its live channel. It reports the runs
acknowledged and their throughput, the time from a run's sending to its showing on its
class's projector (median and 99th percentile), and whether anything was lost: every
acknowledged run must be in its class's view and in its projector's last view.

By hand, the full size (30 classes of 30 students), against a server it starts itself:
  class_load.py --start BUILD/class/clarvel-tamsel-class --classes 30 --students 30
or against a running server: class_load.py --origin http://127.0.0.1:8080 ...
Students who get no answer (a server gone) send again after a while, as a student presses
"Send my run" again; projectors open a new channel by themselves, as the page does.
"""

import argparse
import asyncio
import base64
import json
import os
import random
import statistics
import struct
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from server_under_test import Server, stub_site  # noqa: E402

ACTIVITIES = ("clarvel-predict", "tamsel1-pool", "clarvel-split")


def student_address(class_index, student_index):
    n = class_index * 1000 + student_index
    return f"127.{2 + n // 64000}.{(n // 250) % 256}.{1 + n % 250}"


def teacher_address(class_index):
    return f"127.1.{class_index // 250}.{1 + class_index % 250}"


class Http:
    """HTTP/1.1 from one address, its connection kept alive."""

    def __init__(self, host, port, address):
        self.host, self.port, self.address = host, port, address
        self.reader = self.writer = None

    async def request(self, method, path, body=None, secret=None, timeout=60.0):
        return await asyncio.wait_for(self._request(method, path, body, secret), timeout)

    async def _request(self, method, path, body, secret):
        data = b"" if body is None else json.dumps(body).encode()
        head = [f"{method} {path} HTTP/1.1", f"Host: {self.host}:{self.port}"]
        if method == "POST":
            head += ["Content-Type: application/json", f"Content-Length: {len(data)}"]
        if secret:
            head.append(f"Authorization: Bearer {secret}")
        if self.writer is None:
            self.reader, self.writer = await asyncio.open_connection(
                self.host, self.port, local_addr=(self.address, 0))
        try:
            self.writer.write(("\r\n".join(head) + "\r\n\r\n").encode() + data)
            await self.writer.drain()
            status_line = await self.reader.readline()
            if not status_line:
                raise ConnectionError("closed")
            status = int(status_line.split()[1])
            length, close = 0, False
            while True:
                line = (await self.reader.readline()).decode("latin-1").strip()
                if not line:
                    break
                name, _, value = line.partition(":")
                if name.lower() == "content-length":
                    length = int(value)
                elif name.lower() == "connection" and value.strip().lower() == "close":
                    close = True
            payload = await self.reader.readexactly(length)
        except (OSError, asyncio.IncompleteReadError, ConnectionError, ValueError):
            self.close()
            raise ConnectionError("no answer")
        if close:
            self.close()
        return status, json.loads(payload) if payload else None

    def close(self):
        if self.writer is not None:
            self.writer.close()
        self.reader = self.writer = None


class Projector:
    """A class's projector view on its live channel: each view and when it came; a new
    channel after a drop, as the page opens one."""

    def __init__(self, load, code, key, address):
        self.load, self.code, self.key, self.address = load, code, key, address
        self.first_seen = {}  # student id -> when a view first showed the run
        self.last_view = None
        self.reconnects = 0
        self.stopped = False

    async def run(self):
        attempt = 0
        while not self.stopped:
            try:
                await self._listen()
                attempt = 0
            except (OSError, asyncio.IncompleteReadError, ConnectionError):
                pass
            if self.stopped:
                break
            self.reconnects += 1
            await asyncio.sleep(min(8.0, 0.5 * 2 ** attempt) * (0.8 + 0.4 * self.load.random.random()))
            attempt += 1

    async def _listen(self):
        reader, writer = await asyncio.open_connection(self.load.host, self.load.port,
                                                       local_addr=(self.address, 0))
        try:
            key = base64.b64encode(os.urandom(16)).decode()
            writer.write((f"GET /api/classes/{self.code}/live HTTP/1.1\r\n"
                          f"Host: {self.load.host}:{self.load.port}\r\nUpgrade: websocket\r\n"
                          f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                          "Sec-WebSocket-Version: 13\r\n\r\n").encode())
            await reader.readuntil(b"\r\n\r\n")
            self._send(writer, 0x1, json.dumps({"key": self.key}).encode())
            message = b""
            while not self.stopped:
                first, second = await reader.readexactly(2)
                size = second & 0x7F
                if size == 126:
                    size = struct.unpack("!H", await reader.readexactly(2))[0]
                elif size == 127:
                    size = struct.unpack("!Q", await reader.readexactly(8))[0]
                payload = await reader.readexactly(size)
                opcode = first & 0x0F
                if opcode == 0x9:
                    self._send(writer, 0xA, payload)
                elif opcode == 0x8:
                    raise ConnectionError("closed")
                elif opcode in (0x0, 0x1):
                    # A message may come in several frames, the last one marked.
                    message += payload
                    if first & 0x80:
                        self._view(json.loads(message))
                        message = b""
        finally:
            writer.close()

    @staticmethod
    def _send(writer, opcode, payload):
        mask = os.urandom(4)
        writer.write(bytes([0x80 | opcode, 0x80 | len(payload)]) + mask +
                     bytes(b ^ mask[i % 4] for i, b in enumerate(payload)))

    def _view(self, view):
        now = time.monotonic()
        self.last_view = view
        for student in view.get("students", []):
            if student["submitted"] and student["id"] not in self.first_seen:
                self.first_seen[student["id"]] = now


class Load:
    def __init__(self, origin, classes, students, seed=1, spread=5.0):
        host_port = origin.split("//", 1)[1].rstrip("/")
        self.host, _, port = host_port.partition(":")
        self.port = int(port)
        self.classes, self.students, self.spread = classes, students, spread
        self.random = random.Random(seed)
        self.sent = {}      # (class, student id) -> when the run was sent
        self.acked = {}     # (class, student id) -> when it was acknowledged
        self.resent = 0
        self.projectors = []
        self.codes = []

    async def start_classes(self):
        for c in range(self.classes):
            teacher = Http(self.host, self.port, teacher_address(c))
            status, started = await teacher.request(
                "POST", "/api/classes", {"activity": ACTIVITIES[c % len(ACTIVITIES)]})
            assert status == 200, started
            teacher.close()
            code = started["code"].replace("-", "")
            self.codes.append((code, started["key"]))
            self.projectors.append(Projector(self, code, started["key"], teacher_address(c)))

    async def student(self, c, s):
        code, _ = self.codes[c]
        await asyncio.sleep(self.random.random() * self.spread)
        http = Http(self.host, self.port, student_address(c, s))
        status, joined = await self._persist(http, "POST", f"/api/classes/{code}/join",
                                             {"nickname": f"s{c}-{s}"})
        assert status == 200, joined
        token = joined["token"]
        if ACTIVITIES[c % len(ACTIVITIES)] != "tamsel1-pool":
            status, _ = await self._persist(http, "POST", f"/api/classes/{code}/prediction",
                                            {"prediction": str(self.random.randint(0, 60))},
                                            token)
            assert status == 200
        await asyncio.sleep(self.random.random() * self.spread / 5)
        body = {"settings": joined["settings"], "seed": joined["seed"]}
        self.sent[(c, joined["student"])] = time.monotonic()
        status, ran = await self._persist(http, "POST", f"/api/classes/{code}/run", body, token)
        assert status == 200 and ran["submitted"], ran
        self.acked[(c, joined["student"])] = time.monotonic()
        http.close()

    async def _persist(self, http, method, path, body=None, secret=None):
        """The request, sent again after a while until it is answered: a student pressing
        the button again while the server is away."""
        for attempt in range(60):
            try:
                return await http.request(method, path, body, secret)
            except (ConnectionError, OSError, asyncio.TimeoutError):
                self.resent += 1
                await asyncio.sleep(0.25 + 0.25 * self.random.random())
        raise ConnectionError(f"{path}: no answer in a minute")

    async def run(self, during=None):
        """The whole load; `during(load)` runs beside the students (the restart test's kill)."""
        await self.start_classes()
        listening = [asyncio.ensure_future(p.run()) for p in self.projectors]
        await asyncio.sleep(0.3)
        started = time.monotonic()
        students = [self.student(c, s) for c in range(self.classes) for s in range(self.students)]
        work = [asyncio.gather(*students)]
        if during:
            work.append(during(self))
        await asyncio.gather(*work)
        elapsed = time.monotonic() - started
        # The projectors catch up: each has every acknowledged run of its class in view.
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and not self.caught_up():
            await asyncio.sleep(0.05)
        for projector in self.projectors:
            projector.stopped = True
        for task in listening:
            task.cancel()
        await asyncio.gather(*listening, return_exceptions=True)
        return await self.summary(elapsed)

    def caught_up(self):
        for c, projector in enumerate(self.projectors):
            for (cc, student) in self.acked:
                if cc == c and student not in projector.first_seen:
                    return False
        return True

    async def summary(self, elapsed):
        latencies = []
        lost_in_projector = 0
        for (c, student), sent in self.sent.items():
            if (c, student) not in self.acked:
                continue
            seen = self.projectors[c].first_seen.get(student)
            if seen is None:
                lost_in_projector += 1
            else:
                latencies.append(max(0.0, seen - sent) * 1000.0)
        lost_in_view = 0
        for c, (code, key) in enumerate(self.codes):
            http = Http(self.host, self.port, teacher_address(c))
            _, view = await http.request("GET", f"/api/classes/{code}", secret=key)
            http.close()
            kept = {s["id"] for s in view["students"] if s["submitted"]}
            lost_in_view += sum(1 for (cc, s) in self.acked if cc == c and s not in kept)
        latencies.sort()
        acked = len(self.acked)
        first = min(self.sent.values()) if self.sent else 0
        last = max(self.acked.values()) if self.acked else 0
        return {
            "classes": self.classes,
            "students": self.students,
            "acknowledged": acked,
            "seconds": round(elapsed, 3),
            "runs_per_second": round(acked / (last - first), 1) if acked and last > first else None,
            "latency_median_ms": round(statistics.median(latencies), 1) if latencies else None,
            "latency_p99_ms": round(latencies[min(len(latencies) - 1,
                                                  int(0.99 * len(latencies)))], 1)
            if latencies else None,
            "lost_in_class_view": lost_in_view,
            "lost_in_projector": lost_in_projector,
            "resent": self.resent,
            "projector_reconnects": sum(p.reconnects for p in self.projectors),
        }


def describe(result):
    return (f"load: {result['classes']} classes of {result['students']} students, "
            f"{result['acknowledged']} runs acknowledged in {result['seconds']} s "
            f"({result['runs_per_second']} runs/s from the first sent to the last answered); "
            f"sent to shown on the projector: median {result['latency_median_ms']} ms, "
            f"99th percentile {result['latency_p99_ms']} ms; lost: "
            f"{result['lost_in_class_view']} in the classes' views, "
            f"{result['lost_in_projector']} on the projectors")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    where = parser.add_mutually_exclusive_group(required=True)
    where.add_argument("--start", metavar="SERVER", help="start this clarvel-tamsel-class")
    where.add_argument("--origin", help="a running server: http://127.0.0.1:PORT")
    parser.add_argument("--classes", type=int, default=30)
    parser.add_argument("--students", type=int, default=30)
    parser.add_argument("--spread", type=float, default=5.0,
                        help="seconds over which each class's students start")
    parser.add_argument("--threads", type=int, default=2, help="the started server's")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--json", action="store_true", help="print the figures as JSON")
    args = parser.parse_args()

    def run(origin):
        load = Load(origin, args.classes, args.students, args.seed, args.spread)
        return asyncio.run(load.run())

    if args.start:
        with tempfile.TemporaryDirectory(prefix="ct-class-load-") as folder:
            with Server(args.start, stub_site(os.path.join(folder, "site")),
                        extra=["--threads", str(args.threads)]) as server:
                result = run(server.origin)
                problems = server.finish()
    else:
        result = run(args.origin)
        problems = []
    print(json.dumps(result) if args.json else describe(result))
    for problem in problems:
        print(f"FAIL {problem}")
    lost = result["lost_in_class_view"] + result["lost_in_projector"]
    complete = result["acknowledged"] == args.classes * args.students
    return 0 if lost == 0 and complete and not problems else 1


if __name__ == "__main__":
    sys.exit(main())
