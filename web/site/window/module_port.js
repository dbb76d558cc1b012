// What the run control asks of the window, done on the page's elements: the calls the module
// makes through Module.page, declared in web/modules/page_port.h (radio items, the speed bar,
// enabling, edit fields, repaints, log lines, closing, the timer's wake-ups; a text's cell and
// its pixels, in the page's faces or their stand-ins).

import { canvasToOpaqueWords } from "./pixel_words.js";

/**
 * @typedef {object} PortWindow  what the port acts on
 * @property {Map<string, HTMLElement>} controls
 * @property {(name: string) => number} itemIndex
 * @property {(name: string, enabled: boolean) => void} setEnabled
 * @property {(name: string) => void} repaint
 * @property {(name: string) => void} countersChanged
 * @property {(line: string) => void} lineAdded
 * @property {() => void} close
 * @property {() => void} wokenUp
 * @property {() => WindowsModule | null} module
 * @property {TextCell[]} textCells  every text rasterized, for the browser test
 */

/** @param {number} rgb */
function cssColour(rgb) {
  return `rgb(${(rgb >>> 16) & 0xff}, ${(rgb >>> 8) & 0xff}, ${rgb & 0xff})`;
}

/**
 * @param {PortWindow} window
 * @param {Map<string, string>} standIns  the generic family behind each face
 * @returns {PagePort}
 */
export function pagePort(window, standIns) {
  const textCanvas = document.createElement("canvas");
  const text = /** @type {CanvasRenderingContext2D} */ (
    textCanvas.getContext("2d", { willReadFrequently: true }));
  let ascent = 0;
  /** @type {ReturnType<typeof setTimeout> | null} */
  let wakeUp = null;
  /** @type {(family: string, pixelHeight: number, weight: number, italic: boolean) => void} */
  const setFont = (family, pixelHeight, weight, italic) => {
    text.font = `${italic ? "italic " : ""}${weight} ${pixelHeight}px "${family}", ` +
                (standIns.get(family) || "sans-serif");
  };
  /** @param {string} name */
  const field = (name) => /** @type {HTMLInputElement | HTMLTextAreaElement} */ (
    window.controls.get(name));
  return {
    itemIndex: (name) => window.itemIndex(name),
    position: (name) => Number(field(name).value),
    setEnabled: (name, enabled) => window.setEnabled(name, enabled),
    setText: (name, value) => {
      const element = field(name);
      element.value = value;
      if (element.dataset.counter) window.countersChanged(name);
    },
    repaintNow: (name) => window.repaint(name),
    appendLine: (name, line) => {
      const memo = field(name);
      memo.value = memo.value ? `${memo.value}\n${line}` : line;
      memo.scrollTop = memo.scrollHeight;
      window.lineAdded(line);
    },
    close: () => {
      if (wakeUp) clearTimeout(wakeUp);
      wakeUp = null;
      window.close();
    },
    wakeAfter: (milliseconds) => {
      if (wakeUp) clearTimeout(wakeUp);
      wakeUp = setTimeout(() => {
        wakeUp = null;
        window.wokenUp();
      }, milliseconds);
    },
    cancelWakeUp: () => {
      if (wakeUp) clearTimeout(wakeUp);
      wakeUp = null;
    },
    // A text's cell: its advance wide, the font's ascent and descent tall.
    textSize: (value, family, pixelHeight, weight, italic) => {
      setFont(family, pixelHeight, weight, italic);
      const metrics = text.measureText(value);
      ascent = Math.round(metrics.fontBoundingBoxAscent);
      const cell = { text: value, family, weight, italic, pixelHeight,
                     width: Math.max(0, Math.round(metrics.width)),
                     height: ascent + Math.round(metrics.fontBoundingBoxDescent) };
      window.textCells.push(cell);
      return cell;
    },
    drawText: (value, family, pixelHeight, weight, italic, ink, background, pixels, width,
               height) => {
      const module = window.module();
      if (!module) return;
      textCanvas.width = Math.max(textCanvas.width, width);
      textCanvas.height = Math.max(textCanvas.height, height);
      setFont(family, pixelHeight, weight, italic);
      text.fillStyle = cssColour(background);
      text.fillRect(0, 0, width, height);
      text.fillStyle = cssColour(ink);
      text.textBaseline = "alphabetic";
      text.fillText(value, 0, ascent);
      canvasToOpaqueWords(text.getImageData(0, 0, width, height).data,
                          module.HEAPU32.subarray(pixels >> 2, (pixels >> 2) + width * height));
    },
  };
}
