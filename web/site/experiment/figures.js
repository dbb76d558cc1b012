// What the experiment page's plots say about the service's numbers: each figure's title and
// axis titles by its name, and how the service's figures ({"figures": [...]}, means with their
// 95 % intervals or a histogram's bars) become the plots and their data tables. Nothing here
// computes a number: every mean, interval and count is the service's.

import { plotLibrary } from "./plot_marks.js";
import { Figure } from "./plots.js";

/** @typedef {{title: string, xLabel: string, yLabel: string, xName?: string,
 *             free?: boolean}} PlotLook */

// The plots of each model's figures, by name.
const kClarvelLevels = { xLabel: "Level", xName: "Level" };
const kPeriodsAxis = { xLabel: "Period", xName: "Period" };
/** @type {Record<string, PlotLook>} */
const kPlotLooks = {
  "women-share": { title: "Women's share at the end of a job, by level", yLabel: "Women's share",
                   ...kClarvelLevels },
  "mean-score": { title: "Mean score at the end of a job, by level", yLabel: "Mean score",
                  ...kClarvelLevels },
  periods: { title: "Periods a job took", xLabel: "Periods", yLabel: "Jobs" },
  "women-share-difference": {
    title: "Difference from no bias in the women's share, by level (paired by job seed)",
    yLabel: "Women's share less that without bias", ...kClarvelLevels },
  "mean-score-difference": {
    title: "Difference from no bias in the mean score, by level (paired by job seed)",
    yLabel: "Mean score less that without bias", ...kClarvelLevels },
};
kPlotLooks.precision = {
  title: "Half-width of the 95 % interval of the statistic aimed at, after each block of jobs",
  xLabel: "Jobs run", xName: "Jobs", yLabel: "Half-width", free: true };
for (const measure of ["M", "Pd", "Var"]) {
  kPlotLooks[measure] = { title: `${measure} by period, ingroup and outgroup`,
                          yLabel: measure, ...kPeriodsAxis };
  kPlotLooks[`${measure}-difference`] = {
    title: `${measure}: the outgroup's less the ingroup's, by period (paired within each job)`,
    yLabel: `${measure}, outgroup less ingroup`, ...kPeriodsAxis };
}

const kNoJobYet = "No job has finished yet.";
const kNotInAReport =
  "A report holds the periods' mean, sd, min and max, not each job's periods, so their " +
  "histogram cannot be drawn from it: run the experiment on this page for it. The comparison " +
  "is drawn where the report holds one.";

/**
 * @template T
 * @param {T[]} values
 */
function distinct(values) {
  return [...new Set(values)];
}

/**
 * @param {string} name
 * @param {ServiceFigure & {means: MeanPoint[]}} figure
 * @returns {MeansContent}
 */
export function meansContent(name, figure) {
  const look = kPlotLooks[name];
  const labels = distinct(figure.means.map((point) => point.label));
  const facets = /** @type {string[]} */ (
    distinct(figure.means.map((point) => point.facet)).filter((facet) => facet));
  const xs = distinct(figure.means.map((point) => point.x)).sort((a, b) => a - b);
  const faceted = facets.length > 0;
  // The precision's plot: each point a half-width after a block, against the jobs run.
  const xName = look.xName ?? "";
  const columns = look.free ? ["Combination", xName, look.yLabel]
    : ["Combination", ...(faceted ? ["Group"] : []), xName, "Mean", "± 95 % CI", "Jobs"];
  const rows = figure.means.map((point) => look.free ? [point.label, point.x, point.mean]
    : [point.label, ...(faceted ? [point.facet ?? null] : []), point.x, point.mean, point.ci95,
       point.n]);
  return {
    kind: "means", title: look.title, xLabel: look.xLabel, yLabel: look.yLabel, labels,
    rows: figure.means, xTicks: look.free ? undefined : xs,
    xDomain: look.free ? undefined : [xs[0] - 0.5, xs[xs.length - 1] + 0.5],
    spread: look.free ? 0 : 0.3, target: figure.target,
    facet: faceted, facets, zeroRule: figure.differences,
    note: figure.means.every((point) => point.mean === null) ? kNoJobYet : "",
    table: { columns, rows },
  };
}

/**
 * @param {string} name
 * @param {HistogramBar[]} histogram
 * @returns {PlotContent}
 */
export function histogramContent(name, histogram) {
  const look = kPlotLooks[name];
  if (histogram.length === 0) return { title: look.title, note: kNoJobYet };
  return {
    kind: "histogram", title: look.title, xLabel: look.xLabel, yLabel: look.yLabel,
    labels: distinct(histogram.map((bar) => bar.label)), rows: histogram,
    table: { columns: ["Combination", "Periods (from, below)", "Jobs"],
             rows: histogram.map((bar) => [bar.label, `${bar.from} to ${bar.below}`,
                                                   bar.count]) },
  };
}

/**
 * What a figure of the service's shows.
 * @param {ServiceFigure} figure
 * @returns {PlotContent}
 */
export function contentOf(figure) {
  if (figure.unavailable) return { title: kPlotLooks[figure.name].title, note: kNotInAReport };
  return figure.histogram ? histogramContent(figure.name, figure.histogram)
    : meansContent(figure.name, { ...figure, means: figure.means ?? [] });
}

// The figures of the page's plots area, made once for a run or a report and redrawn as the
// service's numbers change; ready() before the first, which loads the plotting library.
export class Figures {
  /** @param {HTMLElement} area */
  constructor(area) {
    this.area = area;
    /** @type {Map<string, Figure>} */
    this.byName = new Map();
  }

  ready() {
    return plotLibrary();
  }

  /**
   * Empties the area and makes a figure for each of the service's, saved under stemOf(name).
   * @param {ServiceFigure[]} figures
   * @param {(name: string) => string} stemOf
   */
  build(figures, stemOf) {
    this.byName.clear();
    this.area.replaceChildren();
    for (const { name } of figures) {
      const figure = new Figure(`plot-${name}`, stemOf(name));
      this.byName.set(name, figure);
      this.area.append(figure.node);
    }
  }

  /** @param {ServiceFigure[]} figures */
  draw(figures) {
    for (const figure of figures) this.byName.get(figure.name)?.show(contentOf(figure));
  }
}
