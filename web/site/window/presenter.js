// The presenter view of a program page: the whole screen (full screen where the browser
// allows it) for the running job's numbers as large plots, drawn by the experiment page's
// plotting library (Observable Plot) from the figures the module makes of the same numbers
// the window's charts are drawn from (ct_page_presenter_figures), with numbered axes, a legend
// for each, the window's counters, and the controls beside the window (moved in while it is
// shown). Its text is at least 24 CSS px, larger on larger screens, so that the back of a room
// can read it. The window and its charts stay on the page as they are, behind it.

import { loadedPlot, plotLibrary } from "../experiment/plot_marks.js";

const kFont = '"Liberation Sans", sans-serif';
// The plots are drawn anew at most this often while a job runs.
const kRedrawEveryMs = 250;

/**
 * The text size of the view: 24 CSS px at 1024 x 768, growing with the screen.
 * @param {number} width
 * @param {number} height
 */
export function presenterFontSize(width, height) {
  return Math.max(24, Math.round(Math.min(width / 1024, height / 768) * 24));
}

/**
 * The grid the figures fill: as many columns as make each figure closest to 4:3.
 * @param {number} count
 * @param {number} width
 * @param {number} height
 */
export function figureGrid(count, width, height) {
  let best = { columns: 1, rows: count, score: Infinity };
  for (let columns = 1; columns <= count; ++columns) {
    const rows = Math.ceil(count / columns);
    const aspect = (width / columns) / (height / rows);
    const score = Math.abs(Math.log(aspect / (4 / 3))) + 0.15 * (columns * rows - count);
    if (score < best.score) best = { columns, rows, score };
  }
  return { columns: best.columns, rows: best.rows };
}

/**
 * The figure's numbers as rows for the plotting library: one per place and series.
 * @param {PresenterFigure} figure
 */
export function figureRows(figure) {
  return figure.series.flatMap((series, order) => series.values.flatMap((value, index) =>
    value === null ? [] : [{ place: figure.places[index], at: Number(figure.places[index]),
                             value, series: series.label, order, faint: series.faint }]));
}

/**
 * One figure as Observable Plot draws it, `width` x `height` CSS px, its text `font` px.
 * @param {any} Plot
 * @param {PresenterFigure} figure
 * @param {number} width
 * @param {number} height
 * @param {number} font
 */
export function figurePlot(Plot, figure, width, height, font) {
  const rows = figureRows(figure);
  const labels = figure.series.map((series) => series.label);
  const colours = figure.series.map((series) => series.colour);
  // The value axis's range: the figure's own where the chart fixes it, else from 0 (or its
  // low end) to the largest value; one unit while there is none yet.
  const values = rows.map((row) => row.value);
  const low = figure.low ?? Math.min(0, ...values);
  const high = figure.high ?? (values.length ? Math.max(low + 1e-9, ...values) : low + 1);
  const valueDomain = [low, high];
  const fixed = figure.high !== null;
  const common = {
    width, height,
    style: { fontFamily: kFont, fontSize: `${font}px`, overflow: "visible" },
    color: { domain: labels, range: colours },
    ariaLabel: figure.title,
    marginTop: Math.round(font * 0.8),
  };
  /** @param {number} length */
  const ticks = (length) => Math.max(2, Math.floor(length / (font * 4)));
  if (figure.kind === "categoryBars" || figure.kind === "periodLines") {
    const marginLeft = Math.round(font * 3.6);
    const marginBottom = Math.round(font * 2.6);
    const y = { label: figure.valueLabel, domain: valueDomain, grid: true,
                ticks: ticks(height - marginBottom), labelAnchor: "center", labelArrow: "none",
                nice: !fixed };
    if (figure.kind === "categoryBars") {
      return Plot.plot({
        ...common, marginLeft, marginBottom, y,
        x: { axis: null, domain: labels, paddingInner: 0.1 },
        fx: { label: figure.placesLabel, domain: figure.places, padding: 0.15,
              labelAnchor: "center", labelArrow: "none" },
        marks: [Plot.barY(rows, { fx: "place", x: "series", y: "value", fill: "series" }),
                Plot.ruleY([0])],
      });
    }
    const solid = rows.filter((row) => !row.faint);
    const faint = rows.filter((row) => row.faint);
    return Plot.plot({
      ...common, marginLeft, marginBottom, marginRight: Math.round(font),
      y,
      x: { label: figure.placesLabel, domain: [1, figure.places.length], ticks: figure.places.map(Number),
           tickFormat: "d", labelAnchor: "center", labelArrow: "none", inset: font / 2 },
      marks: [
        Plot.line(faint, { x: "at", y: "value", stroke: "series", z: "series",
                           strokeOpacity: 0.45, strokeWidth: 3, strokeDasharray: "8 6" }),
        Plot.dot(faint, { x: "at", y: "value", fill: "series", r: font / 5, fillOpacity: 0.45 }),
        Plot.line(solid, { x: "at", y: "value", stroke: "series", z: "series", strokeWidth: 5 }),
        Plot.dot(solid, { x: "at", y: "value", fill: "series", r: font / 3.5 }),
      ],
    });
  }
  // Along the levels: the top level at the top.
  const marginLeft = Math.round(font * 2.4);
  const marginBottom = Math.round(font * 2.6);
  const x = { label: figure.valueLabel, domain: valueDomain, grid: true,
              ticks: ticks(width - marginLeft), labelAnchor: "center", labelArrow: "none",
              nice: !fixed };
  const y = { label: figure.placesLabel, domain: figure.places, labelAnchor: "center",
              labelArrow: "none", padding: 0.15 };
  const marks = figure.kind === "levelDots"
    ? [Plot.dot(rows, { x: "value", y: "place", fill: "series", stroke: "#000080",
                        r: Math.max(6, font / 2.5) })]
    : [Plot.barX(rows, { x: "value", y: "place", fill: "series", order: "order" }),
       Plot.ruleX([0])];
  return Plot.plot({ ...common, marginLeft, marginBottom, marginRight: Math.round(font), x, y,
                     marks });
}

/**
 * A legend of the figure's series: a swatch and its label each, in the view's text size; the
 * faint series (Tamsel2's run in hand, dashed behind the means) as one key of their own.
 * @param {PresenterFigure} figure
 */
function legendOf(figure) {
  const legend = document.createElement("p");
  legend.className = "presenter-legend";
  /** @param {string} label @param {string} swatchClass @param {string} colour */
  const key = (label, swatchClass, colour) => {
    const item = document.createElement("span");
    item.className = "presenter-key";
    const swatch = document.createElement("span");
    swatch.className = swatchClass;
    swatch.style.background = colour;
    item.append(swatch, label);
    legend.append(item);
  };
  for (const series of figure.series) {
    if (!series.faint) key(series.label, "presenter-swatch", series.colour);
  }
  if (figure.series.some((series) => series.faint)) {
    key("dashed: the run in hand", "presenter-swatch dashed", "transparent");
  }
  return legend;
}

export class PresenterView {
  /**
   * @param {import("./program_window.js").ProgramWindow} page
   * @param {HTMLElement} lessonBar  moved into the view while it is shown
   */
  constructor(page, lessonBar) {
    this.page = page;
    this.lessonBar = lessonBar;
    this.home = lessonBar.parentElement;
    this.view = document.createElement("section");
    this.view.id = "presenter";
    this.view.className = "presenter";
    this.view.setAttribute("aria-label", `${page.layout.title}: presenter view`);
    this.view.hidden = true;
    const heading = document.createElement("h2");
    heading.textContent = page.layout.title;
    this.counters = document.createElement("p");
    this.counters.className = "presenter-counters";
    this.counters.setAttribute("aria-live", "off");
    this.bar = document.createElement("div");
    this.bar.className = "presenter-bar";
    this.leave = document.createElement("button");
    this.leave.type = "button";
    this.leave.id = "presenter-leave";
    this.leave.textContent = "Back to the window";
    this.leave.addEventListener("click", () => this.hide());
    this.bar.append(heading, this.counters, this.leave);
    this.grid = document.createElement("div");
    this.grid.className = "presenter-figures";
    this.view.append(this.bar, this.grid);
    document.body.append(this.view);
    this.shown = false;
    this.lastDrawn = 0;
    /** @type {ReturnType<typeof setTimeout> | null} */
    this.timer = null;
    this.figuresDrawn = 0;
    page.listeners.push(() => this.update());
    window.addEventListener("resize", () => this.update(true));
    this.view.addEventListener("keydown", (event) => {
      if (event.key === "Escape" && !document.fullscreenElement) this.hide();
    });
  }

  async show() {
    this.shown = true;
    this.view.hidden = false;
    document.body.classList.add("presenting");
    this.bar.insertBefore(this.lessonBar, this.leave);
    if (this.view.requestFullscreen && !document.fullscreenElement) {
      this.view.requestFullscreen().catch(() => {});
    }
    this.leave.focus({ preventScroll: true });
    try {
      await plotLibrary();
    } catch (error) {
      this.grid.replaceChildren(Object.assign(document.createElement("p"), {
        textContent: `The plots could not be drawn: ${error}` }));
      return;
    }
    this.update(true);
  }

  hide() {
    this.shown = false;
    this.view.hidden = true;
    document.body.classList.remove("presenting");
    if (this.home) this.home.append(this.lessonBar);
    if (document.fullscreenElement === this.view) document.exitFullscreen().catch(() => {});
    document.getElementById("present-button")?.focus({ preventScroll: true });
  }

  // Drawn anew at once when no job runs, else at most every quarter of a second.
  /** @param {boolean} [now] */
  update(now = false) {
    if (!this.shown) return;
    this.showCounters();
    if (now || !this.page.busy) {
      if (this.timer) clearTimeout(this.timer);
      this.timer = null;
      this.draw();
      return;
    }
    if (this.timer) return;
    const wait = Math.max(0, this.lastDrawn + kRedrawEveryMs - performance.now());
    this.timer = setTimeout(() => {
      this.timer = null;
      this.draw();
    }, wait);
  }

  showCounters() {
    const parts = [];
    for (const control of this.page.layout.controls) {
      if (control.kind !== "Edit") continue;
      const element = /** @type {HTMLInputElement | undefined} */ (
        this.page.controls.get(control.name));
      if (!element || !element.value) continue;
      parts.push(`${element.dataset.counter || element.getAttribute("aria-label") || ""} ` +
                 element.value);
    }
    this.counters.textContent = parts.join(" · ");
  }

  draw() {
    const Plot = loadedPlot();
    const module = this.page.module;
    if (!Plot || !module || !this.shown) return;
    this.lastDrawn = performance.now();
    /** @type {PresenterFigure[]} */
    const figures = JSON.parse(module.ccall("ct_page_presenter_figures", "string", [], []));
    const room = this.grid.getBoundingClientRect();
    const font = presenterFontSize(window.innerWidth, window.innerHeight);
    this.view.style.fontSize = `${font}px`;
    const { columns, rows } = figureGrid(figures.length, room.width, room.height);
    this.grid.style.gridTemplateColumns = `repeat(${columns}, minmax(0, 1fr))`;
    this.grid.style.gridTemplateRows = `repeat(${rows}, minmax(0, 1fr))`;
    const cellWidth = Math.floor(room.width / columns) - font;
    const cellHeight = Math.floor(room.height / rows) - font;
    const cells = figures.map((figure) => {
      const cell = document.createElement("figure");
      cell.className = "presenter-figure";
      const caption = document.createElement("figcaption");
      const title = document.createElement("strong");
      title.textContent = figure.title;
      caption.append(title, figure.note ? ` (${figure.note})` : "");
      cell.append(caption, legendOf(figure));
      return cell;
    });
    this.grid.replaceChildren(...cells);
    // The plot takes what the caption and the legend leave of the cell.
    cells.forEach((cell, index) => {
      const legend = /** @type {HTMLElement} */ (cell.lastElementChild);
      const used = legend.getBoundingClientRect().bottom - cell.getBoundingClientRect().top;
      const plotHeight = Math.max(font * 6, Math.floor(cellHeight + font - used - font * 0.4));
      const plot = figurePlot(Plot, figures[index], Math.max(font * 8, cellWidth), plotHeight,
                              font);
      plot.setAttribute("role", "img");
      cell.append(plot);
    });
    ++this.figuresDrawn;
  }
}
