// A program page: the program's window built from its layout (which the module gives as
// JSON), its charts shown from the pictures the run control draws in WebAssembly, every
// event of a control handed to the run control by the control's name, and what the run
// control asks of the window done on the page's elements (windows_module.h).
//
// The page's element with data-program names the program and with data-faces the faces its
// window draws; `?seed=N` in the address makes every job draw the same numbers.
// window.programPage.ready resolves once the window is shown, for the browser test. A page
// that holds the module's code itself (the offline file) gives it in
// window.programPageModuleOptions.wasmBinary.
"use strict";

(() => {
  // A perception job runs slices of this many periods, as many as fit in this much of each
  // display frame; the browser draws the frame with what the last slice showed.
  const kSlicePeriods = 100;
  const kFrameBudgetMs = 6;
  // A face that has not loaded by then is drawn by its stand-in, so that a stalled download
  // cannot keep the program from starting.
  const kFaceTimeoutMs = 20000;
  // The counters are announced at most this often while a job runs.
  const kAnnounceEveryMs = 5000;
  // The charts' descriptions are made anew at most this often while a job runs.
  const kDescribeEveryMs = 1000;
  // Where the choice between "fit" and "100 %" is remembered.
  const kSizeKey = "clarvel-tamsel.window-size";

  const hostElement = document.querySelector("[data-program]");
  const statusElement = document.getElementById("page-status");
  if (!hostElement) return;  // a page without a program (the offline file's index)
  const faces = JSON.parse(hostElement.dataset.faces || "[]");
  // The generic family that stands in for a face that could not be loaded.
  const standIns = new Map(faces.map((face) => [face.family, face.generic]));

  function say(text) {
    statusElement.textContent = text;
  }

  function cssFont(font) {
    return `${font.italic ? "italic " : ""}${font.weight} ${font.pixelHeight}px ` +
           `"${font.family}", ${font.generic}`;
  }

  // The window's size, "fit" or "100": `?size=` in the address, else the choice remembered.
  function sizeChoice() {
    const asked = new URLSearchParams(location.search).get("size");
    if (asked === "fit" || asked === "100") return asked;
    try {
      return localStorage.getItem(kSizeKey) === "100" ? "100" : "fit";
    } catch {
      return "fit";
    }
  }

  function rememberSize(choice) {
    try {
      localStorage.setItem(kSizeKey, choice);
    } catch {
      // a browser that keeps nothing for this page: the choice lasts as long as the page
    }
  }

  // The device pixel edge of box pixel edge x, as the module's canvas puts it: x * scale
  // rounded, halves downwards.
  function deviceEdge(x, scale) {
    return Math.ceil(x * scale - 0.5);
  }

  function place(element, control) {
    Object.assign(element.style, {
      left: `${control.left}px`, top: `${control.top}px`,
      width: `${control.width}px`, height: `${control.height}px`,
    });
  }

  function applyFont(element, font) {
    element.style.font = cssFont(font);
    element.style.color = font.colour;
  }

  // Raised bevels as inset shadows, which take no room from the control's client area.
  const kBevels = {
    none: "",
    raised: "inset 1px 1px #ffffff, inset -1px -1px #808080",
    raisedOuterAndInner: "inset 1px 1px #ffffff, inset -1px -1px #404040, " +
                         "inset 2px 2px #e3e3e3, inset -2px -2px #808080",
  };

  // A button's picture from the shapes' data, as the desktop draws it, `size` pixels square
  // at `scale` device pixels per pixel.
  function drawPicture(canvas, shapes, size, scale) {
    canvas.width = Math.max(1, Math.round(size * scale));
    canvas.height = Math.max(1, Math.round(size * scale));
    const context = canvas.getContext("2d");
    context.scale(canvas.width / size, canvas.height / size);
    for (const shape of shapes) {
      context.beginPath();
      const [first, second] = shape.points;
      switch (shape.kind) {
        case "path":
        case "polygon":
          context.moveTo(first[0], first[1]);
          for (const point of shape.points.slice(1)) context.lineTo(point[0], point[1]);
          if (shape.kind === "polygon") context.closePath();
          break;
        case "ellipse":
          context.ellipse(first[0] + second[0] / 2, first[1] + second[1] / 2,
                          second[0] / 2, second[1] / 2, 0, 0, 2 * Math.PI);
          break;
        case "rectangle":
          if (shape.antialiased) {
            context.rect(first[0], first[1], second[0], second[1]);
          } else {
            // Whole pixels, the outline on the pixels' centres.
            context.rect(Math.round(first[0]) + 0.5, Math.round(first[1]) + 0.5,
                         Math.round(second[0]), Math.round(second[1]));
          }
          break;
      }
      if (shape.brush && shape.kind !== "path") {
        context.fillStyle = shape.brush;
        context.fill();
      }
      if (shape.pen) {
        context.strokeStyle = shape.pen;
        context.lineWidth = shape.penWidth;
        context.lineCap = shape.roundPen ? "round" : "butt";
        context.lineJoin = shape.roundPen ? "round" : "miter";
        context.stroke();
      }
    }
  }

  // The greyed twin a disabled button shows, made by the module (as on the desktop) from the
  // picture as the page drew it.
  function drawGreyedPicture(canvas, source, scale, module) {
    const width = source.width;
    const height = source.height;
    canvas.width = width;
    canvas.height = height;
    const from = source.getContext("2d").getImageData(0, 0, width, height).data;
    const room = module._ct_page_picture_room(width, height);
    if (!room) return;
    // The canvas's R, G, B, A bytes to 0xAARRGGBB words, and back.
    let words = module.HEAPU32.subarray(room >> 2, (room >> 2) + width * height);
    for (let i = 0; i < words.length; ++i) {
      words[i] = ((from[4 * i + 3] << 24) | (from[4 * i] << 16) | (from[4 * i + 1] << 8) |
                  from[4 * i + 2]) >>> 0;
    }
    const greyedWords = module._ct_page_grey_picture(scale);
    if (!greyedWords) return;
    words = module.HEAPU32.subarray(greyedWords >> 2, (greyedWords >> 2) + width * height);
    const context = canvas.getContext("2d");
    const greyed = context.createImageData(width, height);
    const to = greyed.data;
    for (let i = 0; i < words.length; ++i) {
      const word = words[i];
      to.set([(word >>> 16) & 0xff, (word >>> 8) & 0xff, word & 0xff, word >>> 24], 4 * i);
    }
    context.putImageData(greyed, 0, 0);
  }

  class WindowPage {
    constructor(layout, host) {
      this.layout = layout;
      this.controls = new Map();   // name -> the control's element
      this.radios = new Map();     // radio group name -> its inputs, in item order
      this.pictures = [];          // [button picture canvas, greyed twin, shapes]
      this.dirty = new Set();      // paint boxes whose canvas must show the picture anew
      this.size = sizeChoice();
      this.zoom = 1;               // CSS pixels per layout pixel
      this.scale = window.devicePixelRatio;  // device pixels per layout pixel
      this.layoutOf = new Map(layout.controls.map((control) => [control.name, control]));
      this.lastAnnounced = 0;
      this.announceTimer = null;
      this.describeTimer = null;
      this.lastDescribed = 0;
      this.module = null;
      this.wakeUp = null;
      this.busy = false;
      this.closed = false;
      this.jobsEnded = 0;
      this.textCells = [];         // every text rasterized, with its font and cell size
      this.build(host);
    }

    // -- the window --------------------------------------------------------------------

    build(host) {
      const layout = this.layout;
      // The window's place first, empty: its size is chosen from the room it has before any
      // control is made, so the window is laid out once, at that size.
      this.view = document.createElement("div");
      this.view.className = "window-view";
      this.chartData = document.createElement("details");
      this.chartData.className = "chart-data";
      const summary = document.createElement("summary");
      summary.textContent = "The charts' data as tables";
      this.chartData.append(summary);
      host.replaceChildren(this.view, this.chartData);
      this.zoom = this.size === "fit" ? this.fitZoom() : 1;
      this.scale = this.zoom * window.devicePixelRatio;

      const frame = document.createElement("div");
      frame.className = "window-frame";
      frame.style.width = `${layout.clientWidth}px`;
      frame.style.padding = `${layout.frameBorder}px`;
      const titleBar = document.createElement("h1");
      titleBar.className = "title-bar";
      titleBar.style.height = `${layout.titleBarHeight}px`;
      titleBar.textContent = layout.title;
      const form = document.createElement("div");
      form.id = layout.name;
      form.className = "client-area";
      form.style.width = `${layout.clientWidth}px`;
      form.style.height = `${layout.clientHeight}px`;
      form.style.background = layout.colour;
      form.tabIndex = -1;  // holds the focus when no control can
      form.setAttribute("role", "group");
      form.setAttribute("aria-label", layout.title);
      applyFont(form, layout.font);
      frame.append(titleBar, form);
      this.frame = frame;
      this.form = form;

      for (const control of layout.controls) {
        const parent = control.parent ? this.controls.get(control.parent) : form;
        const element = this.makeControl(control);
        element.id = control.name;
        element.classList.add("control");
        place(element, control);
        (parent || form).append(element);
        this.controls.set(control.name, element);
      }
      this.name();
      this.orderByTabs(form);

      // While a job runs, no input reaches the window (the desktop window handles none).
      this.cover = document.createElement("div");
      this.cover.className = "busy-cover";
      this.cover.hidden = true;
      // A press on the cover must not take the focus away either.
      this.cover.addEventListener("mousedown", (event) => event.preventDefault());
      form.append(this.cover);
      form.addEventListener("keydown", (event) => this.keyDown(event));
      for (const type of ["keydown", "keypress", "keyup"]) {
        window.addEventListener(type, (event) => {
          if (this.busy) {
            event.preventDefault();
            event.stopImmediatePropagation();
          }
        }, true);
      }
      if (this.zoom !== 1) frame.style.zoom = String(this.zoom);
      this.view.append(frame);
    }

    // Every control that takes input or shows a value gets a name: a counter its label's
    // (the Label or StaticText just left of it or just above it), the speed bar likewise,
    // the log "Log", the counter without a label the run state it shows.
    name() {
      const texts = this.layout.controls.filter((control) =>
        (control.kind === "Label" || control.kind === "StaticText") && control.caption);
      const labelOf = (control) => {
        let best = null;
        let bestGap = Infinity;
        for (const text of texts) {
          if (text.parent !== control.parent) continue;
          const rowsMeet = text.top < control.top + control.height &&
                           control.top < text.top + text.height;
          const columnsMeet = text.left < control.left + control.width &&
                              control.left < text.left + text.width;
          let gap = Infinity;
          if (rowsMeet && text.left + text.width <= control.left + 2) {
            gap = control.left - (text.left + text.width);
          } else if (columnsMeet && text.top + text.height <= control.top + 2) {
            gap = control.top - (text.top + text.height);
          }
          if (gap < 40 && gap < bestGap) {
            best = text;
            bestGap = gap;
          }
        }
        return best;
      };
      for (const control of this.layout.controls) {
        const element = this.controls.get(control.name);
        if (control.kind === "Edit" || control.kind === "ScrollBar") {
          const label = labelOf(control);
          if (label) {
            element.setAttribute("aria-labelledby", label.name);
            if (control.kind === "Edit") element.dataset.counter = label.caption.trim();
          } else {
            element.setAttribute("aria-label", control.kind === "Edit" ? "Status" : "Speed");
          }
        } else if (control.kind === "Memo") {
          element.setAttribute("aria-label", "Log");
        }
      }
    }

    // The controls in the layout's tab order by their place in the page, so the browser's
    // own order is the layout's; each keeps its place among its neighbours on the screen.
    orderByTabs(parent) {
      const children = [...parent.children].filter((child) => this.layoutOf.has(child.id));
      const key = (element) => {
        const control = this.layoutOf.get(element.id);
        if (control.tabIndex > 0 && element.tabIndex >= 0) return control.tabIndex;
        if (element.tagName === "FIELDSET") return control.tabIndex || Infinity;
        let least = Infinity;
        for (const child of element.children) {
          if (this.layoutOf.has(child.id)) least = Math.min(least, key(child));
        }
        return least;
      };
      children.forEach((child, index) => { child.style.zIndex = String(index); });
      const ordered = children.map((child, index) => [key(child), index, child])
        .sort((a, b) => a[0] - b[0] || a[1] - b[1]);
      for (const [, , child] of ordered) {
        parent.append(child);
        if (child.tagName !== "FIELDSET") this.orderByTabs(child);
      }
    }

    makeControl(control) {
      switch (control.kind) {
        case "PaintBox": return this.makePaintBox(control);
        case "Label":
        case "StaticText": return this.makeText(control);
        case "Panel": return this.makePanel(control);
        case "RadioGroup": return this.makeRadioGroup(control);
        case "Button": return this.makeButton(control);
        case "Edit": return this.makeEdit(control);
        case "Memo": return this.makeMemo(control);
        case "ScrollBar": return this.makeScrollBar(control);
      }
      throw new Error(`${control.name}: no control of kind ${control.kind}`);
    }

    // A control with a tab stop in the layout takes the focus in document order; others
    // take none from the keyboard.
    focusOrder(element, control) {
      element.tabIndex = control.tabIndex > 0 ? 0 : -1;
    }

    makePaintBox(control) {
      const canvas = document.createElement("canvas");
      canvas.width = deviceEdge(control.width, this.scale);
      canvas.height = deviceEdge(control.height, this.scale);
      canvas.setAttribute("role", "img");
      canvas.setAttribute("aria-label", `The ${control.chart} chart`);
      return canvas;
    }

    makeText(control) {
      const text = document.createElement("div");
      text.className = "text";
      text.textContent = control.caption;
      applyFont(text, control.font);
      text.style.background = control.background || "transparent";
      text.style.boxShadow = kBevels[control.bevel];
      text.style.textAlign = control.centred ? "center" : "left";
      return text;
    }

    makePanel(control) {
      const panel = document.createElement("div");
      panel.className = "panel";
      panel.style.background = control.background || "transparent";
      panel.style.boxShadow = kBevels[control.bevel];
      return panel;
    }

    // A group box with its caption, each item at the place the layout gives it.
    makeRadioGroup(control) {
      const group = document.createElement("fieldset");
      group.className = "radio-group";
      applyFont(group, control.font);
      group.style.background = control.background || "transparent";
      group.style.setProperty("--frame-top", `${Math.round(control.font.pixelHeight / 2) + 1}px`);
      const legend = document.createElement("legend");
      legend.textContent = control.caption;
      group.append(legend);
      const inputs = control.items.map((caption, index) => {
        const item = document.createElement("label");
        item.className = "radio-item";
        place(item, control.itemPlaces[index]);
        const input = document.createElement("input");
        input.type = "radio";
        input.name = control.name;
        input.value = String(index);
        input.id = `${control.name}-${index}`;
        input.checked = index === control.selected;
        this.focusOrder(input, control);
        const text = document.createElement("span");
        text.textContent = caption;
        item.append(input, text);
        group.append(item);
        return input;
      });
      this.radios.set(control.name, inputs);
      // A click on an item, by the pointer or by the arrow keys, reaches the run control.
      group.addEventListener("click", (event) => {
        if (event.target instanceof HTMLInputElement && event.target.type === "radio") {
          this.click(control.name);
        }
      });
      return group;
    }

    makeButton(control) {
      const button = document.createElement("button");
      button.type = "button";
      button.className = "button";
      applyFont(button, control.font);
      this.focusOrder(button, control);
      if (control.picture) {
        const picture = document.createElement("canvas");
        picture.className = "picture";
        const greyed = document.createElement("canvas");
        greyed.className = "picture greyed";
        this.pictures.push([picture, greyed, this.layout.pictures[control.picture]]);
        button.append(picture, greyed);
      }
      const caption = document.createElement("span");
      caption.textContent = control.caption;
      button.append(caption);
      button.addEventListener("click", () => this.click(control.name));
      return button;
    }

    makeEdit(control) {
      // The window's edit fields are counters the run control writes: outputs, no tab stops.
      const edit = document.createElement("input");
      edit.type = "text";
      edit.className = "edit";
      edit.readOnly = true;
      edit.tabIndex = -1;
      edit.spellcheck = false;
      edit.autocomplete = "off";
      applyFont(edit, control.font);
      return edit;
    }

    makeMemo(control) {
      const memo = document.createElement("textarea");
      memo.className = "memo";
      memo.wrap = "off";
      memo.spellcheck = false;
      applyFont(memo, control.font);
      this.focusOrder(memo, control);
      return memo;
    }

    makeScrollBar(control) {
      const bar = document.createElement("input");
      bar.type = "range";
      bar.className = "scroll-bar";
      bar.min = String(control.scroll.minimum);
      bar.max = String(control.scroll.maximum);
      bar.step = String(control.scroll.smallStep);
      bar.value = String(control.scroll.position);
      this.focusOrder(bar, control);
      // Page Up and Page Down move by the large step, as a scroll bar's page does.
      bar.addEventListener("keydown", (event) => {
        const direction = { PageUp: 1, PageDown: -1 }[event.key];
        if (!direction) return;
        event.preventDefault();
        bar.value = String(Number(bar.value) + direction * control.scroll.largeStep);
      });
      return bar;
    }

    drawPictures() {
      for (const [picture, greyed, shapes] of this.pictures) {
        const size = this.layout.pictureSize;
        drawPicture(picture, shapes, size, this.scale);
        drawGreyedPicture(greyed, picture, Math.max(1, Math.round(this.scale)), this.module);
        for (const canvas of [picture, greyed]) {
          canvas.style.width = `${size}px`;
          canvas.style.height = `${size}px`;
        }
      }
    }

    // Enter goes to the run control with the name of the control that has the focus (a
    // radio item's is its group's); where it presses no button (in the log) the browser
    // keeps it, as a new line.
    keyDown(event) {
      if (event.key !== "Enter" || this.busy || this.closed) return;
      const target = event.target;
      const focused = target.type === "radio" ? target.name : target.id;
      const began = this.module.ccall("ct_page_enter", "number", ["string"], [focused]);
      if (began < 0) return;
      event.preventDefault();
      this.flush();
      if (began) this.runJob();
    }

    // -- events to the run control -----------------------------------------------------

    click(name) {
      if (this.busy || this.closed) return;
      const beganJob = this.module.ccall("ct_page_click", "number", ["string"], [name]);
      this.flush();
      if (beganJob) this.runJob();
    }

    // Slices of the job, each animation frame, until it ends; a pause the job asks for is
    // waited with the period it follows on the screen.
    runJob() {
      this.setBusy(true);
      const slices = () => {
        const start = performance.now();
        let wait;
        do {
          wait = this.module._ct_page_advance(kSlicePeriods);
        } while (wait === 0 && performance.now() - start < kFrameBudgetMs);
        this.flush();
        if (wait < 0) {
          this.setBusy(false);
          this.describeCharts();
          ++this.jobsEnded;
        } else if (wait > 0) {
          setTimeout(() => requestAnimationFrame(slices), wait);
        } else {
          requestAnimationFrame(slices);
        }
      };
      requestAnimationFrame(slices);
    }

    setBusy(busy) {
      this.busy = busy;
      this.cover.hidden = !busy;
      this.form.setAttribute("aria-busy", busy ? "true" : "false");
    }

    // Every paint box asked to be repainted shows its chart's picture now.
    flush() {
      if (this.dirty.size) this.describeCharts();
      for (const name of this.dirty) this.present(name);
      this.dirty.clear();
    }

    present(name) {
      const module = this.module;
      const words = module.ccall("ct_page_picture", "number", ["string"], [name]);
      if (!words) return;
      const [data, width, height] = module.HEAPU32.subarray(words >> 2, (words >> 2) + 3);
      const canvas = this.controls.get(name);
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
      this.placeChart(canvas, this.layoutOf.get(name));
      const context = canvas.getContext("2d");
      const image = context.createImageData(width, height);
      const to = new Uint32Array(image.data.buffer);
      const from = module.HEAPU32.subarray(data >> 2, (data >> 2) + width * height);
      // 0xAARRGGBB words to the canvas's R, G, B, A bytes (a little-endian 0xAABBGGRR).
      for (let i = 0; i < from.length; ++i) {
        const pixel = from[i];
        to[i] = 0xff000000 | ((pixel & 0xff) << 16) | (pixel & 0xff00) | ((pixel >>> 16) & 0xff);
      }
      context.putImageData(image, 0, 0);
    }

    // A chart's canvas covers exactly the device pixels its picture holds, from the device
    // pixel edge nearest its box's corner: each canvas pixel is one pixel of the screen.
    placeChart(canvas, control) {
      const scale = this.scale;
      const left = deviceEdge(control.left, scale);
      const top = deviceEdge(control.top, scale);
      Object.assign(canvas.style, {
        left: `${left / scale}px`, top: `${top / scale}px`,
        width: `${canvas.width / scale}px`, height: `${canvas.height / scale}px`,
      });
    }

    // -- the window's size -------------------------------------------------------------

    // CSS pixels per layout pixel at which the whole window (frame, title bar and client
    // area) fills the room the viewport leaves it, in 64ths.
    fitZoom() {
      const layout = this.layout;
      const width = layout.clientWidth + 2 * layout.frameBorder;
      const height = layout.clientHeight + layout.titleBarHeight + 2 * layout.frameBorder;
      const roomWidth = this.view.clientWidth;
      const above = this.view.getBoundingClientRect().top + window.scrollY;
      const roomHeight = window.innerHeight - above - 8;
      const zoom = Math.min(roomWidth / width, roomHeight / height);
      return Math.max(0.25, Math.floor(zoom * 64) / 64);
    }

    // Shows the window at the size chosen and its charts at the device pixels of that size,
    // drawn anew by the module when the scale changed.
    applySize() {
      if (this.closed) return;
      this.zoom = this.size === "fit" ? this.fitZoom() : 1;
      this.frame.style.zoom = this.zoom === 1 ? "" : String(this.zoom);
      const scale = this.zoom * window.devicePixelRatio;
      if (scale === this.scale) return;
      this.scale = scale;
      if (!this.module) {
        for (const control of this.layout.controls) {
          if (control.kind !== "PaintBox") continue;
          const canvas = this.controls.get(control.name);
          canvas.width = deviceEdge(control.width, scale);
          canvas.height = deviceEdge(control.height, scale);
          this.placeChart(canvas, control);
        }
        return;
      }
      this.module._ct_page_set_scale(scale);
      this.drawPictures();
      for (const control of this.layout.controls) {
        if (control.kind === "PaintBox") this.dirty.add(control.name);
      }
      this.flush();
    }

    // The size follows the viewport (a turned phone, a resized window, the page zoomed)
    // and the screen (its device pixel ratio), once per frame at most.
    followViewport() {
      let asked = false;
      const ask = () => {
        if (asked) return;
        asked = true;
        requestAnimationFrame(() => {
          asked = false;
          this.applySize();
        });
      };
      window.addEventListener("resize", ask);
      const followRatio = () => {
        window.matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`)
          .addEventListener("change", () => {
            ask();
            followRatio();
          }, { once: true });
      };
      followRatio();
      for (const input of document.querySelectorAll('input[name="window-size"]')) {
        input.checked = input.value === this.size;
        input.addEventListener("change", () => {
          if (!input.checked) return;
          this.size = input.value;
          rememberSize(this.size);
          this.applySize();
        });
      }
    }

    // -- what assistive technology is told ---------------------------------------------

    // Said once by a screen reader, politely: a log line at once, the counters at most every
    // few seconds.
    announce(text) {
      const announcer = document.getElementById("announcer");
      if (announcer) announcer.textContent = text;
      this.lastAnnounced = performance.now();
    }

    announceCounters() {
      if (this.announceTimer) return;
      const wait = Math.max(0, this.lastAnnounced + kAnnounceEveryMs - performance.now());
      this.announceTimer = setTimeout(() => {
        this.announceTimer = null;
        const counters = [...this.controls.values()]
          .filter((element) => element.dataset.counter && element.value)
          .map((element) => `${element.dataset.counter} ${element.value}`);
        if (counters.length && !this.closed) this.announce(counters.join(", "));
      }, wait);
    }

    // The charts' names and data tables made anew from the module's descriptions: at once
    // when no job runs, else at most every second.
    describeCharts() {
      if (this.describeTimer || !this.module) return;
      const wait = Math.max(0, this.lastDescribed + kDescribeEveryMs - performance.now());
      this.describeTimer = setTimeout(() => {
        this.describeTimer = null;
        this.lastDescribed = performance.now();
        if (this.closed) return;
        const charts = JSON.parse(this.module.ccall("ct_page_chart_descriptions", "string", [],
                                                    []));
        const tables = [];
        for (const chart of charts) {
          const canvas = this.controls.get(chart.paintBox);
          if (canvas) canvas.setAttribute("aria-label", chart.summary);
          tables.push(this.chartTable(chart));
        }
        this.chartData.replaceChildren(this.chartData.querySelector("summary"), ...tables);
      }, this.busy ? wait : 0);
    }

    chartTable(chart) {
      const view = document.createElement("div");
      view.className = "chart-table-view";
      const table = document.createElement("table");
      const caption = document.createElement("caption");
      caption.textContent = chart.summary.split(/[:,]/)[0];
      const head = document.createElement("tr");
      for (const column of chart.columns) {
        const cell = document.createElement("th");
        cell.scope = "col";
        cell.textContent = column;
        head.append(cell);
      }
      const body = document.createElement("tbody");
      for (const row of chart.rows) {
        const line = document.createElement("tr");
        row.forEach((value, index) => {
          const cell = document.createElement(index === 0 ? "th" : "td");
          if (index === 0) cell.scope = "row";
          cell.textContent = value;
          line.append(cell);
        });
        body.append(line);
      }
      const tableHead = document.createElement("thead");
      tableHead.append(head);
      table.append(caption, tableHead, body);
      view.append(table);
      return view;
    }

    // A control disabled while it has the focus hands it on to the next tab stop of the
    // window, as the desktop's window does, so the focus never leaves the window during or
    // after a job.
    setEnabled(name, enabled) {
      const element = this.controls.get(name);
      const hadFocus = !enabled && element.contains(document.activeElement);
      element.disabled = !enabled;
      if (!hadFocus) return;
      const stops = [...this.form.querySelectorAll("button, input, textarea")].filter((stop) =>
        stop.tabIndex >= 0 && !stop.disabled && (stop.type !== "radio" || stop.checked));
      const next = stops.find((stop) =>
        element.compareDocumentPosition(stop) & Node.DOCUMENT_POSITION_FOLLOWING) || stops[0];
      (next || this.form).focus({ preventScroll: true });
    }

    // -- what the run control asks of the window (Module.page) ---------------------------

    // The selected item of a radio group, counted from 0; -1 when none is.
    itemIndex(name) {
      const inputs = this.radios.get(name) || [];
      return inputs.findIndex((input) => input.checked);
    }

    callbacks() {
      const textCanvas = document.createElement("canvas");
      const text = textCanvas.getContext("2d", { willReadFrequently: true });
      let ascent = 0;
      const setFont = (family, pixelHeight, weight, italic) => {
        text.font = `${italic ? "italic " : ""}${weight} ${pixelHeight}px "${family}", ` +
                    (standIns.get(family) || "sans-serif");
      };
      const colour = (rgb) => `rgb(${(rgb >>> 16) & 0xff}, ${(rgb >>> 8) & 0xff}, ${rgb & 0xff})`;
      return {
        itemIndex: (name) => this.itemIndex(name),
        position: (name) => Number(this.controls.get(name).value),
        setEnabled: (name, enabled) => this.setEnabled(name, enabled),
        setText: (name, value) => {
          const element = this.controls.get(name);
          element.value = value;
          if (element.dataset.counter) this.announceCounters();
        },
        repaint: (name) => {
          if (this.controls.get(name) instanceof HTMLCanvasElement) this.dirty.add(name);
        },
        appendLine: (name, line) => {
          const memo = this.controls.get(name);
          memo.value = memo.value ? `${memo.value}\n${line}` : line;
          memo.scrollTop = memo.scrollHeight;
          clearTimeout(this.announceTimer);
          this.announceTimer = null;
          this.announce(line);
        },
        close: () => this.close(),
        wakeAfter: (milliseconds) => {
          clearTimeout(this.wakeUp);
          this.wakeUp = setTimeout(() => {
            this.wakeUp = null;
            if (this.closed) return;
            this.module._ct_page_wake_up();
            this.flush();
          }, milliseconds);
        },
        cancelWakeUp: () => {
          clearTimeout(this.wakeUp);
          this.wakeUp = null;
        },
        // A text's cell: its advance wide, the font's ascent and descent tall.
        textSize: (value, family, pixelHeight, weight, italic) => {
          setFont(family, pixelHeight, weight, italic);
          const metrics = text.measureText(value);
          ascent = Math.round(metrics.fontBoundingBoxAscent);
          const cell = { text: value, family, weight, italic, pixelHeight,
                         width: Math.max(0, Math.round(metrics.width)),
                         height: ascent + Math.round(metrics.fontBoundingBoxDescent) };
          this.textCells.push(cell);
          return cell;
        },
        drawText: (value, family, pixelHeight, weight, italic, ink, background, pixels, width,
                   height) => {
          textCanvas.width = Math.max(textCanvas.width, width);
          textCanvas.height = Math.max(textCanvas.height, height);
          setFont(family, pixelHeight, weight, italic);
          text.fillStyle = colour(background);
          text.fillRect(0, 0, width, height);
          text.fillStyle = colour(ink);
          text.textBaseline = "alphabetic";
          text.fillText(value, 0, ascent);
          const drawn = text.getImageData(0, 0, width, height).data;
          const cell = this.module.HEAPU32.subarray(pixels >> 2, (pixels >> 2) + width * height);
          for (let i = 0; i < cell.length; ++i) {
            cell[i] = (0xff000000 | (drawn[4 * i] << 16) | (drawn[4 * i + 1] << 8) |
                       drawn[4 * i + 2]) >>> 0;
          }
        },
      };
    }

    // End closes the window: the page cannot close itself, so it says how to begin again.
    close() {
      this.closed = true;
      clearTimeout(this.wakeUp);
      this.wakeUp = null;
      const notice = document.createElement("p");
      notice.id = "closed";
      notice.className = "closed";
      notice.append(`${this.layout.title} has ended. `);
      const again = document.createElement("a");
      again.href = location.href;
      again.textContent = "Open it again";
      // The same address with a #program in it would not load the page again by itself.
      again.addEventListener("click", (event) => {
        event.preventDefault();
        location.reload();
      });
      notice.append(again, ".");
      this.frame.replaceWith(notice);
    }
  }

  // The faces the window draws, loaded before anything is drawn: the controls' captions and
  // the charts' texts need their fonts at once. Returns the families of those that failed or
  // took too long; their texts are drawn by a stand-in.
  async function loadFaces() {
    const unquoted = (family) => family.replace(/^["']|["']$/g, "");
    const declared = [...document.fonts];
    const loads = faces.map(async (face) => {
      const found = declared.find((candidate) =>
        unquoted(candidate.family) === face.family && candidate.style === face.style &&
        candidate.weight === String(face.weight));
      if (!found) return face.family;
      let timer;
      const timeout = new Promise((resolve) => { timer = setTimeout(resolve, kFaceTimeoutMs); });
      try {
        await Promise.race([found.load(), timeout]);
      } catch {
        // status "error": reported below
      } finally {
        clearTimeout(timer);
      }
      return found.status === "loaded" ? null : face.family;
    });
    const failed = (await Promise.all(loads)).filter((family) => family);
    return [...new Set(failed)];
  }

  // Lets the browser paint and handle input between the steps of the start, so that none of
  // them holds it for long; the window takes no input until the last one.
  function nextTask() {
    return new Promise((resolve) => setTimeout(resolve, 0));
  }

  // `?` (or the Keys button) lists the keys the window takes; Escape or Close puts the focus
  // back where it was.
  function offerKeys() {
    const dialog = document.getElementById("keys");
    if (!dialog) return;
    let returnTo = null;
    const show = () => {
      if (dialog.open) return;
      returnTo = document.activeElement;
      dialog.showModal();
    };
    dialog.addEventListener("close", () => {
      if (returnTo && returnTo.isConnected) returnTo.focus({ preventScroll: true });
    });
    const button = document.getElementById("keys-button");
    if (button) button.addEventListener("click", show);
    document.addEventListener("keydown", (event) => {
      if (event.key !== "?" || event.ctrlKey || event.altKey || event.metaKey) return;
      const target = event.target;
      if (target instanceof HTMLTextAreaElement ||
          (target instanceof HTMLInputElement && target.type === "text" && !target.readOnly)) {
        return;
      }
      event.preventDefault();
      show();
    });
  }

  async function open() {
    const program = hostElement.dataset.program;
    const seed = new URLSearchParams(location.search).get("seed") || "";
    const hooks = {};
    // The module is fetched and compiled while the faces load and the window is built from
    // the layout the page holds (the module's own, put there by the site's build).
    const modulePromise = createWindows({ ...window.programPageModuleOptions, page: hooks });
    modulePromise.catch(() => {});  // awaited below
    const missingFaces = await loadFaces();
    const heldLayout = document.getElementById("window-layout");
    const layout = JSON.parse(heldLayout ? heldLayout.textContent : (await modulePromise)
      .ccall("ct_page_layout", "string", ["string"], [program]));
    if (layout.error) throw new Error(layout.error);
    const page = new WindowPage(layout, hostElement);
    page.followViewport();
    page.setBusy(true);
    const module = await modulePromise;
    Object.assign(hooks, page.callbacks());
    page.module = module;
    await nextTask();
    page.drawPictures();
    await nextTask();
    const failure = module.ccall("ct_page_open", "string", ["string", "string", "number"],
                                 [program, seed, page.scale]);
    if (failure) throw new Error(failure);
    await nextTask();
    module._ct_page_form_create();
    // The charts shown one at a time.
    for (const name of [...page.dirty]) {
      await nextTask();
      page.present(name);
      page.dirty.delete(name);
    }
    page.setBusy(false);
    page.describeCharts();
    const focus = page.controls.get(layout.initialFocus);
    if (focus) focus.focus();
    const notes = missingFaces.map((family) =>
      `The font ${family} could not be loaded: a stand-in shows its texts.`);
    if (seed) notes.push(`Seed ${seed}: every job draws the same numbers.`);
    say(notes.join(" "));
    window.programPage.page = page;
    return page;
  }

  offerKeys();
  window.programPage = { page: null, ready: null };
  window.programPage.ready = open().catch((error) => {
    say(`The program did not start: ${error.message}`);
    throw error;
  });
})();
