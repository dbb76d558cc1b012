// A program page: the program's window built from its layout (which the page holds, as the
// module gives it), its charts shown from the pictures the run control draws in
// WebAssembly, every event of a control handed to the run control by the control's name,
// and what the run control asks of the window done on the page's elements
// (web/modules/windows_module.h).
//
// The page's element with data-program names the program and with data-faces the faces its
// window draws. The address carries the run: the window's settings in the model's own names
// (selected as a user selects them, once the window is made), the pace beside the window, and
// the seed, which makes every job draw the same numbers; `?size=fit|100` chooses the window's
// size. The address follows the window's settings from then on. Beside the window stand a
// lesson's controls (window/lesson_bar.js) and the presenter view (window/presenter.js).
// window.programPage.ready resolves once the window is shown, for the browser test. A page
// that holds the module's code itself (the offline file) gives it in
// window.programPageModuleOptions.wasmBinary.

import { loadFaces, stylesheetsIn } from "./window/faces.js";
import { offerKeys } from "./window/keys.js";
import { LessonBar } from "./window/lesson_bar.js";
import { addressSettings, addressValues, refusedNote } from "./window/page_address.js";
import { PresenterView } from "./window/presenter.js";
import { ProgramWindow } from "./window/program_window.js";
import { sizeChoice } from "./window/window_size.js";

/** @param {string} text */
function say(text) {
  const status = document.getElementById("page-status");
  if (status) status.textContent = text;
}

// Lets the browser paint and handle input between the steps of the start, so that none of
// them holds it for long; the window takes no input until the last one.
function nextTask() {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

/**
 * @param {HTMLElement} host
 * @param {ProgramPage} programPage  where the window is offered once it is shown
 */
async function open(host, programPage) {
  const program = host.dataset.program || "";
  /** @type {PageFace[]} */
  const faces = JSON.parse(host.dataset.faces || "[]");
  // The generic family that stands in for a face that could not be loaded.
  const standIns = new Map(faces.map((face) => [face.family, face.generic]));
  // The address as it was opened: the window writes its run's address into it as soon as it
  // changes, which may be before the address's settings are picked below.
  const search = location.search;
  const asked = addressSettings(search);
  /** @type {Partial<PagePort>} */
  const port = {};
  // The module is fetched and compiled while the faces load and the window is built from
  // the layout the page holds (the module's own, put there by the site's build).
  const modulePromise = createWindows({ ...window.programPageModuleOptions, page: port });
  modulePromise.catch(() => {});  // awaited below
  await stylesheetsIn(document);
  const missingFaces = await loadFaces(faces, document.fonts);
  const heldLayout = document.getElementById("window-layout");
  /** @type {WindowLayout} */
  const layout = JSON.parse(heldLayout ? heldLayout.textContent || "" : (await modulePromise)
    .ccall("ct_page_layout", "string", ["string"], [program]));
  if (layout.error) throw new Error(layout.error);
  // The lesson's controls take their room beside the window before it is sized.
  const bar = /** @type {HTMLElement} */ (document.getElementById("lesson-bar"));
  /** @type {PresenterView | null} */
  let presenter = null;
  const lesson = new LessonBar(bar, layout.page, {
    action: (index) => page.lessonAction(index),
    pace: (milliseconds) => page.pickPace(milliseconds),
    present: () => presenter?.show(),
  });
  const page = new ProgramWindow(layout, host, sizeChoice(asked.size));
  presenter = new PresenterView(page, bar);
  page.listeners.push(() => lesson.show(page.closed ? "" : page.lessonTaken(), page.pace()));
  page.setBusy(true);
  const module = await modulePromise;
  Object.assign(port, page.port(standIns));
  page.module = module;
  await nextTask();
  const seedRefusal = module.ccall("ct_page_seed_refusal", "string", ["string"], [asked.seed]);
  const seed = seedRefusal ? "" : asked.seed;
  page.seed = seed;
  const failure = module.ccall("ct_page_open", "string", ["string", "string", "number"],
                               [program, seed, page.scale]);
  if (failure) throw new Error(failure);
  await nextTask();
  page.drawPictures();
  await nextTask();
  module._ct_page_form_create();
  // The charts shown one at a time.
  for (const name of [...page.dirty]) {
    await nextTask();
    page.present(name);
    page.dirty.delete(name);
  }
  page.setBusy(false);
  // What the address asks of the window, picked as a user picks it.
  const read = JSON.parse(module.ccall("ct_page_read_address", "string", ["string"],
                                       [JSON.stringify(addressValues(search))]));
  for (const { radioGroup, item } of read.items) page.pick(radioGroup, item);
  if (read.pace !== null) page.pickPace(read.pace);
  page.describeCharts();
  page.changed();
  const focus = page.controls.get(layout.initialFocus);
  // Focused at load as after a key, so that its ring shows without a Tab (where an engine
  // shows none for a focus a script gives, the page draws the same ring until the focus moves).
  if (focus) {
    focus.classList.add("focus-ring");
    focus.addEventListener("blur", () => focus.classList.remove("focus-ring"), { once: true });
    focus.focus({ focusVisible: true });
  }
  const notes = missingFaces.map((family) =>
    `The font ${family} could not be loaded: a stand-in shows its texts.`);
  for (const refusal of [...read.refusals, seedRefusal, asked.sizeRefusal]) {
    if (refusal) notes.push(refusedNote(refusal));
  }
  if (seed) notes.push(`Seed ${seed}: every job draws the same numbers.`);
  say(notes.join(" "));
  programPage.page = page;
  programPage.presenter = presenter;
  return page;
}

const host = document.querySelector("[data-program]");
// A page without a program (the offline file's index) has nothing to open.
if (host instanceof HTMLElement) {
  offerKeys();
  /** @type {ProgramPage} */
  const programPage = { page: null, ready: null };
  window.programPage = programPage;
  programPage.ready = open(host, programPage).catch((error) => {
    say(`The program did not start: ${error.message}`);
    throw error;
  });
}
