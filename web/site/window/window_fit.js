// The window's size on the page: "fit" fills the room the viewport leaves it, "100 %" shows
// it pixel for pixel; either way the client area's corner lands on a whole device pixel, so
// that each chart's canvas, placed on the device pixel edges the module's canvas uses, is
// copied to the screen without blending.

// The fit's zoom is a whole number of these steps, which every engine lays out exactly.
export const kZoomSteps = 64;
export const kLeastZoom = 0.25;

/**
 * CSS pixels per layout pixel at which a window of `window` layout pixels fills `room` CSS
 * pixels, in whole steps, and never below the least zoom. `shiftAt(zoom)` is how far the
 * window is moved on sideways at that zoom (to put it on the device pixels), which the
 * room must hold too.
 * @param {{width: number, height: number}} window
 * @param {{width: number, height: number}} room
 * @param {(zoom: number) => number} [shiftAt]
 */
export function fitZoom(window, room, shiftAt = () => 0) {
  const zoom = Math.min(room.width / window.width, room.height / window.height);
  let steps = Math.floor(zoom * kZoomSteps);
  while (steps > kLeastZoom * kZoomSteps &&
         window.width * steps / kZoomSteps + Math.max(0, shiftAt(steps / kZoomSteps)) >
         room.width) {
    --steps;
  }
  return Math.max(kLeastZoom, steps / kZoomSteps);
}

/**
 * The shift, in CSS pixels, that moves a place at `position` CSS pixels to the nearest
 * device pixel edge: at most half a device pixel either way, which the fit leaves room for.
 * The nearest edge is where an engine already shows a box at that place on its own, so what
 * is shown moves only where it blended.
 * @param {number} position
 * @param {number} ratio  device pixels per CSS pixel
 */
export function shiftToDevicePixel(position, ratio) {
  const device = position * ratio;
  const edge = Math.round(device);
  // Within a hundredth of a device pixel (an engine's layout unit), a place is on its edge.
  return Math.abs(edge - device) < 0.01 ? 0 : (edge - device) / ratio;
}
