// What a printed program page or experiment page carries besides the window's picture or
// the plots (print.css lays it out on A4): the page's address, its settings and seed, and the
// questions for a class from the model's guide. On a program page it is a worksheet: a line
// for a name and a date, room for a prediction, the numbers at the end of the job as tables,
// and room under each question for an answer. Made on the screen hidden, and brought up to date just before
// printing.

/**
 * The model's guide of a page: a program's, or the experiment page's model's.
 * @param {Document} [page]
 */
export function guideOf(page = document) {
  const host = /** @type {HTMLElement | null} */ (page.querySelector("[data-program]"));
  const model = host ? host.dataset.program
    : /** @type {HTMLInputElement | null} */ (
      page.querySelector('input[name="model"]:checked'))?.value;
  if (!model) return null;
  return model === "clarvel" ? "guide-clarvel.html" : "guide-perception.html";
}

// The settings as the window shows them (each radio group's caption and the item chosen),
// or as the experiment page's command line gives them.
/** @param {Document} [page] */
export function settingsText(page = document) {
  const groups = [...page.querySelectorAll(".client-area fieldset.radio-group")];
  if (groups.length) {
    return groups.map((group) => {
      const chosen = group.querySelector("input:checked");
      const caption = chosen ? (chosen.closest("label")?.textContent ?? "").trim() : "none";
      return `${(group.querySelector("legend")?.textContent ?? "").trim()}: ${caption}`;
    }).join("; ");
  }
  const command = page.getElementById("command-line");
  return command ? (command.textContent ?? "").trim() : "";
}

// The address of the run: a program page's from its window (its settings, pace and seed),
// else the page's own.
export function addressText() {
  const program = window.programPage?.page;
  return program && program.module ? new URL(program.address(), window.location.href).href
    : window.location.href;
}

/** @param {Document} [page] */
export function seedText(page = document) {
  const program = window.programPage?.page;
  const seed = program ? program.seed
    : /** @type {HTMLInputElement | null} */ (page.getElementById("seed"))?.value.trim();
  return seed ? seed : "none: every job draws from the clock";
}

// The charts whose numbers a job ends with: Clarvel's shares and mean scores per level, the
// perception programs' measures per period (their perceived distributions are one period's
// alone, and Tamsel2's one run's).
export const kResultCharts = ["MFMap", "ScoreMap", "GraphProcess"];

/**
 * The result charts' tables as the page's "The charts' data as tables" holds them now, each
 * captioned by its chart's summary up to its numbers ("Mean Scores in period 48, per level
 * from the top, on a scale of 0 to 100"); none before a job's first period, when the period
 * counter is still empty.
 * @param {Document} [page]
 * @returns {HTMLTableElement[]}
 */
export function endTables(page = document) {
  const period = /** @type {HTMLInputElement | null} */ (page.getElementById("Edit1"));
  if (!period || !period.value.trim()) return [];
  const tables = [];
  for (const name of kResultCharts) {
    const table = page.querySelector(`.chart-data [data-paint-box="${name}"] table`);
    if (!(table instanceof HTMLTableElement) || !table.tBodies[0]?.rows.length) continue;
    const copy = /** @type {HTMLTableElement} */ (table.cloneNode(true));
    const summary = page.getElementById(name)?.getAttribute("aria-label");
    if (summary && copy.caption) copy.caption.textContent = summary.split(":")[0];
    tables.push(copy);
  }
  return tables;
}

/** @param {HTMLElement} list @param {string} term @param {string} value */
function row(list, term, value) {
  list.append(Object.assign(document.createElement("dt"), { textContent: term }),
              Object.assign(document.createElement("dd"), { textContent: value }));
}

// The guide's questions: a program page holds its guide's (no request, offline too); the
// experiment page fetches its model's guide once (the service worker keeps the guides too).
/** @type {Map<string, Promise<Element | null>>} */
const questions = new Map();
/** @param {string} guide @returns {Promise<Element | null>} */
async function questionsOf(guide) {
  const held = document.getElementById("guide-questions");
  const list = held instanceof HTMLTemplateElement ? held.content.querySelector("ol.questions")
    : null;
  if (list) return list;
  if (!questions.has(guide)) {
    questions.set(guide, fetch(guide).then((reply) => reply.text()).then((text) =>
      new DOMParser().parseFromString(text, "text/html").querySelector("ol.questions"))
      .catch(() => null));
  }
  return /** @type {Promise<Element | null>} */ (questions.get(guide));
}

/** Who fills the worksheet in, and when. */
function nameLine() {
  const line = document.createElement("p");
  line.className = "sheet-name";
  for (const label of ["Name", "Date"]) {
    const part = document.createElement("span");
    part.textContent = `${label}:`;
    line.append(part);
  }
  return line;
}

/** Room for what a student expects before the job runs, to set beside its end. */
function predictionBox() {
  const box = document.createElement("div");
  box.className = "sheet-prediction";
  box.append(Object.assign(document.createElement("h2"),
                           { textContent: "My prediction, before the job runs" }));
  return box;
}

/** The numbers at the end, or what to do to have them. */
function endNumbers() {
  const part = document.createElement("div");
  part.className = "sheet-numbers";
  const tables = endTables();
  const heading = Object.assign(document.createElement("h2"),
                                { textContent: "The numbers at the end" });
  if (!tables.length) {
    // A sheet printed before the job, for the class to fill in from the screen.
    const room = Object.assign(document.createElement("p"), {
      className: "sheet-room",
      textContent: "No period has run yet: copy the numbers from the screen when the job has " +
        "ended (printed then, the page puts them here).",
    });
    part.append(heading, room);
    return part;
  }
  const beside = document.createElement("div");
  beside.className = "sheet-tables";
  beside.append(...tables);
  part.append(heading, beside);
  return part;
}

export function installPrintSheet() {
  const sheet = document.createElement("section");
  sheet.className = "print-sheet";
  sheet.setAttribute("aria-label", "For printing");
  document.body.append(sheet);
  const worksheet = document.querySelector("[data-program]") !== null;
  sheet.classList.toggle("worksheet", worksheet);
  // Only the latest update adds its questions: an earlier one's guide may answer later.
  let latest = 0;
  const update = async () => {
    const mine = ++latest;
    const details = document.createElement("dl");
    row(details, "Address", addressText());
    row(details, "Settings", settingsText());
    row(details, "Seed", seedText());
    const guide = guideOf();
    const heading = Object.assign(document.createElement("h2"),
                                  { textContent: "Questions for a class" });
    if (worksheet) sheet.replaceChildren(nameLine(), details, predictionBox(), endNumbers());
    else sheet.replaceChildren(details);
    const list = guide ? await questionsOf(guide) : null;
    if (list && mine === latest) sheet.append(heading, list.cloneNode(true));
  };
  window.addEventListener("beforeprint", update);
  update();
  return { sheet, update };
}

window.printSheet = installPrintSheet();
