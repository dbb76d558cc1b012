// The projector view's plots, drawn by Observable Plot (the experiment page's bundle of it,
// plot_library.js, loaded with the first plot): each run as a dot by group with the group's
// mean and its 95 % interval and the tools' large run beside it; the predictions against the
// results, on the line where they would meet; and Tamsel's averages over the class's runs,
// M, Pd and Var period by period for the ingroup and the outgroup, beside the tools' large
// run. Each plot is one picture to a screen reader, named by its title; the numbers are in
// the page's text beside it.

import { kClassSource, kToolsSource, largeRunRows, meanRows, predictionRows, runAverageRows,
         stackedRuns } from "./projector_figures.js";

const kFont = '"Liberation Sans", sans-serif';
const kWidth = 900;

/** @type {any} */
let Plot = null;
/** @type {Promise<void> | null} */
let loading = null;

/** Loads the plotting library once, from the site's folder beside the page. */
export function plotLibrary() {
  loading ??= siteModule("plot_library.js").then((library) => {
    Plot = library;
  }, (error) => {
    loading = null;
    throw error;
  });
  return loading;
}

/**
 * A bundle of the site's own beside the page (not bundled into this page's script).
 * @param {string} name
 * @returns {Promise<any>}
 */
export function siteModule(name) {
  try {
    return import(new URL(name, document.baseURI).href);
  } catch (error) {
    return Promise.reject(error);
  }
}

/** @param {SVGSVGElement | HTMLElement} picture @param {string} title */
function named(picture, title) {
  picture.setAttribute("role", "img");
  picture.setAttribute("aria-label", title);
  for (const group of picture.querySelectorAll("g[aria-label], g[aria-description]")) {
    group.removeAttribute("aria-label");
    group.removeAttribute("aria-description");
  }
  return picture;
}

/** @param {string} unit */
function unitLabel(unit) {
  return unit ? ` (${unit})` : "";
}

/**
 * Each run as a dot, equal values stacked, a row of the plot per group; below the dots the
 * group's mean with its 95 % interval (black) and the tools' large run with its interval (red).
 * @param {ClassView} view
 */
export function resultsPlot(view) {
  const groups = view.groups.map((group) => group.name);
  const runs = stackedRuns(view);
  const highest = Math.max(3, ...runs.map((run) => run.level + 1));
  const means = meanRows(view).map((row) => ({ ...row, level: -1.2 }));
  const large = largeRunRows(view).map((row) => ({ ...row, level: -2.4 }));
  const unit = view.activity.unit;
  const title = `Each run (blue), the class's mean with its 95 % interval (black) and the ` +
                `tools' large run (red): ${view.activity.statistic}`;
  const domain = unit === "%" ? [0, 100] : undefined;
  const rowHeight = 60 + 16 * highest;
  return named(Plot.plot({
    width: kWidth,
    height: 60 + rowHeight * groups.length,
    marginLeft: groups.length > 1 ? 100 : 20,
    marginBottom: 50,
    style: { fontFamily: kFont, fontSize: "16px" },
    x: { label: `${view.activity.statistic}${unitLabel(unit)}`, domain, grid: true,
         labelAnchor: "center", labelOffset: 42 },
    y: { domain: [-3, highest], axis: null },
    fy: { label: null, domain: groups, axis: groups.length > 1 ? "left" : null },
    marks: [
      Plot.dot(runs, { x: "value", y: "level", fy: "group", r: 6, fill: "#1f5fa8",
                       fillOpacity: 0.75 }),
      Plot.ruleY(means, { x1: "low", x2: "high", y: "level", fy: "group", stroke: "#111",
                          strokeWidth: 5 }),
      Plot.dot(means, { x: "mean", y: "level", fy: "group", r: 8, fill: "#111" }),
      Plot.ruleY(large, { x1: "low", x2: "high", y: "level", fy: "group", stroke: "#b00020",
                          strokeWidth: 4 }),
      Plot.dot(large, { x: "mean", y: "level", fy: "group", r: 7, fill: "#b00020",
                        symbol: "diamond" }),
    ],
  }), title);
}

/**
 * The predictions (x) against the results (y), with the line where a prediction would be right.
 * @param {ClassView} view
 */
export function predictionsPlot(view) {
  const rows = predictionRows(view);
  const unit = view.activity.unit;
  const domain = unit === "%" ? [0, 100] : undefined;
  const title = "Each student's prediction against the run's result";
  const ends = domain ?? [0, 1];
  return named(Plot.plot({
    width: 520,
    height: 440,
    marginLeft: 60,
    marginBottom: 50,
    style: { fontFamily: kFont, fontSize: "16px" },
    x: { label: `predicted${unitLabel(unit)}`, domain, grid: true, labelAnchor: "center",
         labelOffset: 42 },
    y: { label: `result${unitLabel(unit)}`, domain, grid: true, labelAnchor: "center" },
    color: { domain: view.groups.map((group) => group.name), range: ["#1f5fa8", "#c05000"],
             legend: view.groups.length > 1, style: { fontSize: "16px" } },
    marks: [
      Plot.line([[ends[0], ends[0]], [ends[1], ends[1]]], { stroke: "#777",
                                                           strokeDasharray: "6 4" }),
      Plot.dot(rows, { x: "prediction", y: "value", r: 7, fill: "group", fillOpacity: 0.7 }),
    ],
  }), title);
}

/**
 * Tamsel's averages, a plot per measure (each on its own scale) and in it a row per group of
 * the class: the class's runs solid, the tools' large run dashed.
 * @param {ClassView} view
 */
export function runAveragesPlots(view) {
  const rows = runAverageRows(view);
  const names = view.figureNames ?? { measures: [], observed: [] };
  return names.measures.map((measure) => {
    const title = `${measure} by period: the class's runs averaged as Tamsel2 averages its runs ` +
                  "(solid), and the tools' large run (dashed)";
    const solid = rows.filter((row) => row.measure === measure && row.source === kClassSource);
    const dashed = rows.filter((row) => row.measure === measure && row.source === kToolsSource);
    return named(Plot.plot({
      width: 420,
      height: 90 + 200 * view.groups.length,
      marginLeft: 50,
      marginRight: view.groups.length > 1 ? 80 : 20,
      marginBottom: 50,
      style: { fontFamily: kFont, fontSize: "15px" },
      x: { label: "period", ticks: [1, 2, 3, 4, 5], tickFormat: "d", domain: [0.7, 5.3],
           labelAnchor: "center", labelOffset: 42 },
      y: { label: measure, grid: true },
      fy: { label: null, domain: view.groups.map((group) => group.name),
            axis: view.groups.length > 1 ? "right" : null },
      color: { domain: names.observed, range: ["#1f5fa8", "#c05000"], legend: true,
               style: { fontSize: "16px" } },
      marks: [
        Plot.line(dashed, { x: "period", y: "value", stroke: "observed", z: "observed",
                            fy: "group", strokeDasharray: "5 4", strokeOpacity: 0.7 }),
        Plot.line(solid, { x: "period", y: "value", stroke: "observed", z: "observed",
                           fy: "group", strokeWidth: 2.5 }),
        Plot.dot(solid, { x: "period", y: "value", fill: "observed", r: 5, fy: "group" }),
      ],
    }), title);
  });
}
