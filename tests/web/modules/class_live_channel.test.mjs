// The class pages' live channel: its opening sent once the socket opens, each view handed on,
// a new channel by itself after a drop after waits that double up to 8 s (varied by a fifth),
// back to the first wait once a view comes, and no new channel after a refusal, a class gone
// or a stop.
import assert from "node:assert/strict";
import { test } from "node:test";

import { kFirstWait, kLongestWait, kRefusedCode, LiveChannel, liveAddress, reconnectWait }
  from "../../../web/site/class/live_channel.js";

class FakeSocket {
  static made = [];

  /** @param {string} address */
  constructor(address) {
    this.address = address;
    this.sent = [];
    this.closed = false;
    this.listeners = {};
    FakeSocket.made.push(this);
  }

  addEventListener(type, listener) {
    (this.listeners[type] ??= []).push(listener);
  }

  send(text) {
    this.sent.push(text);
  }

  close() {
    this.closed = true;
  }

  emit(type, event = {}) {
    for (const listener of this.listeners[type] ?? []) listener(event);
  }
}

function channel(random = () => 0.5) {
  FakeSocket.made = [];
  const waits = [];
  const states = [];
  const views = [];
  const live = new LiveChannel({
    address: "ws://host/api/classes/K7QMX3HP/live",
    opening: { key: "k" },
    onView: (view) => views.push(view),
    onState: (state, line) => states.push(line ? `${state}: ${line}` : state),
    Socket: /** @type {any} */ (FakeSocket),
    schedule: (work, milliseconds) => {
      const handle = { work, milliseconds, cancelled: false };
      waits.push(handle);
      return handle;
    },
    cancel: (handle) => {
      handle.cancelled = true;
    },
    random,
  });
  return { live, waits, states, views };
}

const view = (version) => ({ data: JSON.stringify({ type: "class", version }) });

test("the opening goes once the socket opens, and each view is handed on", () => {
  const { live, states, views } = channel();
  live.start();
  const socket = FakeSocket.made[0];
  assert.equal(socket.address, "ws://host/api/classes/K7QMX3HP/live");
  assert.deepEqual(socket.sent, []);
  socket.emit("open");
  assert.deepEqual(socket.sent, [JSON.stringify({ key: "k" })]);
  socket.emit("message", view(3));
  socket.emit("message", { data: "not JSON" });
  socket.emit("message", { data: JSON.stringify({ type: "other" }) });
  socket.emit("message", view(4));
  assert.deepEqual(views.map((v) => v.version), [3, 4]);
  assert.deepEqual(states, ["connecting", "live", "live"]);
});

test("after drops the waits double up to the longest, and a view brings back the first", () => {
  const { live, waits, states } = channel();
  live.start();
  for (let drop = 0; drop < 7; ++drop) {
    FakeSocket.made.at(-1).emit("close", { code: 1006, reason: "" });
    waits.at(-1).work();
  }
  assert.deepEqual(waits.map((wait) => wait.milliseconds),
                   [500, 1000, 2000, 4000, 8000, 8000, 8000]);
  assert.equal(FakeSocket.made.length, 8);
  assert.equal(states.at(-1), "reconnecting");
  // The new channel's first view is the whole class: the waits start again from the first.
  FakeSocket.made.at(-1).emit("message", view(9));
  FakeSocket.made.at(-1).emit("close", { code: 1006, reason: "" });
  assert.equal(waits.at(-1).milliseconds, kFirstWait);
});

test("a refusal, a class gone and a stop end the channel for good", () => {
  const refused = channel();
  refused.live.start();
  FakeSocket.made[0].emit("close", { code: kRefusedCode, reason: "key: does not open this class" });
  assert.deepEqual(refused.waits, []);
  assert.equal(refused.states.at(-1), "refused: key: does not open this class");

  const gone = channel();
  gone.live.start();
  FakeSocket.made[0].emit("message", { data: JSON.stringify({ type: "gone", line: "expired" }) });
  FakeSocket.made[0].emit("close", { code: 1001, reason: "" });
  assert.deepEqual(gone.waits, []);
  assert.equal(gone.states.at(-1), "gone: expired");

  const stopped = channel();
  stopped.live.start();
  FakeSocket.made[0].emit("close", { code: 1006, reason: "" });
  stopped.live.stop();
  assert.equal(stopped.waits[0].cancelled, true);
  assert.equal(FakeSocket.made.length, 1);
});

test("each wait is varied by a fifth either way, never past the longest's", () => {
  const cases = [
    { attempt: 0, random: 0, wait: 400 },
    { attempt: 0, random: 0.5, wait: 500 },
    { attempt: 0, random: 0.999999, wait: 600 },
    { attempt: 3, random: 0.5, wait: 4000 },
    { attempt: 4, random: 0, wait: 6400 },
    { attempt: 30, random: 0.999999, wait: Math.round(kLongestWait * 1.2) },
  ];
  for (const { attempt, random, wait } of cases) {
    assert.equal(reconnectWait(attempt, () => random), wait, `attempt ${attempt}`);
  }
});

test("the channel's address is the page's own server, behind a proxy's folder too", () => {
  const cases = [
    { place: { protocol: "http:", host: "192.168.1.23:8080", pathname: "/class.html" },
      address: "ws://192.168.1.23:8080/api/classes/K7QMX3HP/live" },
    { place: { protocol: "https:", host: "school.example", pathname: "/class/join.html" },
      address: "wss://school.example/class/api/classes/K7QMX3HP/live" },
  ];
  for (const { place, address } of cases) assert.equal(liveAddress(place, "K7QMX3HP"), address);
});
