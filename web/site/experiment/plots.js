// The experiment page's plots, drawn with Observable Plot: each in a figure of its own with its
// title, a legend, the plot with its axis titles, "Save as SVG" and "Save as PNG", and the same
// numbers as a data table for those who cannot see the plot. A figure is redrawn whole whenever
// its numbers change; the numbers are the service's, drawn as they come. The library is a
// bundle of its own (plot_library.js), loaded with the first plot, so the page paints without it.

const kFont = '"Liberation Sans", sans-serif';
const kWidth = 640;

/** @type {any} Observable Plot, once plotLibrary() has loaded it. */
let Plot = null;
/** @type {Promise<void> | null} */
let loading = null;

/** Loads the plotting library once; every plot after it draws at once. */
export function plotLibrary() {
  loading ??= import("./plot_library.js").then((library) => {
    Plot = library;
  }, (error) => {
    loading = null;
    throw error;
  });
  return loading;
}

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

/**
 * Series side by side at each x, so their intervals do not hide each other.
 * @param {string[]} labels
 * @param {number} spread
 * @returns {Map<string, number>}
 */
export function offsets(labels, spread) {
  const step = labels.length > 1 ? spread / (labels.length - 1) : 0;
  return new Map(labels.map((label, i) => [label, labels.length > 1 ? -spread / 2 + i * step : 0]));
}

// A plot is one picture to a screen reader, named by its title; its numbers are in the
// table below it. Plot also names each group of marks ("dot", "rule"), a name a plain group
// may not carry, so those names go.
/** @param {SVGSVGElement} svg */
function asPicture(svg) {
  svg.setAttribute("role", "img");
  for (const group of svg.querySelectorAll("g[aria-label], g[aria-description]")) {
    group.removeAttribute("aria-label");
    group.removeAttribute("aria-description");
  }
}

// Means with their 95 % intervals, one coloured series per combination, x from a few
// whole numbers (levels, periods); facet, where given, splits the plot into columns.
/** @param {MeansContent} content @returns {PlotPicture} */
function meansPlot(content) {
  const shift = offsets(content.labels, content.spread ?? 0.3);
  const rows = content.rows.flatMap((row) => row.mean === null ? [] : [{
    ...row,
    at: row.x + (shift.get(row.label) ?? 0),
    low: row.ci95 === null ? row.mean : row.mean - row.ci95,
    high: row.ci95 === null ? row.mean : row.mean + row.ci95,
  }]);
  const marks = [
    Plot.ruleX(rows, { x: "at", y1: "low", y2: "high", stroke: "label", strokeWidth: 1.5,
                       fx: content.facet ? "facet" : undefined }),
    Plot.line(rows, { x: "at", y: "mean", stroke: "label", z: "label", strokeOpacity: 0.5,
                      fx: content.facet ? "facet" : undefined }),
    Plot.dot(rows, { x: "at", y: "mean", fill: "label", r: 3,
                     fx: content.facet ? "facet" : undefined }),
  ];
  if (content.zeroRule) marks.unshift(Plot.ruleY([0], { stroke: "#555" }));
  if (content.target !== undefined) {
    marks.unshift(Plot.ruleY([content.target], { stroke: "#a00000", strokeDasharray: "4 3" }));
  }
  return Plot.plot({
    width: kWidth,
    height: 320,
    marginLeft: 60,
    style: { fontFamily: kFont, fontSize: "12px" },
    ariaLabel: content.title,
    ariaDescription: "The data table below the plot gives the same numbers.",
    x: { label: content.xLabel, ticks: content.xTicks, tickFormat: "d", domain: content.xDomain,
         labelAnchor: "center" },
    y: { label: content.yLabel, grid: true, labelAnchor: "center" },
    fx: content.facet ? { label: null, domain: content.facets } : undefined,
    color: { domain: content.labels, type: "categorical" },
    marks,
  });
}

// The periods jobs took: a histogram per combination, one row each, on shared bins.
/** @param {HistogramContent} content @returns {PlotPicture} */
function histogramPlot(content) {
  return Plot.plot({
    width: kWidth,
    height: Math.max(160, 110 * content.labels.length),
    marginLeft: 60,
    marginRight: 10,
    style: { fontFamily: kFont, fontSize: "12px" },
    ariaLabel: content.title,
    ariaDescription: "The data table below the plot gives the same numbers.",
    x: { label: content.xLabel, labelAnchor: "center" },
    y: { label: content.yLabel, grid: true, labelAnchor: "center" },
    fy: { label: null, domain: content.labels, axis: null },
    color: { domain: content.labels, type: "categorical" },
    marks: [
      Plot.rectY(content.rows, { x1: "from", x2: "below", y: "count", fill: "label", fy: "label",
                              inset: 0.5 }),
      Plot.ruleY([0]),
    ],
  });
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

