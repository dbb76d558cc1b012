// The experiment page's figures: each with its title, a legend, the plot with its axis titles
// (plot_marks.js), "Save as SVG" and "Save as PNG", and the same numbers as a data table for
// those who cannot see the plot. A figure is redrawn whole whenever its numbers change; the
// numbers are the service's, drawn as they come.

import { asPicture, histogramPlot, kFont, meansPlot } from "./plot_marks.js";

/**
 * @param {string} name
 * @param {Record<string, string | number>} [attributes]
 * @param {(Node | string)[]} children
 */
function element(name, attributes = {}, ...children) {
  const node = document.createElement(name);
  for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, String(value));
  node.append(...children);
  return node;
}

/**
 * Four significant digits at most, the way a table of results reads.
 * @param {number | null | undefined} value
 */
export function shown(value) {
  if (value === null || value === undefined || Number.isNaN(value)) return "–";
  return Number(value.toPrecision(4)).toString();
}

/** @param {Blob} blob @param {string} name */
function download(blob, name) {
  const link = /** @type {HTMLAnchorElement} */ (
    element("a", { href: URL.createObjectURL(blob), download: name }));
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

/**
 * The figure as one picture: its title, its legend and the plot, as the page shows them.
 * @param {string} title
 * @param {PlotPicture} plotSvg
 * @returns {{text: string, width: number, height: number}}
 */
export function standaloneSvg(title, plotSvg) {
  const ns = "http://www.w3.org/2000/svg";
  const width = Number(plotSvg.getAttribute("width"));
  const height = Number(plotSvg.getAttribute("height"));
  const color = plotSvg.scale("color");
  const picture = document.createElementNS(ns, "svg");
  /**
   * @param {Element} parent @param {string} name
   * @param {Record<string, string | number>} attributes @param {string} [text]
   */
  const add = (parent, name, attributes, text) => {
    const node = document.createElementNS(ns, name);
    for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, String(value));
    if (text !== undefined) node.textContent = text;
    parent.append(node);
    return node;
  };
  add(picture, "rect", { width: "100%", height: "100%", fill: "white" });
  const body = add(picture, "g", { "font-family": kFont, "font-size": "12" });
  add(body, "text", { x: 4, y: 18, "font-size": "15", "font-weight": "bold" }, title);
  // The legend's swatches in rows, each as wide as its text needs.
  let x = 4;
  let y = 34;
  for (let i = 0; i < color.domain.length; ++i) {
    const label = String(color.domain[i]);
    const room = 22 + label.length * 7;
    if (x > 4 && x + room > width) {
      x = 4;
      y += 18;
    }
    add(body, "rect", { x, y: y - 10, width: 12, height: 12, fill: color.range[i % color.range.length] });
    add(body, "text", { x: x + 16, y }, label);
    x += room + 12;
  }
  const top = y + 12;
  const plot = /** @type {SVGSVGElement} */ (plotSvg.cloneNode(true));
  plot.setAttribute("x", "0");
  plot.setAttribute("y", String(top));
  picture.append(plot);
  picture.setAttribute("xmlns", ns);
  picture.setAttribute("width", String(width));
  picture.setAttribute("height", String(height + top));
  picture.setAttribute("viewBox", `0 0 ${width} ${height + top}`);
  return { text: new XMLSerializer().serializeToString(picture), width, height: height + top };
}

/**
 * @param {{text: string, width: number, height: number}} svg
 * @param {number} scale
 * @returns {Promise<Blob | null>}
 */
export async function pngOf(svg, scale) {
  const image = new Image();
  const url = URL.createObjectURL(new Blob([svg.text], { type: "image/svg+xml" }));
  try {
    image.src = url;
    await image.decode();
    const canvas = /** @type {HTMLCanvasElement} */ (
      element("canvas", { width: svg.width * scale, height: svg.height * scale }));
    const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext("2d"));
    context.scale(scale, scale);
    context.drawImage(image, 0, 0);
    return await new Promise((resolve) => canvas.toBlob(resolve, "image/png"));
  } finally {
    URL.revokeObjectURL(url);
  }
}

// A figure of the page, found by its id and drawn anew by show() once plotLibrary() has loaded.
export class Figure {
  /** @param {string} id @param {string} fileStem */
  constructor(id, fileStem) {
    this.fileStem = fileStem;
    this.node = element("figure", { id, class: "plot" });
    this.heading = element("h3");
    this.legend = element("div", { class: "plot-legend" });
    this.chart = element("div", { class: "plot-chart" });
    this.note = element("p", { class: "plot-note" });
    const saveSvg = element("button", { type: "button", class: "save-svg" }, "Save as SVG");
    const savePng = element("button", { type: "button", class: "save-png" }, "Save as PNG");
    saveSvg.addEventListener("click", () => this.save("svg"));
    savePng.addEventListener("click", () => this.save("png"));
    this.actions = element("p", { class: "plot-actions" }, saveSvg, " ", savePng);
    this.tableSummary = element("summary", {}, "Data table");
    this.table = element("table");
    this.details = element("details", { class: "plot-data" }, this.tableSummary, this.table);
    this.node.append(element("figcaption", {}, this.heading), this.legend, this.chart,
                     this.note, this.actions, this.details);
    /** @type {PlotPicture | null} */
    this.svg = null;
    this.title = "";
  }

  // content: {kind: "means" | "histogram", title, ..., table: {columns, rows}} or, where the
  // numbers cannot be drawn, {title, note} alone.
  /** @param {PlotContent} content */
  show(content) {
    this.title = content.title;
    this.heading.textContent = content.title;
    this.note.textContent = content.note || "";
    this.legend.replaceChildren();
    this.chart.replaceChildren();
    this.svg = null;
    this.actions.hidden = content.kind === undefined;
    this.details.hidden = content.kind === undefined;
    if (content.kind === undefined) return;
    const svg = content.kind === "histogram" ? histogramPlot(content) : meansPlot(content);
    this.svg = svg;
    asPicture(svg);
    this.legend.append(svg.legend("color", { style: { fontFamily: kFont } }));
    this.chart.append(svg);
    const caption = element("caption", {}, content.title);
    const head = element("tr", {}, ...content.table.columns.map((c) => element("th", { scope: "col" }, c)));
    const rows = content.table.rows.map((cells) => element("tr", {}, ...cells.map(
      (cell, i) => element(i === 0 ? "th" : "td", i === 0 ? { scope: "row" } : {},
                           typeof cell === "number" ? shown(cell) : String(cell ?? "–")))));
    this.table.replaceChildren(caption, element("thead", {}, head), element("tbody", {}, ...rows));
  }

  /** @param {"svg" | "png"} kind */
  async save(kind) {
    if (!this.svg) return;
    const svg = standaloneSvg(this.title, this.svg);
    if (kind === "svg") {
      download(new Blob([svg.text], { type: "image/svg+xml" }), `${this.fileStem}.svg`);
    } else {
      const png = await pngOf(svg, 2);
      if (png) download(png, `${this.fileStem}.png`);
    }
  }
}

