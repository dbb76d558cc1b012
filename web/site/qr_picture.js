// A text as a QR code in an SVG picture, for the Share control and the class's join code: one
// square per dark module on a white field with the standard quiet zone of four modules, named
// for a screen reader by what it holds. The library (qrcode-generator, a bundle of its own,
// qr_library.js) is passed in by the page that loaded it.

/** @typedef {typeof import("qrcode-generator").default} QrCodeLibrary */

/** @param {string} text @param {QrCodeLibrary} qrcode */
export function qrPicture(text, qrcode) {
  const code = qrcode(0, "M");
  code.addData(text, "Byte");
  code.make();
  const count = code.getModuleCount();
  const quiet = 4;
  const side = count + 2 * quiet;
  const ns = "http://www.w3.org/2000/svg";
  const svg = document.createElementNS(ns, "svg");
  svg.setAttribute("viewBox", `0 0 ${side} ${side}`);
  svg.setAttribute("role", "img");
  svg.setAttribute("aria-label", `QR code of the address ${text}`);
  svg.setAttribute("shape-rendering", "crispEdges");
  svg.classList.add("share-code");
  const field = document.createElementNS(ns, "rect");
  Object.entries({ width: side, height: side, fill: "#fff" })
    .forEach(([key, value]) => field.setAttribute(key, String(value)));
  svg.append(field);
  let path = "";
  for (let row = 0; row < count; ++row) {
    for (let column = 0; column < count; ++column) {
      if (code.isDark(row, column)) path += `M${column + quiet} ${row + quiet}h1v1h-1z`;
    }
  }
  const dark = document.createElementNS(ns, "path");
  dark.setAttribute("d", path);
  dark.setAttribute("fill", "#000");
  svg.append(dark);
  return svg;
}

