// The experiment page's plots as Observable Plot draws them: means with their 95 % intervals
// by x, one coloured series per combination, or a histogram per combination, each named for a
// screen reader by its title. The library is a bundle of its own (plot_library.js), loaded
// with the first plot, so the page paints without it.

export const kFont = '"Liberation Sans", sans-serif';
const kWidth = 640;

/** @type {any} Observable Plot, once plotLibrary() has loaded it. */
let Plot = null;
/** @type {Promise<void> | null} */
let loading = null;

/** Observable Plot once plotLibrary() has loaded it, else null. @returns {any} */
export function loadedPlot() {
  return Plot;
}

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
export function asPicture(svg) {
  svg.setAttribute("role", "img");
  for (const group of svg.querySelectorAll("g[aria-label], g[aria-description]")) {
    group.removeAttribute("aria-label");
    group.removeAttribute("aria-description");
  }
}

/** @typedef {{width: number, height: number, font: number}} LargeSize */

// What a plot drawn large (the presenter view's) changes of the page's own: its size, its
// text, the margins that hold the axes' text, and its marks' widths with the text.
/** @param {LargeSize | undefined} large */
function largeOptions(large) {
  if (!large) return {};
  const scale = large.font / 12;
  return { width: large.width, height: large.height,
           style: { fontFamily: kFont, fontSize: `${large.font}px`, overflow: "visible" },
           marginLeft: 60 * scale, marginBottom: 32 * scale, marginTop: 22 * scale };
}

// Means with their 95 % intervals, one coloured series per combination, x from a few
// whole numbers (levels, periods); facet, where given, splits the plot into columns.
/** @param {MeansContent} content @param {LargeSize} [large] @returns {PlotPicture} */
export function meansPlot(content, large) {
  const scale = large ? large.font / 12 : 1;
  const shift = offsets(content.labels, content.spread ?? 0.3);
  const rows = content.rows.flatMap((row) => row.mean === null ? [] : [{
    ...row,
    at: row.x + (shift.get(row.label) ?? 0),
    low: row.ci95 === null ? row.mean : row.mean - row.ci95,
    high: row.ci95 === null ? row.mean : row.mean + row.ci95,
  }]);
  const marks = [
    Plot.ruleX(rows, { x: "at", y1: "low", y2: "high", stroke: "label",
                       strokeWidth: 1.5 * scale, fx: content.facet ? "facet" : undefined }),
    Plot.line(rows, { x: "at", y: "mean", stroke: "label", z: "label", strokeOpacity: 0.5,
                      ...(large ? { strokeWidth: 1.5 * scale } : {}),
                      fx: content.facet ? "facet" : undefined }),
    Plot.dot(rows, { x: "at", y: "mean", fill: "label", r: 3 * scale,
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
    ...largeOptions(large),
  });
}

// The periods jobs took: a histogram per combination, one row each, on shared bins.
/** @param {HistogramContent} content @param {LargeSize} [large] @returns {PlotPicture} */
export function histogramPlot(content, large) {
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
    ...largeOptions(large),
  });
}
