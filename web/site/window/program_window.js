// A program's window on its page: the controls built from the layout, every event of a
// control handed to the run control by the control's name, a job run in slices between the
// browser's frames, the charts shown from the pictures the run control draws in
// WebAssembly, and the window's size and what assistive technology is told kept up to date.

import { Announcer } from "./announcements.js";
import { ChartDescriptions, chartDataSection } from "./chart_tables.js";
import { picturePlace, placeOnDevicePixels, presentButtonPicture, presentChart }
  from "./chart_pictures.js";
import { buildWindow } from "./dom_builder.js";
import { focusedControlName, holdKeysWhile } from "./keys.js";
import { pagePort } from "./module_port.js";
import { runQuery } from "./page_address.js";
import { alignToDevicePixels, boxScale, followViewport, viewZoom } from "./window_size.js";

// A perception job runs slices of this many periods, as many as fit in this much of each
// display frame; the browser draws the frame with what the last slice showed.
const kSlicePeriods = 100;
const kFrameBudgetMs = 6;

export class ProgramWindow {
  /**
   * The window in `host`, at the size chosen; its charts wait for the module.
   * @param {WindowLayout} layout
   * @param {HTMLElement} host
   * @param {"fit" | "100"} size
   */
  constructor(layout, host, size) {
    this.layout = layout;
    this.size = size;
    /** @type {WindowsModule | null} */
    this.module = null;
    this.busy = false;
    this.closed = false;
    this.jobsEnded = 0;
    // The job's slices follow one another (a perception job not held).
    this.advancing = false;
    // The seed every job draws from ("" for the clock's), as the address gave it.
    this.seed = "";
    /** @type {(() => void)[]} told after every event the run control took */
    this.listeners = [];
    /** @type {TextCell[]} every text rasterized, with its font and cell size */
    this.textCells = [];
    /** @type {Set<string>} paint boxes whose canvas must show the picture anew */
    this.dirty = new Set();
    /** @type {Map<string, import("./chart_pictures.js").ChartPlace>} each chart's canvas's place */
    this.places = new Map();
    this.layoutOf = new Map(layout.controls.map((control) => [control.name, control]));

    // The window's place first, empty: its size is chosen from the room it has before any
    // control is made, so the window is laid out once, at that size.
    this.view = document.createElement("div");
    this.view.className = "window-view";
    this.chartData = chartDataSection();
    host.replaceChildren(this.view, this.chartData);
    this.zoom = this.size === "fit" ? viewZoom(layout, this.view) : 1;  // CSS px per layout px
    this.scale = this.zoom * window.devicePixelRatio;  // device pixels per layout pixel

    const parts = buildWindow(layout, (name) => this.click(name));
    this.frame = parts.frame;
    this.form = parts.form;
    this.controls = parts.controls;
    this.radios = parts.radios;
    this.pictures = parts.pictures;
    this.cover = parts.cover;
    this.announcer = new Announcer(() => [...this.controls.values()]);
    this.descriptions = new ChartDescriptions(this.chartData, this.controls);
    this.form.addEventListener("keydown", (event) => this.keyDown(event));
    holdKeysWhile(() => this.busy, this.frame);
    if (this.zoom !== 1) this.frame.style.zoom = String(this.zoom);
    this.view.append(this.frame);
    alignToDevicePixels(this.frame, this.form, this.layout, this.zoom);
    followViewport((choice) => {
      if (choice) this.size = choice;
      this.applySize();
    }, this.size);
  }

  // The charts' descriptions' timer, while one waits (for the browser test).
  get describeTimer() {
    return this.descriptions.timer;
  }

  /**
   * The calls the module makes on the window (Module.page).
   * @param {Map<string, string>} standIns
   */
  port(standIns) {
    return pagePort({
      controls: this.controls,
      itemIndex: (name) => this.itemIndex(name),
      setEnabled: (name, enabled) => this.setEnabled(name, enabled),
      repaint: (name) => {
        if (this.controls.get(name) instanceof HTMLCanvasElement) this.dirty.add(name);
      },
      countersChanged: () => this.announcer.countersChanged(),
      lineAdded: (line) => this.announcer.line(line),
      close: () => this.close(),
      wokenUp: () => {
        if (this.closed || !this.module) return;
        this.module._ct_page_wake_up();
        this.flush();
        this.changed();
      },
      module: () => this.module,
      textCells: this.textCells,
    }, standIns);
  }

  // -- events to the run control -------------------------------------------------------

  /** @param {string} name  a button, or a radio group an item of which was clicked */
  click(name) {
    if (this.busy || this.closed || !this.module) return;
    const beganJob = this.module.ccall("ct_page_click", "number", ["string"], [name]);
    this.flush();
    if (beganJob) this.runJob();
    this.changed();
  }

  /**
   * The item of a radio group picked as a user picks it: selected, then clicked.
   * @param {string} radioGroup
   * @param {number} item
   */
  pick(radioGroup, item) {
    const input = (this.radios.get(radioGroup) || [])[item];
    if (!input) return;
    input.checked = true;
    this.click(radioGroup);
  }

  /**
   * A lesson action beside the window (by its place in the layout's "page"): taken also while
   * a job runs, when the window takes no input.
   * @param {number} index
   */
  lessonAction(index) {
    if (this.closed || !this.module) return;
    const advance = this.module._ct_page_lesson_action(index);
    this.flush();
    if (advance) this.runJob();
    this.changed();
  }

  /** @param {number} milliseconds  a period held; 0 the program's own pace */
  pickPace(milliseconds) {
    if (this.closed || !this.module) return;
    const advance = this.module._ct_page_pick_pace(milliseconds);
    this.flush();
    if (advance) this.runJob();
    this.changed();
  }

  // What the lesson's controls, the address and the presenter view follow.
  changed() {
    this.keepAddress();
    for (const listener of this.listeners) listener();
  }

  // The lesson actions the run control takes now, "1" or "0" each.
  lessonTaken() {
    return this.module ? this.module.ccall("ct_page_lesson_taken", "string", [], []) : "";
  }

  pace() {
    return this.module ? this.module._ct_page_pace() : 0;
  }

  // The address of the run as the window stands: its settings, the seed and the pace.
  address() {
    const query = runQuery(this.layout.page, (name) => this.itemIndex(name), this.seed,
                           this.pace(), location.search);
    return `${location.origin === "null" ? "" : location.origin}${location.pathname}${query}` +
           location.hash;
  }

  // The browser's address follows the window's settings, so that a reload, a bookmark, the
  // print sheet and "Open it again" keep them.
  keepAddress() {
    if (!this.module) return;
    try {
      const address = this.address();
      if (address !== location.href) history.replaceState(history.state, "", address);
    } catch {
      // a file:// page that may not rewrite its address keeps the one it was opened with
    }
  }

  // Enter goes to the run control with the name of the control that has the focus; where it
  // presses no button (in the log) the browser keeps it, as a new line.
  /** @param {KeyboardEvent} event */
  keyDown(event) {
    if (event.key !== "Enter" || this.busy || this.closed || !this.module) return;
    const began = this.module.ccall("ct_page_enter", "number", ["string"],
                                    [focusedControlName(event.target)]);
    if (began < 0) return;
    event.preventDefault();
    this.flush();
    if (began) this.runJob();
    this.changed();
  }

  // Slices of the job, each animation frame, until it ends or is held; a pause the job asks
  // for is waited with the period it follows on the screen. A held job is gone on with by a
  // lesson action, which calls this again.
  runJob() {
    const module = this.module;
    if (!module || this.advancing) return;
    this.setBusy(true);
    this.advancing = true;
    const slices = () => {
      if (this.closed) return;
      const start = performance.now();
      let wait;
      do {
        wait = module._ct_page_advance(kSlicePeriods);
      } while (wait === 0 && performance.now() - start < kFrameBudgetMs);
      if (wait === -1) {
        // The tables are made before the end line's frame is shown.
        this.advancing = false;
        this.setBusy(false);
        this.flush();
        this.describeCharts();
        ++this.jobsEnded;
        this.changed();
        return;
      }
      this.flush();
      if (wait === -2) {
        this.advancing = false;
        this.describeCharts();
        this.changed();
      } else if (wait > 0) {
        setTimeout(() => requestAnimationFrame(slices), wait);
        this.changed();
      } else {
        requestAnimationFrame(slices);
      }
    };
    requestAnimationFrame(slices);
  }

  /** @param {boolean} busy */
  setBusy(busy) {
    this.busy = busy;
    this.cover.hidden = !busy;
    this.form.setAttribute("aria-busy", busy ? "true" : "false");
  }

  // -- what the run control asks of the window -----------------------------------------

  /**
   * The selected item of a radio group, counted from 0; -1 when none is.
   * @param {string} name
   */
  itemIndex(name) {
    const inputs = this.radios.get(name) || [];
    return inputs.findIndex((input) => input.checked);
  }

  /**
   * A control disabled while it has the focus hands it on to the next tab stop of the
   * window, as the desktop's window does, so the focus never leaves the window during or
   * after a job.
   * @param {string} name
   * @param {boolean} enabled
   */
  setEnabled(name, enabled) {
    const element = /** @type {HTMLButtonElement} */ (this.controls.get(name));
    const hadFocus = !enabled && element.contains(document.activeElement);
    element.disabled = !enabled;
    if (!hadFocus) return;
    const stops = /** @type {HTMLInputElement[]} */ (
      [...this.form.querySelectorAll("button, input, textarea")]).filter((stop) =>
      stop.tabIndex >= 0 && !stop.disabled && (stop.type !== "radio" || stop.checked));
    const next = stops.find((stop) =>
      element.compareDocumentPosition(stop) & Node.DOCUMENT_POSITION_FOLLOWING) || stops[0];
    (next || this.form).focus({ preventScroll: true });
  }

  // Every paint box asked to be repainted shows its chart's picture now.
  flush() {
    if (this.dirty.size) this.describeCharts();
    for (const name of this.dirty) this.present(name);
    this.dirty.clear();
  }

  /** @param {string} name */
  present(name) {
    const canvas = this.controls.get(name);
    if (!this.module || !(canvas instanceof HTMLCanvasElement)) return;
    const picture = picturePlace(this.module, name);
    if (!picture) return;
    let place = this.places.get(name);
    if (!place || place.scale !== this.scale || place.left !== picture.left ||
        place.top !== picture.top || place.width !== picture.width ||
        place.height !== picture.height) {
      const scale = boxScale(this.frame, this.layout.clientWidth + 2 * this.layout.frameBorder,
                             this.zoom);
      place = placeOnDevicePixels(canvas, this.form, { ...picture, scale: this.scale },
                                  window.devicePixelRatio, scale, this.zoom);
      this.places.set(name, place);
    }
    presentChart(this.module, name, canvas, place, this.layout.colour);
  }

  // The buttons' pictures at the scale in force.
  drawPictures() {
    if (!this.module) return;
    for (const { button, picture, greyed } of this.pictures) {
      presentButtonPicture(this.module, button, picture, greyed, this.layout.pictureSize,
                           this.scale);
    }
  }

  describeCharts() {
    if (this.module) this.descriptions.describe(this.module, this.busy);
  }

  // -- the window's size ---------------------------------------------------------------

  // Shows the window at the size chosen, its client area on a device pixel edge, and its
  // charts at the device pixels of that size, drawn anew by the module when the scale
  // changed.
  applySize() {
    if (this.closed) return;
    this.zoom = this.size === "fit" ? viewZoom(this.layout, this.view) : 1;
    this.frame.style.zoom = this.zoom === 1 ? "" : String(this.zoom);
    alignToDevicePixels(this.frame, this.form, this.layout, this.zoom);
    // The window may have moved: each chart's canvas is put on the device pixels anew.
    this.places.clear();
    const scale = this.zoom * window.devicePixelRatio;
    if (scale === this.scale) {
      for (const control of this.layout.controls) {
        if (control.kind === "PaintBox") this.present(control.name);
      }
      return;
    }
    this.scale = scale;
    if (!this.module) return;
    this.module._ct_page_set_scale(scale);
    this.drawPictures();
    for (const control of this.layout.controls) {
      if (control.kind === "PaintBox") this.dirty.add(control.name);
    }
    this.flush();
  }

  // End closes the window: the page cannot close itself, so it says how to begin again, at
  // the address of the settings the window had.
  close() {
    this.keepAddress();
    this.closed = true;
    this.announcer.stopped = true;
    this.descriptions.stopped = true;
    for (const listener of this.listeners) listener();
    const notice = document.createElement("p");
    notice.id = "closed";
    notice.className = "closed";
    notice.append(`${this.layout.title} has ended. `);
    const again = document.createElement("a");
    again.href = this.address();
    again.textContent = "Open it again";
    // The same address with a #program in it would not load the page again by itself.
    again.addEventListener("click", (event) => {
      event.preventDefault();
      if (again.href === location.href) {
        location.reload();
      } else {
        location.assign(again.href);
      }
    });
    notice.append(again, ".");
    this.frame.replaceWith(notice);
  }
}
