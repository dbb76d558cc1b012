#!/usr/bin/python3
"""Hostile clients against the real class server on loopback, a table of cases: each is
refused as it should be (the status or the WebSocket close it gets, and its one line), the
refusal is logged with the address it came from, and after them all the server still answers
a class's students as before. Each case sends from a loopback address of its own, so that one
case's limits do not reach the next. Prints what each case got.

  hostile_clients_test.py --server BUILD/class/clarvel-tamsel-class
"""

import argparse
import json
import os
import sys
import tempfile
import time
import uuid

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from server_under_test import Client, Server, WebSocket, raw_exchange, stub_site  # noqa: E402

CLOSE_POLICY = 1008
CLOSE_PROTOCOL = 1002
CLOSE_TOO_BIG = 1009


class Context:
    """A class to be hostile to, and another, each with a student."""

    def __init__(self, server):
        self.server = server
        teacher = Client(server, "127.0.1.1")
        status, started = teacher.request("POST", "/api/classes", {"activity": "clarvel-predict"})
        assert status == 200, started
        self.code = started["code"].replace("-", "")
        self.key = started["key"]
        status, other = teacher.request("POST", "/api/classes", {"activity": "tamsel1-pool"})
        assert status == 200, other
        self.other_code = other["code"].replace("-", "")
        _, self.student = Client(server, "127.0.1.2").request(
            "POST", f"/api/classes/{self.code}/join", {"nickname": "Ann"})
        _, self.stranger = Client(server, "127.0.1.3").request(
            "POST", f"/api/classes/{self.other_code}/join", {})


def address(index):
    return f"127.0.{10 + index // 200}.{1 + index % 200}"


def expect(got, status, line_start):
    code, body = got
    line = body.get("refused", "") if isinstance(body, dict) else str(body)
    assert code == status, f"got {code} {body}"
    assert line.startswith(line_start), f"got {line!r}"
    return f"{code} {line}"


def flood(client, send, count):
    """The statuses of `count` sends, in order."""
    return [send(client)[0] for _ in range(count)]


def flood_until_refused(send, burst, per_minute, most=1000):
    """Sends until one is refused: (how many were taken, the refusal). A limit takes its burst
    and what refilled meanwhile at its rate, never more."""
    started = time.monotonic()
    taken = 0
    for _ in range(most):
        got = send()
        if got[0] == 429:
            elapsed = time.monotonic() - started
            ceiling = burst + int(elapsed * per_minute / 60.0) + 1
            assert burst <= taken <= ceiling, f"{taken} taken, {burst} to {ceiling} allowed"
            return taken, got
        assert got[0] == 200, got
        taken += 1
    raise AssertionError(f"{most} sent and none refused")


# -- the cases: each returns what it got, raising where it got something else -------------

def oversized_body(ctx, at):
    got = raw_exchange(ctx.server, (
        f"POST /api/classes/{ctx.code}/join HTTP/1.1\r\nHost: x\r\n"
        "Content-Type: application/json\r\nContent-Length: 5000\r\n\r\n").encode()
        + b"{" + b" " * 4998 + b"}", at)
    assert got.startswith(b"HTTP/1.1 413"), got[:200]
    assert b"at most 4096 bytes" in got
    return got.split(b"\r\n", 1)[0].decode() + ", closed"


def oversized_header(ctx, at):
    got = raw_exchange(ctx.server, b"GET / HTTP/1.1\r\nHost: x\r\nX-Filler: " + b"a" * 10000
                       + b"\r\n\r\n", at)
    assert got.startswith(b"HTTP/1.1 431"), got[:200]
    return got.split(b"\r\n", 1)[0].decode() + ", closed"


def not_http(ctx, at):
    got = raw_exchange(ctx.server, b"\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03hello\r\n\r\n", at)
    assert got.startswith(b"HTTP/1.1 400"), got[:200]
    return got.split(b"\r\n", 1)[0].decode() + ", closed"


def not_json(ctx, at):
    return expect(Client(ctx.server, at).request("POST", f"/api/classes/{ctx.code}/join",
                                                 "{nickname"), 400, "request: is not JSON text")


def broken_utf8(ctx, at):
    return expect(Client(ctx.server, at).request("POST", f"/api/classes/{ctx.code}/join",
                                                 b'{"nickname":"\xff\xfe"}'),
                  400, "request: is not JSON text")


def deeply_nested(ctx, at):
    return expect(Client(ctx.server, at).request("POST", f"/api/classes/{ctx.code}/join",
                                                 "[" * 2000 + "]" * 2000),
                  400, "request: is not a JSON object")


def a_result_sent_by_the_page(ctx, at):
    return expect(Client(ctx.server, at).request(
        "POST", f"/api/classes/{ctx.code}/run",
        {"settings": ctx.student["settings"], "seed": ctx.student["seed"], "value": 100},
        ctx.student["token"]), 400, "request: 'value' is not a field of a run")


def a_setting_the_schema_refuses(ctx, at):
    return expect(Client(ctx.server, at).request(
        "POST", "/api/classes", {"activity": "clarvel-predict", "groups": [{"bias": "50%"}]}),
        400, "bias: '50%' is not allowed; allowed: 1% (2.01 points), 5% (4.58 points)")


def a_malformed_code(ctx, at):
    return expect(Client(ctx.server, at).request("POST", "/api/classes/'OR1=1/join", {}),
                  404, "code: ''OR1=1' is not allowed")


def a_flood_of_unknown_codes(ctx, at):
    client = Client(ctx.server, at)
    statuses = flood(client, lambda c: c.request("POST", "/api/classes/AAAAAAAA/join", {}), 12)
    assert statuses == [404] * 10 + [429] * 2, statuses
    return "10 x 404 'code: ... names no class', then " + expect(
        client.request("POST", f"/api/classes/{ctx.code}/join", {}), 429,
        "unknown join codes: too many from here; allowed: 10 a minute")


def a_flood_of_joins_from_one_address(ctx, at):
    client = Client(ctx.server, at)
    taken, refused = flood_until_refused(
        lambda: client.request("POST", f"/api/classes/{ctx.other_code}/join", {}), 60, 60)
    return f"{taken} x 200, then " + expect(refused, 429,
                                             "joins: too many from here; allowed: 60 a minute")


def a_flood_of_joins_to_one_class(ctx, at):
    _, fresh = Client(ctx.server, at).request("POST", "/api/classes",
                                              {"activity": "tamsel1-pool"})
    code = fresh["code"].replace("-", "")
    # From addresses of their own, the last of them this case's.
    senders = iter([address(300 + i) for i in range(299)])
    taken, refused = flood_until_refused(
        lambda: Client(ctx.server, next(senders, at)).request(
            "POST", f"/api/classes/{code}/join", {}), 100, 100, most=299)
    if not ctx.server.log().count(f"refused {at} "):
        # The refusal came from another address: this case's is refused as well.
        refused = Client(ctx.server, at).request("POST", f"/api/classes/{code}/join", {})
    return f"{taken} x 200 from as many addresses, then " + expect(
        refused, 429, "joins to one class: too many for this class; allowed: 100 a minute")


def wrong_teacher_keys(ctx, at):
    client = Client(ctx.server, at)
    statuses = flood(client, lambda c: c.request("POST", f"/api/classes/{ctx.code}/close", {},
                                                 uuid.uuid4().hex), 10)
    assert statuses == [403] * 10, statuses
    return "10 x 403 'key: does not open this class', then " + expect(
        client.request("GET", f"/api/classes/{ctx.code}", secret=ctx.key), 429,
        "wrong keys or tokens: too many from here; allowed: 10 a minute")


def another_classes_token(ctx, at):
    return expect(Client(ctx.server, at).request(
        "POST", f"/api/classes/{ctx.code}/run",
        {"settings": ctx.student["settings"], "seed": ctx.student["seed"]},
        ctx.stranger["token"]), 403, "token: is not a student's of this class")


def another_students_seed(ctx, at):
    return expect(Client(ctx.server, at).request(
        "POST", f"/api/classes/{ctx.code}/run",
        {"settings": ctx.student["settings"], "seed": "12345"}, ctx.student["token"]),
        409, "seed: '12345' is not the seed of your run")


def no_authorization(ctx, at):
    return expect(Client(ctx.server, at).request("GET", f"/api/classes/{ctx.code}"), 401,
                  "authorization: is not a key or token")


def another_origin(ctx, at):
    return expect(Client(ctx.server, at).request(
        "POST", f"/api/classes/{ctx.code}/join", {},
        headers={"Origin": "https://evil.example"}), 403, "origin: 'https://evil.example'")


def a_form_post(ctx, at):
    return expect(Client(ctx.server, at).request(
        "POST", f"/api/classes/{ctx.code}/join", "nickname=x",
        headers={"Content-Type": "application/x-www-form-urlencoded"}), 415,
        "request: is sent as 'application/x-www-form-urlencoded'")


def paths_out_of_the_site(ctx, at):
    seen = []
    for path in ("/../../etc/passwd", "/%2e%2e/etc/passwd", "/.hidden", "/a//b",
                 "/join.html/../../data/classes.sqlite"):
        seen.append(expect(Client(ctx.server, at).request("GET", path), 404, "address: "))
    return f"{len(seen)} x 404 'address: ... is no page or request of this server'"


def another_method(ctx, at):
    return expect(Client(ctx.server, at).request("DELETE", f"/api/classes/{ctx.code}",
                                                 secret=ctx.key), 405,
                  "method: 'DELETE' is not allowed")


def live_without_opening_text(ctx, at):
    channel = WebSocket(ctx.server, f"/api/classes/{ctx.code}/live", at)
    assert channel.status == 101, channel.head
    channel.send_text("hello")
    code = channel.close_code()
    assert code == CLOSE_POLICY, code
    return f"close {code} 'request: is not JSON text'"


def live_with_a_wrong_key(ctx, at):
    channel = WebSocket(ctx.server, f"/api/classes/{ctx.code}/live", at)
    channel.send_text(json.dumps({"key": uuid.uuid4().hex}))
    code = channel.close_code()
    assert code == CLOSE_POLICY, code
    return f"close {code} 'key: does not open this class'"


def live_unmasked_frame(ctx, at):
    channel = WebSocket(ctx.server, f"/api/classes/{ctx.code}/live", at)
    channel.send_frame(0x1, json.dumps({"key": ctx.key}), masked=False)
    code = channel.close_code()
    assert code in (CLOSE_PROTOCOL, None), code
    return f"close {code} (a client's frame unmasked)"


def live_unknown_opcode(ctx, at):
    channel = WebSocket(ctx.server, f"/api/classes/{ctx.code}/live", at)
    channel.send_frame(0x3, "x")
    code = channel.close_code()
    assert code in (CLOSE_PROTOCOL, None), code
    return f"close {code} (opcode 3)"


def live_oversized_message(ctx, at):
    channel = WebSocket(ctx.server, f"/api/classes/{ctx.code}/live", at)
    channel.send_text("{" + " " * 3000 + "}")
    code = channel.close_code()
    assert code in (CLOSE_TOO_BIG, None), code
    return f"close {code} (a message of 3002 bytes, 1024 allowed)"


def live_frame_longer_than_sent(ctx, at):
    channel = WebSocket(ctx.server, f"/api/classes/{ctx.code}/live", at)
    channel.send_frame(0x1, "{}", length=2 ** 40)
    code = channel.close_code()
    assert code in (CLOSE_TOO_BIG, None), code
    return f"close {code} (a frame claiming 2^40 bytes)"


def live_binary_and_a_second_message(ctx, at):
    binary = WebSocket(ctx.server, f"/api/classes/{ctx.code}/live", at)
    binary.send_frame(0x2, json.dumps({"key": ctx.key}))
    first = binary.close_code()
    second = WebSocket(ctx.server, f"/api/classes/{ctx.code}/live", at)
    second.send_text(json.dumps({"key": ctx.key}))
    view = second.receive_view()
    assert view["type"] == "class"
    second.send_text(json.dumps({"key": ctx.key}))
    then = second.close_code()
    assert first == CLOSE_POLICY and then == CLOSE_POLICY, (first, then)
    return f"binary: close {first}; a second message after the view: close {then}"


def live_from_another_origin(ctx, at):
    channel = WebSocket(ctx.server, f"/api/classes/{ctx.code}/live", at,
                        origin="https://evil.example")
    assert channel.status == 403, channel.head
    return "403 'origin: ... is not this server's'"


CASES = [
    oversized_body, oversized_header, not_http, not_json, broken_utf8, deeply_nested,
    a_result_sent_by_the_page, a_setting_the_schema_refuses, a_malformed_code,
    a_flood_of_unknown_codes, a_flood_of_joins_from_one_address, a_flood_of_joins_to_one_class,
    wrong_teacher_keys, another_classes_token, another_students_seed, no_authorization,
    another_origin, a_form_post, paths_out_of_the_site, another_method,
    live_without_opening_text, live_with_a_wrong_key, live_unmasked_frame, live_unknown_opcode,
    live_oversized_message, live_frame_longer_than_sent, live_binary_and_a_second_message,
    live_from_another_origin,
]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--server", required=True, help="clarvel-tamsel-class")
    args = parser.parse_args()
    failures = []
    with tempfile.TemporaryDirectory(prefix="ct-hostile-") as folder:
        with Server(args.server, stub_site(os.path.join(folder, "site"))) as server:
            ctx = Context(server)
            for index, case in enumerate(CASES):
                at = address(index)
                try:
                    got = case(ctx, at)
                    # Every refusal is logged with the address it came from.
                    server.await_log(f"refused {at} ")
                    print(f"ok   {case.__name__}: {got}", flush=True)
                except Exception as error:  # noqa: BLE001 - each case's failure is reported
                    failures.append(case.__name__)
                    print(f"FAIL {case.__name__}: {error}", flush=True)
            # Unharmed: still running, and a class's student joins, predicts and runs.
            assert server.alive(), server.log()
            student = Client(server, "127.0.200.1")
            status, joined = student.request("POST", f"/api/classes/{ctx.code}/join",
                                             {"nickname": "Bo"})
            status2, _ = student.request("POST", f"/api/classes/{ctx.code}/prediction",
                                         {"prediction": "20"}, joined.get("token"))
            status3, ran = student.request("POST", f"/api/classes/{ctx.code}/run",
                                           {"settings": joined.get("settings"),
                                            "seed": joined.get("seed")}, joined.get("token"))
            if (status, status2, status3) != (200, 200, 200) or not ran.get("submitted"):
                failures.append("unharmed")
                print(f"FAIL the server afterwards: {status} {status2} {status3} {ran}")
            else:
                print("ok   afterwards: a student joins, predicts and runs as before")
            for problem in server.finish():
                failures.append("stopped")
                print(f"FAIL {problem}")
    if failures:
        print(f"FAILED: {', '.join(failures)}")
        return 1
    print(f"hostile clients: {len(CASES)} cases refused and logged, the server unharmed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
