// The pictures the module draws, shown on the page: each chart's canvas covers exactly the
// device pixels its picture holds, from the device pixel edge the module's canvas puts its
// box's corner on, so each canvas pixel is one pixel of the screen; a button's picture and
// its greyed twin are the module's too. Where the engine cannot put a box's edge on that
// device pixel (it places boxes in 64ths of a CSS pixel, which at 1.25 device pixels per CSS
// pixel meet a device pixel's edge only every 4 CSS pixels), the canvas stands from the
// nearest device pixel edge it can be put on, a few device pixels out, and those pixels show
// the window's own colour around the picture, as the window shows there.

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
 * @typedef {object} ChartPlace  where a chart's canvas stands, in device pixels: the picture's
 *   place in the client area, the window's colour it takes on each side, and the scale
 * @property {number} left
 * @property {number} top
 * @property {number} width
 * @property {number} height
 * @property {number} padLeft
 * @property {number} padTop
 * @property {number} padRight
 * @property {number} padBottom
 * @property {number} scale
 */

// A place within this much of a device pixel's edge is on it (an engine's rounding of its
// own units).
const kOnEdge = 0.002;
// The most device pixels a canvas stands out of its picture on a side (at 1.25 device pixels
// per CSS pixel, the engine can put an edge only on every fifth).
const kMostPad = 8;

/** @param {number} value */
function onEdge(value) {
  return Math.abs(value - Math.round(value)) < kOnEdge;
}

/**
 * The canvas's edges where the screen shows them, in device pixels of the page: its left,
 * top, right and bottom. `boxScale` turns an engine's box pixels into the viewport's.
 * @param {HTMLCanvasElement} canvas
 * @param {number} ratio
 * @param {number} boxScale
 */
function shownEdges(canvas, ratio, boxScale) {
  const box = canvas.getBoundingClientRect();
  const left = (box.left * boxScale + window.scrollX) * ratio;
  const top = (box.top * boxScale + window.scrollY) * ratio;
  return { left, top, right: left + box.width * boxScale * ratio,
           bottom: top + box.height * boxScale * ratio };
}

/**
 * Puts a chart's canvas where the engine shows each of its edges on a device pixel's edge:
 * from the device pixel its picture's corner is meant for (the client area's corner, where
 * the engine shows it, and the module's place in it), or, where the engine cannot place an
 * edge there, from the nearest one out of the picture it can, each side found by trying it.
 * `boxScale` as for shownEdges; `zoom` the client area's CSS pixels per layout pixel.
 * @param {HTMLCanvasElement} canvas
 * @param {HTMLElement} form  the client area, the canvas's containing block
 * @param {{left: number, top: number, width: number, height: number, scale: number}} picture
 * @param {number} ratio
 * @param {number} boxScale
 * @param {number} zoom
 * @returns {ChartPlace}
 */
export function placeOnDevicePixels(canvas, form, picture, ratio, boxScale, zoom) {
  const corner = form.getBoundingClientRect();
  const formLeft = corner.left * boxScale + window.scrollX;
  const formTop = corner.top * boxScale + window.scrollY;
  const wantLeft = Math.round(formLeft * ratio + picture.left);
  const wantTop = Math.round(formTop * ratio + picture.top);
  /** @type {ChartPlace} */
  const place = { ...picture, padLeft: 0, padTop: 0, padRight: 0, padBottom: 0 };
  // Lengths inside the client area are zoomed with it.
  /** @param {number} device @param {number} from */
  const local = (device, from) => `${(device / ratio - from) / zoom}px`;
  /**
   * The least pad on one side that puts its edge on a device pixel's edge; 0 where none does.
   * @param {(pad: number) => void} set
   * @param {"left" | "top" | "right" | "bottom"} edge
   */
  const fit = (set, edge) => {
    for (let pad = 0; pad <= kMostPad; ++pad) {
      set(pad);
      if (onEdge(shownEdges(canvas, ratio, boxScale)[edge])) return pad;
    }
    set(0);
    return 0;
  };
  place.padLeft = fit((pad) => { canvas.style.left = local(wantLeft - pad, formLeft); }, "left");
  place.padTop = fit((pad) => { canvas.style.top = local(wantTop - pad, formTop); }, "top");
  const left = wantLeft - place.padLeft;
  const top = wantTop - place.padTop;
  place.padRight = fit((pad) => {
    canvas.style.width = local(wantLeft + picture.width + pad - left, 0);
  }, "right");
  place.padBottom = fit((pad) => {
    canvas.style.height = local(wantTop + picture.height + pad - top, 0);
  }, "bottom");
  return place;
}

/**
 * The picture's place in the client area and its size, in device pixels; null for a name
 * that is not a paint box.
 * @param {WindowsModule} module
 * @param {string} name
 */
export function picturePlace(module, name) {
  const placed = module.ccall("ct_page_chart_place", "number", ["string"], [name]);
  if (!placed) return null;
  const [left, top, width, height] = module.HEAP32.subarray(placed >> 2, (placed >> 2) + 4);
  return { left, top, width, height };
}

/**
 * Shows a paint box's picture on its canvas, at the place given (placeOnDevicePixels), the
 * window's colour around it where the canvas stands out of it; false for no such paint box.
 * @param {WindowsModule} module
 * @param {string} name
 * @param {HTMLCanvasElement} canvas
 * @param {ChartPlace} place
 * @param {string} windowColour  the client area's, as CSS gives it
 */
export function presentChart(module, name, canvas, place, windowColour) {
  const picture = module.ccall("ct_page_picture", "number", ["string"], [name]);
  if (!picture) return false;
  const [data, width, height] = words(module, picture, 3);
  const fullWidth = width + place.padLeft + place.padRight;
  const fullHeight = height + place.padTop + place.padBottom;
  if (canvas.width !== fullWidth || canvas.height !== fullHeight) {
    canvas.width = fullWidth;
    canvas.height = fullHeight;
  }
  // Where the picture stands in the canvas, for the browser tests.
  Object.assign(canvas.dataset, { pictureLeft: String(place.padLeft),
                                  pictureTop: String(place.padTop),
                                  pictureWidth: String(width), pictureHeight: String(height) });
  const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext("2d"));
  if (fullWidth !== width || fullHeight !== height) {
    context.fillStyle = windowColour;
    context.fillRect(0, 0, fullWidth, fullHeight);
  }
  const image = context.createImageData(width, height);
  opaqueWordsToCanvas(words(module, data, width * height), new Uint32Array(image.data.buffer));
  context.putImageData(image, place.padLeft, place.padTop);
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
