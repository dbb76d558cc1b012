// The module's 0xAARRGGBB words and a canvas's R, G, B, A bytes, moved one into the other
// colour for colour (a canvas's bytes read as little-endian words, as on every browser's
// machine).
import assert from "node:assert/strict";
import { test } from "node:test";

import { canvasToOpaqueWords, opaqueWordsToCanvas, wordsToCanvas } from
  "../../../web/site/window/pixel_words.js";

/** A canvas's bytes of one pixel from its words. */
const bytes = (words) => [...new Uint8Array(words.buffer)];

test("an opaque word becomes R, G, B and an opaque alpha, whatever alpha it held", () => {
  const to = new Uint32Array(2);
  opaqueWordsToCanvas(Uint32Array.of(0xff123456, 0x00abcdef), to);
  assert.deepEqual(bytes(to), [0x12, 0x34, 0x56, 0xff, 0xab, 0xcd, 0xef, 0xff]);
});

test("a translucent word keeps its alpha, unpremultiplied", () => {
  const to = new Uint32Array(2);
  wordsToCanvas(Uint32Array.of(0x80ff0000, 0x00000000), to);
  assert.deepEqual(bytes(to), [0xff, 0x00, 0x00, 0x80, 0, 0, 0, 0]);
});

test("a text cell's bytes become opaque words and back, unchanged", () => {
  const drawn = Uint8ClampedArray.of(1, 2, 3, 255, 250, 128, 0, 255);
  const words = new Uint32Array(2);
  canvasToOpaqueWords(drawn, words);
  assert.deepEqual([...words], [0xff010203, 0xfffa8000]);
  const again = new Uint32Array(2);
  opaqueWordsToCanvas(words, again);
  assert.deepEqual(bytes(again), [...drawn]);
});
