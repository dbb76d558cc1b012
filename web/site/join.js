// The student's page of a class: join with the code the projector shows (a nickname if one
// likes, nothing else), make the prediction the activity asks for, open the program page at
// the class's settings with the seed the class gives, send the run (its settings, seed and
// prediction: the server runs the job again itself and answers with what it found), and see
// one's own result beside the class's, live. The class's token stays in this browser, so that
// the page finds its place again.

import { callServer, codeInAddress, Refused } from "./class/class_api.js";
import { KeptSecrets } from "./class/kept_secrets.js";
import { LiveChannel, liveAddress } from "./class/live_channel.js";
import { shownMean, shownValue } from "./class/shown_numbers.js";

const kept = new KeptSecrets(window.localStorage);
/** @type {StudentOwnView | null} */
let own = null;
/** @type {ClassView | null} */
let classView = null;
let channelState = "connecting";
/** @type {LiveChannel | null} */
let channel = null;
/** @type {ActivityOffer | null} */
let activity = null;
let code = "";

/** @param {string} id */
function byId(id) {
  return /** @type {HTMLElement} */ (document.getElementById(id));
}

/** @param {string} id @param {string} text */
function say(id, text) {
  byId(id).textContent = text;
}

/** @param {unknown} error */
function line(error) {
  return error instanceof Refused ? error.message : String(error);
}

function token() {
  return kept.get("student", code) ?? "";
}

/** @param {Record<string, string>} settings */
function settingsText(settings) {
  return Object.entries(settings).map(([field, value]) => `${field} ${value}`).join(", ");
}

/** @param {StudentOwnView} view */
function showOwn(view) {
  own = view;
  byId("join").hidden = true;
  byId("joined").hidden = false;
  say("joined-code", view.code);
  say("joined-about", `${activity ? `${activity.title}. ` : ""}` +
      `${view.groupName === "The class" ? "" : `Your group: ${view.groupName}. `}` +
      `${view.nickname ? `Your nickname: ${view.nickname}.` : "You have no nickname."}`);
  const link = /** @type {HTMLAnchorElement} */ (byId("run-link"));
  link.href = view.address;
  if (activity) link.textContent = `Open ${activity.programTitle} at the class's settings`;
  say("run-settings", settingsText(view.settings));
  say("run-seed", view.seed);
  const prediction = /** @type {HTMLInputElement} */ (byId("prediction"));
  if (view.prediction !== null && document.activeElement !== prediction)
    prediction.value = String(view.prediction);
  const locked = view.submitted;
  prediction.disabled = locked;
  /** @type {HTMLButtonElement} */ (byId("prediction-button")).disabled = locked;
  /** @type {HTMLButtonElement} */ (byId("send-run")).disabled = locked;
  const unit = activity?.unit ?? "";
  if (view.removed) {
    say("own-result", "Your teacher removed your run from the class's numbers.");
  } else if (view.submitted) {
    say("own-result", `Your run: ${activity?.statistic ?? "the result"} ${shownValue(view.value, unit)}` +
        (view.prediction !== null ? `; you predicted ${shownValue(view.prediction, unit)}.` : "."));
  } else {
    say("own-result", "Your run is not in yet.");
  }
  showClass();
}

function showClass() {
  if (!classView || !own) return;
  const group = classView.groups[own.group];
  const unit = classView.activity.unit;
  const where = classView.groups.length > 1 ? `Your group (${group.name})` : "The class";
  say("class-result", `${where}: ${shownMean(group.results, unit)}` +
      (group.largeRun ? `; the tools with ${group.largeRun.jobs} jobs: ` +
       shownMean({ n: group.largeRun.counted, mean: group.largeRun.mean,
                   ci95: group.largeRun.ci95 }, unit, "jobs") : "") +
      (classView.state === "closed" ? ". The class is closed." : "."));
}

function listen() {
  channel?.stop();
  channel = new LiveChannel({
    address: liveAddress(location, code),
    opening: { token: token() },
    onView: (view) => {
      classView = view;
      if (view.you) showOwn(view.you);
      showClass();
    },
    onState: (state, reason) => {
      channelState = state;
      say("live-state", state === "live" ? "" : state === "reconnecting"
        ? "The connection to the class was lost: connecting again…"
        : state === "refused" ? `The class refused this page: ${reason}` : reason);
    },
  });
  channel.start();
}

/** @param {StudentOwnView} view */
async function entered(view) {
  const activities = await callServer("GET", "api/activities").catch(() => []);
  activity = /** @type {ActivityOffer[]} */ (activities).find((offer) =>
    offer.id === view.activity) ?? null;
  const asks = activity?.prediction ?? null;
  byId("prediction-form").hidden = asks === null;
  if (asks) {
    say("prediction-question", asks.question);
    say("prediction-unit", activity?.unit ?? "");
    const input = /** @type {HTMLInputElement} */ (byId("prediction"));
    input.min = String(asks.low);
    input.max = String(asks.high);
  }
  showOwn(view);
  listen();
}

/** @param {SubmitEvent} event */
async function join(event) {
  event.preventDefault();
  code = codeInAddress(/** @type {HTMLInputElement} */ (byId("code")).value);
  const nickname = /** @type {HTMLInputElement} */ (byId("nickname")).value;
  say("join-status", "Joining…");
  try {
    const joined = await callServer("POST", `api/classes/${encodeURIComponent(code)}/join`,
                                    { body: nickname.trim() ? { nickname } : {} });
    kept.keep("student", code, joined.token);
    say("join-status", "");
    await entered(joined);
  } catch (error) {
    say("join-status", line(error));
  }
}

/** @param {SubmitEvent} event */
async function predict(event) {
  event.preventDefault();
  const value = /** @type {HTMLInputElement} */ (byId("prediction")).value.trim();
  try {
    showOwn(await callServer("POST", `api/classes/${code}/prediction`,
                             { body: { prediction: value }, secret: token() }));
    say("prediction-status", "Your prediction is kept.");
  } catch (error) {
    say("prediction-status", line(error));
  }
}

async function sendRun() {
  if (!own) return;
  say("run-status", "The server is running your job…");
  /** @type {Record<string, unknown>} */
  const body = { settings: own.settings, seed: own.seed };
  const prediction = /** @type {HTMLInputElement} */ (byId("prediction")).value.trim();
  if (activity?.prediction && prediction && own.prediction === null) body.prediction = prediction;
  try {
    showOwn(await callServer("POST", `api/classes/${code}/run`, { body, secret: token() }));
    say("run-status", "Your run is in.");
  } catch (error) {
    say("run-status", line(error));
  }
}

async function main() {
  byId("join-form").addEventListener("submit", (event) => join(/** @type {SubmitEvent} */ (event)));
  byId("prediction-form").addEventListener("submit",
                                           (event) => predict(/** @type {SubmitEvent} */ (event)));
  byId("send-run").addEventListener("click", sendRun);
  const asked = codeInAddress(new URLSearchParams(location.search).get("code") ?? "");
  /** @type {HTMLInputElement} */ (byId("code")).value = asked;
  if (!asked || !kept.get("student", asked)) return;
  // This browser joined the class before: its place again.
  code = asked;
  try {
    await entered(await callServer("GET", `api/classes/${code}/student`, { secret: token() }));
  } catch (error) {
    say("join-status", `${line(error)} Join again with the code.`);
    if (error instanceof Refused && error.status !== 0) kept.forget("student", code);
  }
}

window.classPage = {
  ready: main(),
  view: () => classView,
  state: () => channelState,
};
