// The teacher's page of a class: start a class of an activity (its settings from the server's
// table of activities), show its join code with the students' address and its QR code, follow
// the students' runs as they arrive on the class's live channel, close the class, download its
// runs as the tools' CSV and JSON, hide a nickname, remove a run; and the projector view
// (class.html?projector=CODE), which draws the class's pooled runs large for the room. The
// teacher's key of each class stays in this browser. Every number is the server's.

import { callServer, codeInAddress, downloadText, Refused } from "./class/class_api.js";
import { KeptSecrets } from "./class/kept_secrets.js";
import { LiveChannel, liveAddress } from "./class/live_channel.js";
import { listedRuns } from "./class/projector_figures.js";
import { plotLibrary, predictionsPlot, resultsPlot, runAveragesPlots, siteModule }
  from "./class/projector_plots.js";
import { shownDate, shownMean, shownValue } from "./class/shown_numbers.js";
import { qrPicture } from "./qr_picture.js";

const kept = new KeptSecrets(window.localStorage);
/** @type {ClassView | null} */
let currentView = null;
let channelState = "connecting";
/** @type {LiveChannel | null} */
let channel = null;
/** @type {ActivityOffer[]} */
let activities = [];
let studentAddress = "";

/** @param {string} id */
function byId(id) {
  return /** @type {HTMLElement} */ (document.getElementById(id));
}

/**
 * @param {string} name
 * @param {Record<string, unknown>} [properties]
 * @param {(Node | string)[]} children
 */
function element(name, properties = {}, ...children) {
  const made = document.createElement(name);
  Object.assign(made, properties);
  made.append(...children);
  return made;
}

/** @param {string} id @param {string} text */
function say(id, text) {
  byId(id).textContent = text;
}

/** The address students open, with the code in it. @param {string} code */
function joinAddress(code) {
  // Behind a proxy, or on this machine's own address, the page's origin is what students reach;
  // on localhost it is not, and the server's own address for the network is.
  const local = ["localhost", "127.0.0.1", "[::1]"].includes(location.hostname);
  const base = local && studentAddress ? studentAddress : new URL(".", location.href).href;
  return `${base}?code=${codeInAddress(code)}`;
}

/** @param {HTMLElement} figure @param {string} address */
async function drawQr(figure, address) {
  try {
    const library = await siteModule("qr_library.js");
    figure.querySelector("svg")?.remove();
    figure.prepend(qrPicture(address, library.qrcode));
  } catch (error) {
    figure.prepend(element("p", { textContent: `The QR code could not be drawn: ${error}` }));
  }
}

// -- starting a class -----------------------------------------------------------------------

function showActivity() {
  const select = /** @type {HTMLSelectElement} */ (byId("activity"));
  const activity = activities.find((offer) => offer.id === select.value);
  const settings = byId("group-settings");
  settings.replaceChildren();
  if (!activity) return;
  say("activity-about", activity.about);
  activity.groups.forEach((group, g) => {
    const fieldset = element("fieldset", {}, element("legend", { textContent: group.name }));
    for (const { field, values } of activity.fields) {
      const id = `setting-${g}-${field}`;
      const choice = /** @type {HTMLSelectElement} */ (element("select", { id }));
      choice.dataset.group = String(g);
      choice.dataset.field = field;
      for (const value of values) {
        choice.append(element("option", { value, textContent: value,
                                          selected: value === group.settings[field] }));
      }
      fieldset.append(element("p", {}, element("label", { htmlFor: id, textContent: field }), " ",
                              choice));
    }
    settings.append(fieldset);
  });
  const days = /** @type {HTMLInputElement} */ (byId("days"));
  days.min = String(activity.days.low);
  days.max = String(activity.days.high);
}

/** @param {SubmitEvent} event */
async function startClass(event) {
  event.preventDefault();
  const select = /** @type {HTMLSelectElement} */ (byId("activity"));
  const activity = activities.find((offer) => offer.id === select.value);
  if (!activity) return;
  /** @type {Record<string, string>[]} */
  const groups = activity.groups.map(() => ({}));
  for (const choice of byId("group-settings").querySelectorAll("select")) {
    groups[Number(choice.dataset.group)][String(choice.dataset.field)] = choice.value;
  }
  const days = /** @type {HTMLInputElement} */ (byId("days")).value.trim();
  say("start-status", "Starting the class…");
  try {
    const started = await callServer("POST", "api/classes",
                                     { body: { activity: activity.id, groups, days } });
    kept.keep("teacher", codeInAddress(started.code), started.key);
    say("start-status", `The class ${started.code} has started.`);
    listKeptClasses();
    openClass(codeInAddress(started.code));
  } catch (error) {
    say("start-status", error instanceof Refused ? error.message : String(error));
  }
}

function listKeptClasses() {
  const codes = Object.keys(kept.all("teacher"));
  byId("kept").hidden = codes.length === 0;
  byId("kept-classes").replaceChildren(...codes.map((code) => {
    const open = element("button", { type: "button", textContent: `Open the class ${code}` });
    open.addEventListener("click", () => openClass(code));
    return element("li", {}, open);
  }));
}

// -- a class --------------------------------------------------------------------------------

/** @param {string} code */
function openClass(code) {
  const key = kept.get("teacher", code);
  if (!key) return;
  channel?.stop();
  currentView = null;
  byId("class").hidden = false;
  say("class-code", code);
  say("class-status", "");
  const address = joinAddress(code);
  const link = /** @type {HTMLAnchorElement} */ (byId("join-address"));
  link.href = address;
  link.textContent = address.replace(/\?.*$/, "");
  /** @type {HTMLAnchorElement} */ (byId("projector-link")).href = `class.html?projector=${code}`;
  drawQr(byId("join-qr"), address);
  const root = byId("class");
  root.dataset.code = code;
  channel = new LiveChannel({
    address: liveAddress(location, code),
    opening: { key },
    onView: (view) => {
      currentView = view;
      showTeacherView(view);
    },
    onState: (state, line) => {
      channelState = state;
      say("class-state", channelText(state, line));
    },
  });
  channel.start();
  byId("class").scrollIntoView({ block: "start" });
}

/** @param {string} state @param {string} line */
function channelText(state, line) {
  switch (state) {
    case "live": return currentView ? `${currentView.state === "open" ? "Open" : "Closed"}, kept until ${shownDate(currentView.expires)}. The runs arrive live.` : "Live.";
    case "reconnecting": return "The connection to the class server was lost: connecting again…";
    case "refused": return `The class server refused this page: ${line}`;
    case "gone": return line || "The class has expired and is deleted.";
    default: return "Connecting to the class server…";
  }
}

/** @param {ClassView} view */
function showTeacherView(view) {
  say("join-code", view.code);
  say("class-activity", `${view.activity.title}: ${view.groups.map((group) =>
    `${view.groups.length > 1 ? `${group.name}: ` : ""}${Object.entries(group.settings)
      .map(([field, value]) => `${field} ${value}`).join(", ")}`).join("; ")}.`);
  say("class-state", channelText(channelState, ""));
  /** @type {HTMLButtonElement} */ (byId("close-class")).disabled = view.state === "closed";
  const unit = view.activity.unit;
  say("class-summary", view.groups.map((group) =>
    `${view.groups.length > 1 ? `${group.name}: ` : ""}${group.joined} joined, ` +
    `${group.submitted} runs in; ${view.activity.statistic}: ${shownMean(group.results, unit)}` +
    (group.largeRun ? `; the tools with ${group.largeRun.jobs} jobs: ` +
     `${shownMean({ n: group.largeRun.counted, mean: group.largeRun.mean,
                    ci95: group.largeRun.ci95 }, unit, "jobs")}` : "")).join(". ") + ".");
  const rows = (view.students ?? []).map((student) => {
    const hide = element("button", { type: "button", textContent: "Hide the nickname",
                                     disabled: student.nickname === "" });
    hide.addEventListener("click", () => teacherAction(`students/${student.id}/hide`));
    const remove = element("button", { type: "button", textContent: "Remove the run",
                                       disabled: !student.submitted || student.removed });
    remove.addEventListener("click", () => teacherAction(`students/${student.id}/remove`));
    const result = !student.submitted ? "–" : student.removed ? "removed"
      : shownValue(student.value, unit);
    const row = element("tr", {},
      element("td", { textContent: student.nickname || (student.hidden ? "(hidden)" : "–") }),
      element("td", { textContent: view.groups[student.group].name }),
      element("td", { textContent: shownValue(student.prediction, unit) }),
      element("td", { textContent: result }),
      element("td", { textContent: student.seed }),
      element("td", {}, hide, " ", remove));
    row.dataset.student = String(student.id);
    return row;
  });
  byId("student-rows").replaceChildren(...rows);
  if (view.command) say("command-line", `${view.command} --format csv`);
}

/** @param {string} action */
async function teacherAction(action) {
  const code = byId("class").dataset.code ?? "";
  const key = kept.get("teacher", code);
  if (!key) return;
  try {
    await callServer("POST", `api/classes/${code}/${action}`, { secret: key });
    say("class-status", "");
  } catch (error) {
    say("class-status", error instanceof Refused ? error.message : String(error));
  }
}

/** @param {"csv" | "json"} format */
async function download(format) {
  const code = byId("class").dataset.code ?? "";
  const key = kept.get("teacher", code);
  if (!key) return;
  try {
    const text = await downloadText(`api/classes/${code}/export.${format}`, key);
    const type = format === "csv" ? "text/csv" : "application/json";
    const link = /** @type {HTMLAnchorElement} */ (element("a", {
      href: URL.createObjectURL(new Blob([text], { type })), download: `class-${code}.${format}` }));
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  } catch (error) {
    say("class-status", error instanceof Refused ? error.message : String(error));
  }
}

// -- the projector view ---------------------------------------------------------------------

/** @param {string} code */
async function showProjector(code) {
  byId("teacher").hidden = true;
  document.querySelector("body > nav")?.remove();
  byId("projector").hidden = false;
  document.body.classList.add("projector-page");
  const key = kept.get("teacher", code);
  if (!key) {
    say("projector-state", "This browser holds no key of that class: open the projector view " +
        "from the teacher's page of the browser that started it.");
    return;
  }
  const address = joinAddress(code);
  say("projector-address", address.replace(/\?.*$/, ""));
  drawQr(byId("projector-qr"), address);
  await plotLibrary().catch((error) => say("projector-state", `The plots cannot be drawn: ${error}`));
  channel = new LiveChannel({
    address: liveAddress(location, code),
    opening: { key },
    onView: (view) => {
      currentView = view;
      drawProjector(view);
    },
    onState: (state, line) => {
      channelState = state;
      byId("projector").dataset.state = state;
      say("projector-state", state === "live" ? "" : channelText(state, line));
    },
  });
  channel.start();
}

/** @param {ClassView} view */
function drawProjector(view) {
  say("projector-code", view.code);
  say("projector-title", `${view.activity.title}: ${view.activity.statistic}`);
  const unit = view.activity.unit;
  byId("projector-numbers").replaceChildren(...view.groups.map((group) => element("p", {},
    element("strong", { textContent: view.groups.length > 1 ? `${group.name} (${Object.entries(
      group.settings).map(([field, value]) => `${field} ${value}`).join(", ")}): ` : "The class: " }),
    shownMean(group.results, unit),
    group.predictions.n > 0 ? `; predicted ${shownMean(group.predictions, unit, "predictions")}`
      : "",
    group.largeRun ? `; the tools with ${group.largeRun.jobs} jobs (seed ${group.largeRun.seed}): ` +
      shownMean({ n: group.largeRun.counted, mean: group.largeRun.mean, ci95: group.largeRun.ci95 },
                unit, "jobs") : "; the tools' large run is being computed")));
  const plots = [resultsPlot(view)];
  if (view.activity.question) plots.push(predictionsPlot(view));
  if (view.figure === "run-averages") plots.push(...runAveragesPlots(view));
  byId("projector-plots").replaceChildren(...plots.map((plot) =>
    element("figure", { className: "projector-plot" },
            element("figcaption", { textContent: plot.getAttribute("aria-label") ?? "" }), plot)));
  byId("projector-runs").replaceChildren(...listedRuns(view).map((run) => element("li",
    { className: run.removed ? "removed" : "" },
    `${run.name}${run.group ? ` (${run.group})` : ""}: ${run.removed ? "removed"
      : shownValue(run.value, unit)}`)));
  byId("projector").dataset.version = String(view.version);
}

// -- the page -------------------------------------------------------------------------------

async function main() {
  const asked = new URLSearchParams(location.search);
  const server = await callServer("GET", "api/server").catch(() => null);
  studentAddress = server?.studentAddress ?? "";
  const projector = asked.get("projector");
  if (projector) return showProjector(codeInAddress(projector));
  try {
    activities = await callServer("GET", "api/activities");
  } catch (error) {
    say("start-status", `The class server did not answer (${error}): this page needs the ` +
        "class server, clarvel-tamsel-class, that serves it.");
    return;
  }
  const select = /** @type {HTMLSelectElement} */ (byId("activity"));
  select.replaceChildren(...activities.map((activity) =>
    element("option", { value: activity.id, textContent: activity.title })));
  select.addEventListener("change", showActivity);
  showActivity();
  byId("start-form").addEventListener("submit", (event) => startClass(/** @type {SubmitEvent} */ (event)));
  byId("close-class").addEventListener("click", () => teacherAction("close"));
  byId("export-csv").addEventListener("click", () => download("csv"));
  byId("export-json").addEventListener("click", () => download("json"));
  byId("forget-class").addEventListener("click", () => {
    const code = byId("class").dataset.code ?? "";
    channel?.stop();
    kept.forget("teacher", code);
    byId("class").hidden = true;
    listKeptClasses();
  });
  listKeptClasses();
  const open = asked.get("class");
  if (open) openClass(codeInAddress(open));
}

window.classPage = {
  ready: main(),
  view: () => currentView,
  state: () => channelState,
};
