// How the service's figures ({"figures": [...]}: each with its title and its axes' titles,
// means with their 95 % intervals or a histogram's bars) become the experiment page's plots and
// their data tables. Nothing here computes a number or names a statistic: every mean,
// interval, count and word of a plot is the service's.

import { plotLibrary } from "./plot_marks.js";
import { Figure } from "./plots.js";

const kNoJobYet = "No job has finished yet.";

/**
 * @template T
 * @param {T[]} values
 */
function distinct(values) {
  return [...new Set(values)];
}

/**
 * @param {ServiceFigure & {means: MeanPoint[]}} figure
 * @returns {MeansContent}
 */
export function meansContent(figure) {
  // The precision's plot: each point a half-width after a block, against the jobs run.
  const free = figure.name === "precision";
  const labels = distinct(figure.means.map((point) => point.label));
  const facets = /** @type {string[]} */ (
    distinct(figure.means.map((point) => point.facet)).filter((facet) => facet));
  const xs = distinct(figure.means.map((point) => point.x)).sort((a, b) => a - b);
  const faceted = facets.length > 0;
  const columns = free ? ["Combination", figure.x_name, figure.y_label]
    : ["Combination", ...(faceted ? [figure.facet_name] : []), figure.x_name, "Mean",
       "± 95 % CI", "Jobs"];
  const rows = figure.means.map((point) => free ? [point.label, point.x, point.mean]
    : [point.label, ...(faceted ? [point.facet ?? null] : []), point.x, point.mean, point.ci95,
       point.n]);
  return {
    kind: "means", title: figure.title, xLabel: figure.x_label, yLabel: figure.y_label, labels,
    rows: figure.means, xTicks: free ? undefined : xs,
    xDomain: free ? undefined : [xs[0] - 0.5, xs[xs.length - 1] + 0.5],
    spread: free ? 0 : 0.3, target: figure.target,
    facet: faceted, facets, zeroRule: figure.differences,
    note: figure.means.every((point) => point.mean === null) ? kNoJobYet : "",
    table: { columns, rows },
  };
}

/**
 * @param {ServiceFigure} figure
 * @param {HistogramBar[]} histogram
 * @returns {PlotContent}
 */
export function histogramContent(figure, histogram) {
  if (histogram.length === 0) return { title: figure.title, note: kNoJobYet };
  return {
    kind: "histogram", title: figure.title, xLabel: figure.x_label, yLabel: figure.y_label,
    labels: distinct(histogram.map((bar) => bar.label)), rows: histogram,
    table: { columns: ["Combination", `${figure.x_label} (from, below)`, figure.y_label],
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
  if (figure.unavailable) return { title: figure.title, note: figure.note ?? "" };
  return figure.histogram ? histogramContent(figure, figure.histogram)
    : meansContent({ ...figure, means: figure.means ?? [] });
}

// The figures of the page's plots area, made once for a run or a report and redrawn as the
// service's numbers change; ready() before the first, which loads the plotting library.
export class Figures {
  /** @param {HTMLElement} area */
  constructor(area) {
    this.area = area;
    /** @type {Map<string, Figure>} */
    this.byName = new Map();
    // What each figure shows now, in the area's order, and who wants to know when it changes
    // (the presenter view).
    /** @type {PlotContent[]} */
    this.contents = [];
    /** @type {(() => void)[]} */
    this.listeners = [];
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
    this.contents = [];
    this.area.replaceChildren();
    for (const { name } of figures) {
      const figure = new Figure(`plot-${name}`, stemOf(name));
      this.byName.set(name, figure);
      this.area.append(figure.node);
    }
  }

  /** @param {ServiceFigure[]} figures */
  draw(figures) {
    this.contents = [];
    for (const figure of figures) {
      const content = contentOf(figure);
      this.contents.push(content);
      this.byName.get(figure.name)?.show(content);
    }
    for (const listener of this.listeners) listener();
  }
}
