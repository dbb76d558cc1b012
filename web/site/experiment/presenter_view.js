// The experiment page's presenter view: the whole screen (full screen where the browser
// allows it) for the experiment's plots, drawn large by the same plotting library from the
// same numbers as the page's, with their numbered axes and a legend each, the run's status,
// redrawn as the workers' jobs come back. Its text is at least 24 CSS px, larger on larger
// screens, so that the back of a room can read it. The page stays as it is, behind it.

import { figureGrid, presenterFontSize } from "../window/presenter.js";
import { asPicture, histogramPlot, kFont, meansPlot, plotLibrary } from "./plot_marks.js";

// The plots are drawn anew at most this often while a run goes on.
const kRedrawEveryMs = 250;

export class ExperimentPresenter {
  /**
   * @param {import("./figures.js").Figures} figures
   * @param {HTMLElement} status  the run's status line, shown in the view's bar
   */
  constructor(figures, status) {
    this.figures = figures;
    this.status = status;
    this.view = document.createElement("section");
    this.view.id = "presenter";
    this.view.className = "presenter";
    this.view.setAttribute("aria-label", "Experiment: presenter view");
    this.view.hidden = true;
    const heading = document.createElement("h2");
    heading.textContent = "Experiment";
    this.counters = document.createElement("p");
    this.counters.className = "presenter-counters";
    this.counters.setAttribute("aria-live", "off");
    this.leave = document.createElement("button");
    this.leave.type = "button";
    this.leave.id = "presenter-leave";
    this.leave.textContent = "Back to the page";
    this.leave.addEventListener("click", () => this.hide());
    const bar = document.createElement("div");
    bar.className = "presenter-bar";
    bar.append(heading, this.counters, this.leave);
    this.grid = document.createElement("div");
    this.grid.className = "presenter-figures";
    this.view.append(bar, this.grid);
    document.body.append(this.view);
    this.shown = false;
    this.lastDrawn = 0;
    /** @type {ReturnType<typeof setTimeout> | null} */
    this.timer = null;
    this.figuresDrawn = 0;
    figures.listeners.push(() => this.update());
    window.addEventListener("resize", () => this.update());
    this.view.addEventListener("keydown", (event) => {
      if (event.key === "Escape" && !document.fullscreenElement) this.hide();
    });
  }

  async show() {
    this.shown = true;
    this.view.hidden = false;
    document.body.classList.add("presenting");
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
    this.draw();
  }

  hide() {
    this.shown = false;
    this.view.hidden = true;
    document.body.classList.remove("presenting");
    if (document.fullscreenElement === this.view) document.exitFullscreen().catch(() => {});
    document.getElementById("present-button")?.focus({ preventScroll: true });
  }

  // Drawn anew at most every quarter of a second while the numbers change.
  update() {
    if (!this.shown || this.timer) return;
    const wait = Math.max(0, this.lastDrawn + kRedrawEveryMs - performance.now());
    this.timer = setTimeout(() => {
      this.timer = null;
      this.draw();
    }, wait);
  }

  draw() {
    this.lastDrawn = performance.now();
    this.counters.textContent = this.status.textContent ?? "";
    const contents = this.figures.contents;
    const font = presenterFontSize(innerWidth, innerHeight);
    this.view.style.fontSize = `${font}px`;
    if (contents.length === 0) {
      this.grid.replaceChildren(Object.assign(document.createElement("p"), {
        textContent: "No experiment has run yet: start one, or open a report, on the page." }));
      return;
    }
    const room = this.grid.getBoundingClientRect();
    const { columns, rows } = figureGrid(contents.length, room.width, room.height);
    this.grid.style.gridTemplateColumns = `repeat(${columns}, minmax(0, 1fr))`;
    this.grid.style.gridTemplateRows = `repeat(${rows}, minmax(0, 1fr))`;
    // Each figure's caption and legend take about three lines of the view's text.
    const width = Math.max(120, Math.floor(room.width / columns - font * 0.6));
    const height = Math.max(120, Math.floor(room.height / rows - font * 4.8));
    const figures = contents.map((content) => {
      const figure = document.createElement("figure");
      figure.className = "presenter-figure";
      const caption = document.createElement("figcaption");
      caption.textContent = content.title;
      figure.append(caption);
      if (content.kind === undefined) {
        figure.append(Object.assign(document.createElement("p"), { textContent: content.note }));
        return figure;
      }
      const large = { width, height, font };
      const plot = content.kind === "histogram" ? histogramPlot(content, large)
        : meansPlot(content, large);
      asPicture(plot);
      const legend = plot.legend("color", { style: { fontFamily: kFont, fontSize: `${font}px` } });
      if (legend) {
        legend.classList.add("presenter-key");
        figure.append(legend);
      }
      figure.append(plot);
      if (content.note) {
        figure.append(Object.assign(document.createElement("p"), { textContent: content.note }));
      }
      return figure;
    });
    this.grid.replaceChildren(...figures);
    this.figuresDrawn += 1;
  }
}
