// The module's pictures are 0xAARRGGBB words; a canvas holds R, G, B, A bytes, which a
// Uint32Array over them reads as little-endian words (0xAABBGGRR). These copy one into the
// other, colour for colour.

/**
 * Opaque words into a canvas's pixels (a Uint32Array over its bytes).
 * @param {Uint32Array} from
 * @param {Uint32Array} to
 */
export function opaqueWordsToCanvas(from, to) {
  for (let i = 0; i < from.length; ++i) {
    const pixel = from[i];
    to[i] = 0xff000000 | ((pixel & 0xff) << 16) | (pixel & 0xff00) | ((pixel >>> 16) & 0xff);
  }
}

/**
 * Words with their alpha (not premultiplied) into a canvas's pixels.
 * @param {Uint32Array} from
 * @param {Uint32Array} to
 */
export function wordsToCanvas(from, to) {
  for (let i = 0; i < from.length; ++i) {
    const pixel = from[i];
    to[i] = (pixel & 0xff000000) | ((pixel & 0xff) << 16) | (pixel & 0xff00) |
            ((pixel >>> 16) & 0xff);
  }
}

/**
 * A canvas's R, G, B bytes into opaque words (a text's cell, drawn on its background).
 * @param {Uint8ClampedArray} from
 * @param {Uint32Array} to
 */
export function canvasToOpaqueWords(from, to) {
  for (let i = 0; i < to.length; ++i) {
    to[i] = (0xff000000 | (from[4 * i] << 16) | (from[4 * i + 1] << 8) | from[4 * i + 2]) >>> 0;
  }
}
