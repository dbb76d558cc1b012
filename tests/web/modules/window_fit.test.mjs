// The fit's zoom and the shift that puts the client area on a device pixel edge, with the
// numbers worked by hand.
import assert from "node:assert/strict";
import { test } from "node:test";

import { fitZoom, kLeastZoom, shiftToDevicePixel } from "../../../web/site/window/window_fit.js";

const clarvel = { width: 642, height: 559 };  // frame, title bar and client area

const zooms = [
  // 1366 x 640 leaves about 561 px: 561 / 559 = 1.0036, 64.2 steps, 64 of them.
  { name: "a wide screen, by its height", room: { width: 1350, height: 561 }, zoom: 1 },
  // 344 / 642 = 0.5358, 34.3 steps.
  { name: "a phone, by its width", room: { width: 344, height: 700 }, zoom: 34 / 64 },
  { name: "no room at all", room: { width: 10, height: 10 }, zoom: kLeastZoom },
  { name: "twice the window", room: { width: 1284, height: 1118 }, zoom: 2 },
];
for (const { name, room, zoom } of zooms) {
  test(`fit zoom: ${name}`, () => assert.equal(fitZoom(clarvel, room), zoom));
}

test("fit zoom steps down where the shift onto the device pixels would not fit", () => {
  // Exactly 2 steps wide; a shift of 0.4 px at 2 leaves 2 - 1/64 fitting.
  const room = { width: 1284, height: 5000 };
  assert.equal(fitZoom(clarvel, room, (zoom) => (zoom === 2 ? 0.4 : 0)), 2 - 1 / 64);
  // A shift back (negative) takes no room.
  assert.equal(fitZoom(clarvel, room, () => -0.4), 2);
});

const shifts = [
  // 73.8 CSS px at 1.25 is 92.25 device px: back to 92, 0.2 CSS px.
  { name: "back to the nearer edge", position: 73.8, ratio: 1.25, shift: -0.2 },
  // 62.4 at 2 is 124.8: on to 125, 0.1 CSS px.
  { name: "on to the nearer edge", position: 62.4, ratio: 2, shift: 0.1 },
  { name: "on an edge already", position: 8, ratio: 1.25, shift: 0 },
  { name: "within a hundredth of an edge", position: 14.005 / 1.5, ratio: 1.5,
    shift: 0 },
];
for (const { name, position, ratio, shift } of shifts) {
  test(`shift to a device pixel: ${name}`, () => {
    const found = shiftToDevicePixel(position, ratio);
    assert.ok(Math.abs(found - shift) < 1e-9, `${found} is not ${shift}`);
    const landed = (position + found) * ratio;
    assert.ok(Math.abs(landed - Math.round(landed)) < 0.011, `${landed} is off an edge`);
  });
}
