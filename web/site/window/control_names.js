// What assistive technology calls the window's controls, and the order Tab visits them.
// Every control that takes input or shows a value gets a name: a counter its label's (the
// Label or StaticText just left of it or just above it), the speed bar likewise, the log
// "Log", the counter without a label the run state it shows.

// A label stands at most this far from what it names.
const kLabelReach = 40;

/**
 * The Label or StaticText that names `control`: the nearest one just left of it on its rows,
 * or just above it on its columns, in the same parent; null when none is near.
 * @param {ControlLayout[]} controls
 * @param {ControlLayout} control
 */
export function labelOf(controls, control) {
  let best = null;
  let bestGap = Infinity;
  for (const text of controls) {
    if ((text.kind !== "Label" && text.kind !== "StaticText") || !text.caption) continue;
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
    if (gap < kLabelReach && gap < bestGap) {
      best = text;
      bestGap = gap;
    }
  }
  return best;
}

/**
 * Names every counter, the speed bar and the log on the page's elements; a counter also
 * keeps its label's words (data-counter) for the announcements.
 * @param {ControlLayout[]} controls
 * @param {Map<string, HTMLElement>} elements
 */
export function nameControls(controls, elements) {
  for (const control of controls) {
    const element = elements.get(control.name);
    if (!element) continue;
    if (control.kind === "Edit" || control.kind === "ScrollBar") {
      const label = labelOf(controls, control);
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

/**
 * The controls under `parent` put in the layout's tab order by their place in the page, so
 * the browser's own order is the layout's; each keeps its place among its neighbours on the
 * screen (its stacking order as laid out).
 * @param {Element} parent
 * @param {Map<string, ControlLayout>} layoutOf
 */
export function orderByTabs(parent, layoutOf) {
  const children = /** @type {HTMLElement[]} */ ([...parent.children])
    .filter((child) => layoutOf.has(child.id));
  /** @param {HTMLElement} element @returns {number} */
  const key = (element) => {
    const control = /** @type {ControlLayout} */ (layoutOf.get(element.id));
    if (control.tabIndex > 0 && element.tabIndex >= 0) return control.tabIndex;
    if (element.tagName === "FIELDSET") return control.tabIndex || Infinity;
    let least = Infinity;
    for (const child of /** @type {HTMLElement[]} */ ([...element.children])) {
      if (layoutOf.has(child.id)) least = Math.min(least, key(child));
    }
    return least;
  };
  children.forEach((child, index) => { child.style.zIndex = String(index); });
  const ordered = children.map((child, index) => /** @type {const} */ ([key(child), index, child]))
    .sort((a, b) => a[0] - b[0] || a[1] - b[1]);
  for (const [, , child] of ordered) {
    parent.append(child);
    if (child.tagName !== "FIELDSET") orderByTabs(child, layoutOf);
  }
}
