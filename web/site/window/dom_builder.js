// The program's window as the page's elements, from its layout: the frame with its title bar
// around the client area, and every control at its layout place in its font and colours, as
// the desktop window shows them. Each control's element has the control's name as its id.

import { nameControls, orderByTabs } from "./control_names.js";
import { pageKeysMoveScrollBar } from "./keys.js";

// Raised bevels as inset shadows, which take no room from the control's client area.
const kBevels = {
  none: "",
  raised: "inset 1px 1px #ffffff, inset -1px -1px #808080",
  raisedOuterAndInner: "inset 1px 1px #ffffff, inset -1px -1px #404040, " +
                       "inset 2px 2px #e3e3e3, inset -2px -2px #808080",
};

/**
 * The CSS font of a layout's font, with its generic family behind it.
 * @param {FontLayout} font
 */
export function cssFont(font) {
  return `${font.italic ? "italic " : ""}${font.weight} ${font.pixelHeight}px ` +
         `"${font.family}", ${font.generic}`;
}

/** @param {HTMLElement} element @param {Rectangle} box */
function place(element, box) {
  Object.assign(element.style, {
    left: `${box.left}px`, top: `${box.top}px`,
    width: `${box.width}px`, height: `${box.height}px`,
  });
}

/** @param {HTMLElement} element @param {FontLayout} font */
function applyFont(element, font) {
  element.style.font = cssFont(font);
  element.style.color = font.colour;
}

/**
 * A control with a tab stop in the layout takes the focus in document order; others take
 * none from the keyboard.
 * @param {HTMLElement} element
 * @param {ControlLayout} control
 */
function focusOrder(element, control) {
  element.tabIndex = control.tabIndex > 0 ? 0 : -1;
}

/**
 * @typedef {object} WindowParts
 * @property {HTMLDivElement} frame  the frame, title bar and client area
 * @property {HTMLDivElement} form  the client area
 * @property {Map<string, HTMLElement>} controls  each control's element by its name
 * @property {Map<string, HTMLInputElement[]>} radios  each radio group's items in order
 * @property {{button: string, picture: HTMLCanvasElement, greyed: HTMLCanvasElement}[]} pictures
 * @property {HTMLDivElement} cover  over the client area while a job runs
 */

/**
 * Builds the window's frame and controls. `click` gets the name of a button clicked or of the
 * radio group an item of which was clicked.
 * @param {WindowLayout} layout
 * @param {(name: string) => void} click
 * @returns {WindowParts}
 */
export function buildWindow(layout, click) {
  /** @type {Map<string, HTMLElement>} */
  const controls = new Map();
  /** @type {Map<string, HTMLInputElement[]>} */
  const radios = new Map();
  /** @type {WindowParts["pictures"]} */
  const pictures = [];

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

  /** @param {ControlLayout} control @returns {HTMLElement} */
  const makeControl = (control) => {
    switch (control.kind) {
      case "PaintBox": return makePaintBox(control);
      case "Label":
      case "StaticText": return makeText(control);
      case "Panel": return makePanel(control);
      case "RadioGroup": return makeRadioGroup(control, radios, click);
      case "Button": return makeButton(control, pictures, click);
      case "Edit": return makeEdit(control);
      case "Memo": return makeMemo(control);
      case "ScrollBar": return makeScrollBar(control);
    }
    throw new Error(`${control.name}: no control of kind ${control.kind}`);
  };
  for (const control of layout.controls) {
    const parent = control.parent ? controls.get(control.parent) : form;
    const element = makeControl(control);
    element.id = control.name;
    element.classList.add("control");
    place(element, control);
    (parent || form).append(element);
    controls.set(control.name, element);
  }
  nameControls(layout.controls, controls);
  orderByTabs(form, new Map(layout.controls.map((control) => [control.name, control])));

  // While a job runs, no input reaches the window (the desktop window handles none).
  const cover = document.createElement("div");
  cover.className = "busy-cover";
  cover.hidden = true;
  // A press on the cover must not take the focus away either.
  cover.addEventListener("mousedown", (event) => event.preventDefault());
  form.append(cover);
  return { frame, form, controls, radios, pictures, cover };
}

/**
 * A chart's canvas: its place and size are the device pixels of its picture once the module
 * has drawn it (chart_pictures.js); until then it stands empty on the box.
 * @param {ControlLayout} control
 */
function makePaintBox(control) {
  const canvas = document.createElement("canvas");
  canvas.setAttribute("role", "img");
  canvas.setAttribute("aria-label", `The ${control.chart} chart`);
  return canvas;
}

/** @param {ControlLayout} control */
function makeText(control) {
  const text = document.createElement("div");
  text.className = "text";
  text.textContent = control.caption;
  applyFont(text, control.font);
  text.style.background = control.background || "transparent";
  text.style.boxShadow = kBevels[control.bevel];
  text.style.textAlign = control.centred ? "center" : "left";
  return text;
}

/** @param {ControlLayout} control */
function makePanel(control) {
  const panel = document.createElement("div");
  panel.className = "panel";
  panel.style.background = control.background || "transparent";
  panel.style.boxShadow = kBevels[control.bevel];
  return panel;
}

/**
 * A group box with its caption, each item at the place the layout gives it.
 * @param {ControlLayout} control
 * @param {Map<string, HTMLInputElement[]>} radios
 * @param {(name: string) => void} click
 */
function makeRadioGroup(control, radios, click) {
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
    focusOrder(input, control);
    const text = document.createElement("span");
    text.textContent = caption;
    item.append(input, text);
    group.append(item);
    return input;
  });
  radios.set(control.name, inputs);
  // A click on an item, by the pointer or by the arrow keys, reaches the run control.
  group.addEventListener("click", (event) => {
    if (event.target instanceof HTMLInputElement && event.target.type === "radio") {
      click(control.name);
    }
  });
  return group;
}

/**
 * A button with its caption, and its picture and greyed twin (drawn by the module) when it
 * has one.
 * @param {ControlLayout} control
 * @param {WindowParts["pictures"]} pictures
 * @param {(name: string) => void} click
 */
function makeButton(control, pictures, click) {
  const button = document.createElement("button");
  button.type = "button";
  button.className = "button";
  applyFont(button, control.font);
  focusOrder(button, control);
  if (control.picture) {
    const picture = document.createElement("canvas");
    picture.className = "picture";
    const greyed = document.createElement("canvas");
    greyed.className = "picture greyed";
    pictures.push({ button: control.name, picture, greyed });
    button.append(picture, greyed);
  }
  const caption = document.createElement("span");
  caption.textContent = control.caption;
  button.append(caption);
  button.addEventListener("click", () => click(control.name));
  return button;
}

/**
 * The window's edit fields are counters the run control writes: outputs, no tab stops.
 * @param {ControlLayout} control
 */
function makeEdit(control) {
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

/** @param {ControlLayout} control */
function makeMemo(control) {
  const memo = document.createElement("textarea");
  memo.className = "memo";
  memo.wrap = "off";
  memo.spellcheck = false;
  applyFont(memo, control.font);
  focusOrder(memo, control);
  return memo;
}

/** @param {ControlLayout} control */
function makeScrollBar(control) {
  const bar = document.createElement("input");
  bar.type = "range";
  bar.className = "scroll-bar";
  bar.min = String(control.scroll.minimum);
  bar.max = String(control.scroll.maximum);
  bar.step = String(control.scroll.smallStep);
  bar.value = String(control.scroll.position);
  focusOrder(bar, control);
  pageKeysMoveScrollBar(bar, control.scroll.largeStep);
  return bar;
}
