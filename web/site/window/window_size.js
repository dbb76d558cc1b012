// The window's size on the page, "fit" or "100 %": the choice (the address's, else the one
// remembered), the zoom that fits the room the viewport leaves, and following the viewport
// and the screen as they change.

import { fitZoom, shiftToDevicePixel } from "./window_fit.js";

// Where the choice between "fit" and "100 %" is remembered.
const kSizeKey = "clarvel-tamsel.window-size";

/**
 * The choice the address makes, else the one remembered, else "fit".
 * @param {"fit" | "100" | null} asked
 * @returns {"fit" | "100"}
 */
export function sizeChoice(asked) {
  if (asked) return asked;
  try {
    return localStorage.getItem(kSizeKey) === "100" ? "100" : "fit";
  } catch {
    return "fit";
  }
}

/** @param {"fit" | "100"} choice */
export function rememberSize(choice) {
  try {
    localStorage.setItem(kSizeKey, choice);
  } catch {
    // a browser that keeps nothing for this page: the choice lasts as long as the page
  }
}

/**
 * CSS pixels per layout pixel at which the whole window (frame, title bar and client area)
 * fills the room `view` leaves it in the viewport, with the client area moved on to the
 * device pixels (alignToDevicePixels).
 * @param {WindowLayout} layout
 * @param {HTMLElement} view
 */
export function viewZoom(layout, view) {
  const width = layout.clientWidth + 2 * layout.frameBorder;
  const height = layout.clientHeight + layout.titleBarHeight + 2 * layout.frameBorder;
  const place = view.getBoundingClientRect();
  const above = place.top + window.scrollY;
  const left = place.left + window.scrollX;
  return fitZoom({ width, height }, { width: view.clientWidth, height: window.innerHeight - above - 8 },
                 (zoom) => shiftToDevicePixel(left + layout.frameBorder * zoom,
                                              window.devicePixelRatio));
}

/**
 * CSS pixels of the viewport per pixel of the boxes an engine gives for the frame and what
 * is in it: 1, but the zoom where the engine (WebKit, whose zoom predates the standard's)
 * gives them in the zoomed frame's own pixels.
 * @param {HTMLElement} frame
 * @param {number} laidOutWidth  the frame's width in layout pixels
 * @param {number} zoom
 */
export function boxScale(frame, laidOutWidth, zoom) {
  const reported = frame.getBoundingClientRect().width;
  const shown = laidOutWidth * zoom;
  return reported > 0 && Math.abs(reported - shown) > 0.5 ? shown / reported : 1;
}

/**
 * Moves the frame by at most half a device pixel, so that the client area's corner stands
 * on a device pixel edge: every chart placed on the module's device pixel edges inside it
 * is then on the screen's. Margins, not an offset: the window's view follows them, and its
 * edge, which engines put on the nearest device pixel too, clips nothing of the frame.
 * @param {HTMLElement} frame
 * @param {HTMLElement} form  the client area
 * @param {WindowLayout} layout
 * @param {number} zoom
 */
export function alignToDevicePixels(frame, form, layout, zoom) {
  frame.style.marginLeft = "";
  frame.style.marginTop = "";
  const ratio = window.devicePixelRatio;
  const scale = boxScale(frame, layout.clientWidth + 2 * layout.frameBorder, zoom);
  const corner = form.getBoundingClientRect();
  const left = shiftToDevicePixel(corner.left * scale + window.scrollX, ratio);
  const top = shiftToDevicePixel(corner.top * scale + window.scrollY, ratio);
  // The frame's own lengths are zoomed with it.
  if (left) frame.style.marginLeft = `${left / zoom}px`;
  if (top) frame.style.marginTop = `${top / zoom}px`;
}

/**
 * Calls `resized` once per frame at most while the viewport changes (a turned phone, a
 * resized window, the page zoomed) or the screen does (its device pixel ratio); the page's
 * size choice changes the window's size at once and is remembered.
 * @param {(choice?: "fit" | "100") => void} resized
 * @param {"fit" | "100"} choice
 */
export function followViewport(resized, choice) {
  let asked = false;
  const ask = () => {
    if (asked) return;
    asked = true;
    requestAnimationFrame(() => {
      asked = false;
      resized();
    });
  };
  window.addEventListener("resize", ask);
  // The bar above the window may take another line (its faces loaded, a control shown).
  const bar = document.querySelector(".page-bar");
  if (bar && typeof ResizeObserver === "function") new ResizeObserver(ask).observe(bar);
  const followRatio = () => {
    window.matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`)
      .addEventListener("change", () => {
        ask();
        followRatio();
      }, { once: true });
  };
  followRatio();
  for (const input of document.querySelectorAll('input[name="window-size"]')) {
    if (!(input instanceof HTMLInputElement)) continue;
    input.checked = input.value === choice;
    input.addEventListener("change", () => {
      if (!input.checked || (input.value !== "fit" && input.value !== "100")) return;
      rememberSize(input.value);
      resized(input.value);
    });
  }
}
