// The keys the window takes besides the browser's own (Tab, Space, the arrows): Page Up and
// Page Down on the speed bar, Enter to the run control, none at all while a job runs (the
// controls beside the window still take theirs), and `?` for the list of keys.

/**
 * Page Up and Page Down move the bar by the large step, as a scroll bar's page does.
 * @param {HTMLInputElement} bar
 * @param {number} largeStep
 */
export function pageKeysMoveScrollBar(bar, largeStep) {
  bar.addEventListener("keydown", (event) => {
    const direction = { PageUp: 1, PageDown: -1 }[event.key];
    if (!direction) return;
    event.preventDefault();
    bar.value = String(Number(bar.value) + direction * largeStep);
  });
}

/**
 * While `busy()` holds, no key reaches the window (the desktop window takes none during a
 * job), nor the page where the focus is on none of its controls; the controls beside the
 * window take theirs.
 * @param {() => boolean} busy
 * @param {HTMLElement} windowFrame
 */
export function holdKeysWhile(busy, windowFrame) {
  for (const type of ["keydown", "keypress", "keyup"]) {
    window.addEventListener(type, (event) => {
      const target = event.target;
      const beside = target instanceof Element && !windowFrame.contains(target) &&
                     target !== document.body && target !== document.documentElement;
      if (busy() && !beside) {
        event.preventDefault();
        event.stopImmediatePropagation();
      }
    }, true);
  }
}

/**
 * The name the run control knows the focused control by: a radio item's is its group's.
 * @param {EventTarget | null} target
 */
export function focusedControlName(target) {
  if (target instanceof HTMLInputElement && target.type === "radio") return target.name;
  return target instanceof Element ? target.id : "";
}

/**
 * `?` (or the Keys button) lists the keys the window takes; Escape or Close puts the focus
 * back where it was. A `?` typed into a text field stays there.
 */
export function offerKeys() {
  const dialog = document.getElementById("keys");
  if (!(dialog instanceof HTMLDialogElement)) return;
  /** @type {Element | null} */
  let returnTo = null;
  const show = () => {
    if (dialog.open) return;
    returnTo = document.activeElement;
    dialog.showModal();
  };
  dialog.addEventListener("close", () => {
    if (returnTo instanceof HTMLElement && returnTo.isConnected) {
      returnTo.focus({ preventScroll: true });
    }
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
