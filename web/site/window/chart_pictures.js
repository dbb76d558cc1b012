// The pictures the module draws, shown on the page: each chart's canvas covers exactly the
// device pixels its picture holds, from the device pixel edge the module's canvas puts its
// box's corner on, so each canvas pixel is one pixel of the screen; a button's picture and
// its greyed twin are the module's too.

import { opaqueWordsToCanvas, wordsToCanvas } from "./pixel_words.js";

/**
 * `count` 32-bit words at `address` of the module's memory.
 * @param {EmscriptenModule} module
 * @param {number} address
 * @param {number} count
 */
function words(module, address, count) {
  return module.HEAPU32.subarray(address >> 2, (address >> 2) + count);
}

/**
 * Shows a paint box's picture on its canvas, at its place; false for no such paint box.
 * `scale` is the device pixels per CSS pixel of the client area (its zoom times the
 * screen's ratio).
 * @param {WindowsModule} module
 * @param {string} name
 * @param {HTMLCanvasElement} canvas
 * @param {number} scale
 */
export function presentChart(module, name, canvas, scale) {
  const picture = module.ccall("ct_page_picture", "number", ["string"], [name]);
  const placed = module.ccall("ct_page_chart_place", "number", ["string"], [name]);
  if (!picture || !placed) return false;
  const [data, width, height] = words(module, picture, 3);
  const [left, top] = module.HEAP32.subarray(placed >> 2, (placed >> 2) + 2);
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  Object.assign(canvas.style, {
    left: `${left / scale}px`, top: `${top / scale}px`,
    width: `${width / scale}px`, height: `${height / scale}px`,
  });
  const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext("2d"));
  const image = context.createImageData(width, height);
  opaqueWordsToCanvas(words(module, data, width * height), new Uint32Array(image.data.buffer));
  context.putImageData(image, 0, 0);
  return true;
}

/**
 * A button's picture and its greyed twin, drawn by the module at `scale` device pixels per
 * picture pixel, on their canvases of `size` CSS pixels.
 * @param {WindowsModule} module
 * @param {string} button
 * @param {HTMLCanvasElement} picture
 * @param {HTMLCanvasElement} greyed
 * @param {number} size
 * @param {number} scale
 */
export function presentButtonPicture(module, button, picture, greyed, size, scale) {
  const drawn = module.ccall("ct_page_button_picture", "number", ["string", "number"],
                             [button, scale]);
  if (!drawn) return;
  const [pictureData, greyedData, width, height] = words(module, drawn, 4);
  for (const [canvas, data] of /** @type {const} */ ([[picture, pictureData],
                                                     [greyed, greyedData]])) {
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = `${size}px`;
    canvas.style.height = `${size}px`;
    const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext("2d"));
    const image = context.createImageData(width, height);
    wordsToCanvas(words(module, data, width * height), new Uint32Array(image.data.buffer));
    context.putImageData(image, 0, 0);
  }
}
