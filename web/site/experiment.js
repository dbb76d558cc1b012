// The experiment page: its form built from the models' descriptions, the plan the reports
// module reads from the form or the address, the run on every core (experiment_runner.js),
// whose chunks the module gathers, the plots of what it gathered as jobs come back, the tools'
// CSV and JSON when it ends, and the plots of a report file opened from elsewhere. Every
// number the page shows is the module's. window.experimentPage is for the browser test and the
// Share control.

import { ExperimentForm, addressOf } from "./experiment_form.js";
import { Figures } from "./experiment_figures.js";
import { ExperimentRunner } from "./experiment_runner.js";

const form = /** @type {HTMLFormElement} */ (document.getElementById("experiment-form"));
const statusLine = document.getElementById("experiment-status");
const progress = /** @type {HTMLProgressElement} */ (document.getElementById("experiment-progress"));
const progressText = document.getElementById("experiment-progress-text");
const commandLine = document.getElementById("command-line");
const runButton = /** @type {HTMLButtonElement} */ (document.getElementById("run"));
const stopButton = /** @type {HTMLButtonElement} */ (document.getElementById("stop"));
const csvLink = document.getElementById("download-csv");
const jsonLink = document.getElementById("download-json");
const fileInput = /** @type {HTMLInputElement} */ (document.getElementById("report-file"));
const dropZone = document.getElementById("drop-zone");
const fileStatus = document.getElementById("file-status");
const plotsSource = document.getElementById("plots-source");
const figures = new Figures(document.getElementById("plots"));

// The plots are redrawn at most once a second while jobs come back, and never take more than
// a twentieth of the time: the workers need the cores.
const kRedrawMs = 1000;
// The workers an experiment runs on: one per core, unless the address names a number
// (workers=N, 1 to kMostWorkers), for tests and timings on a given count.
const kMostWorkers = 64;

let reports = null;
let experimentForm = null;
let current = null;  // the experiment on the page: its plan, progress and runner
let endedWaiters = [];
let workersWanted = null;

function say(text) {
  statusLine.textContent = text;
}

function call(name, ...texts) {
  return JSON.parse(reports.ccall(name, "string", texts.map(() => "string"), texts));
}

function planOf(fields) {
  return call("ct_experiment_plan", JSON.stringify(fields));
}


function showCommand(plan) {
  commandLine.textContent = `${plan.command} --format csv`;
}

// A seed from the clock, as the tools take one when none is given.
function clockSeed() {
  return String(Date.now());
}

// -- the run ------------------------------------------------------------------------------

function resetDownloads() {
  for (const link of [csvLink, jsonLink]) {
    if (link.getAttribute("href")) URL.revokeObjectURL(link.getAttribute("href"));
    link.removeAttribute("href");
    link.removeAttribute("download");
    link.setAttribute("aria-disabled", "true");
  }
}

function start() {
  if (current && !current.over) return;
  if (!experimentForm.seedInput().value.trim()) experimentForm.seedInput().value = clockSeed();
  const plan = call("ct_experiment_begin", JSON.stringify(experimentForm.request()));
  if (plan.error) {
    say(plan.error);
    return;
  }
  experimentForm.fill(plan);
  showCommand(plan);
  history.replaceState(null, "", addressOf(plan, experimentForm.described(plan.model), experimentForm.seedField));
  resetDownloads();

  const total = plan.combinations.length * plan.jobs;
  const workers = Math.max(1, Math.min(workersWanted ?? navigator.hardwareConcurrency ?? 1,
                                       total));
  current = { plan, total, done: 0, startedAt: performance.now(), workers,
              redrawPending: false, lastRedrawMs: 0, workersUsed: new Set() };
  progress.max = total;
  progress.value = 0;
  progressText.textContent = `0 of ${total} jobs`;
  runButton.disabled = true;
  stopButton.disabled = false;
  say(plan.precision === null ? `Running ${total} jobs on ${workers} workers…`
    : `Running up to ${total} jobs on ${workers} workers, until each combination's ` +
      `${plan.statistic} is within ± ${plan.precision}…`);
  plotsSource.textContent = `This page's experiment: ${plan.command}`;
  const begun = call("ct_experiment_figures");
  figures.build(begun.figures, (name) => `${plan.model}-${name}-seed${plan.seed}`);
  // The workers start first: the empty plots are drawn while they run their first chunks.
  const experiment = current;
  runBlocks(experiment, null);
  if (!experiment.over) figures.draw(begun.figures);
}

// The blocks of jobs the module hands out, run one set after another until it has none: a
// plan without a precision is one set of blocks, a precision run as many as it needs.
function runBlocks(experiment, msPerJob) {
  const next = call("ct_experiment_next_blocks");
  const { plan } = experiment;
  if (next.error || next.blocks.length === 0) {
    ended(experiment, { stopped: false, error: next.error });
    return;
  }
  const runs = next.blocks.map((block) => ({
    model: plan.model, inputs: plan.combinations[block.combination].inputs,
    combination: block.combination, compare: plan.compare, from: block.from,
    below: block.below }));
  const jobs = runs.reduce((sum, run) => sum + run.below - run.from, 0);
  experiment.runner = new ExperimentRunner({
    runs, seed: plan.seed, msPerJob,
    workers: Math.max(1, Math.min(experiment.workers, jobs)),
    onChunk: (combination, records, count, worker) => {
      experiment.workersUsed.add(worker);
      chunkBack(experiment, combination, records, count);
    },
    onEnd: (outcome) => {
      if (outcome.stopped || outcome.error || experiment !== current) {
        ended(experiment, outcome);
      } else {
        redraw(experiment);
        runBlocks(experiment, experiment.runner.msPerJob);
      }
    },
  });
}

function chunkBack(experiment, combination, records, count) {
  const reply = JSON.parse(reports.ccall("ct_experiment_chunk_back", "string",
                                         ["number", "string"], [combination, records]));
  if (reply.error) {
    experiment.runner.end({ stopped: true, error: reply.error });
    return;
  }
  experiment.done += count;
  progress.value = experiment.done;
  const elapsed = (performance.now() - experiment.startedAt) / 1000;
  const left = elapsed * (experiment.total - experiment.done) / experiment.done;
  progressText.textContent = `${experiment.done} of ${experiment.total} jobs` +
    (elapsed > 2 ? `, about ${Math.ceil(left)} s left` : "");
  scheduleRedraw(experiment);
}

function scheduleRedraw(experiment) {
  if (experiment.redrawPending) return;
  experiment.redrawPending = true;
  setTimeout(() => {
    experiment.redrawPending = false;
    if (experiment === current && !experiment.over) redraw(experiment);
  }, Math.max(kRedrawMs, 20 * experiment.lastRedrawMs));
}

function redraw(experiment) {
  if (experiment !== current) return;
  const begun = performance.now();
  figures.draw(call("ct_experiment_figures").figures);
  experiment.lastRedrawMs = performance.now() - begun;
}

function offerDownloads(experiment, files) {
  const { plan } = experiment;
  const asked = experiment.total;
  const stem = `${plan.model}-seed${plan.seed}` +
    (files.stopped ? `-stopped-${experiment.done}-of-${asked}-jobs` : "");
  for (const [link, format, type] of [[csvLink, "csv", "text/csv"],
                                      [jsonLink, "json", "application/json"]]) {
    link.setAttribute("href", URL.createObjectURL(new Blob([files[format]], { type })));
    link.setAttribute("download", `${stem}.${format}`);
    link.textContent = files.stopped
      ? `${format.toUpperCase()} (stopped: ${experiment.done} of ${asked} jobs)`
      : format.toUpperCase();
    link.removeAttribute("aria-disabled");
  }
}

function ended(experiment, outcome) {
  experiment.over = true;
  runButton.disabled = false;
  stopButton.disabled = true;
  redraw(experiment);
  experiment.seconds = (performance.now() - experiment.startedAt) / 1000;
  const used = experiment.workersUsed.size;
  if (outcome.error) {
    say(outcome.error);
  } else if (experiment.done === 0) {
    say("stopped before any job finished: there is no result.");
  } else {
    const begun = performance.now();
    const files = call("ct_experiment_report");
    experiment.reportMs = performance.now() - begun;
    if (files.error) {
      say(files.error);
    } else {
      offerDownloads(experiment, files);
      if (files.stopped) {
        say(`stopped: a partial result of ${experiment.done} of ${experiment.total} jobs, ` +
            `the jobs that finished on ${used} workers; its files and plots say so.`);
        plotsSource.textContent += ` (stopped: ${experiment.done} of ${experiment.total} jobs)`;
      } else {
        say(`done: ${experiment.total} jobs in ${experiment.seconds.toFixed(1)} s on ${used} ` +
            "workers.");
      }
    }
  }
  progressText.textContent = `${experiment.done} of ${experiment.total} jobs`;
  const waiting = endedWaiters;
  endedWaiters = [];
  for (const resolve of waiting) resolve();
}

// -- a report from elsewhere --------------------------------------------------------------

async function openReport(file) {
  fileStatus.classList.remove("refused");
  let text;
  try {
    text = await file.text();
  } catch (error) {
    fileStatus.classList.add("refused");
    fileStatus.textContent = `'${file.name}' cannot be read: ${error.message}`;
    return;
  }
  const read = call("ct_read_tool_report", file.name, text);
  if (read.error) {
    fileStatus.classList.add("refused");
    fileStatus.textContent = read.error;
    return;
  }
  if (current && !current.over) current.runner.stop();
  current = null;
  figures.build(read.figures, (name) => `${read.model}-${name}`);
  figures.draw(read.figures);
  const seeds = [...new Set(read.entries.map((entry) => entry.seed))].join(", ");
  plotsSource.textContent = `From ${file.name}, written by ${read.program}: ` +
    `${read.entries.length} combinations, seed ${seeds}` +
    (read.stopped ? " (a stopped run: each result is of the jobs that had finished)" : "");
  fileStatus.textContent = `Showing ${file.name}.`;
}

// -- start --------------------------------------------------------------------------------

form.addEventListener("submit", (event) => {
  event.preventDefault();
  start();
});
stopButton.addEventListener("click", () => {
  if (current && !current.over && current.runner) current.runner.stop();
});
form.addEventListener("input", () => {
  if (!experimentForm) return;
  const plan = planOf(experimentForm.request());
  commandLine.textContent = plan.error ? plan.error : `${plan.command} --format csv`;
});
fileInput.addEventListener("change", () => {
  if (fileInput.files.length > 0) openReport(fileInput.files[0]);
});
dropZone.addEventListener("dragover", (event) => {
  event.preventDefault();
  dropZone.classList.add("dragging");
});
dropZone.addEventListener("dragleave", () => dropZone.classList.remove("dragging"));
dropZone.addEventListener("drop", (event) => {
  event.preventDefault();
  dropZone.classList.remove("dragging");
  if (event.dataTransfer.files.length > 0) openReport(event.dataTransfer.files[0]);
});

// The workers load their models module while the reports module loads, so that an experiment
// started at once (a link with `run`, a quick click) does not wait for them: as many as the
// address asks for where that is allowed (it is checked again below, with its refusal), else
// one per core.
function workersOfAddress() {
  const count = Number(new URLSearchParams(location.search).get("workers"));
  return Number.isInteger(count) && count >= 1 && count <= kMostWorkers
    ? count : navigator.hardwareConcurrency ?? 1;
}
ExperimentRunner.warmWorkers(workersOfAddress());

const ready = createReports().then((module) => {
  reports = module;
  experimentForm = new ExperimentForm(form, call("ct_experiment_description"));
  // Each model's fields start at the tools' standard values; the address then gives whatever
  // it names.
  for (const model of experimentForm.models) experimentForm.fill(planOf({ model: model.model }));
  const address = new URLSearchParams(location.search);
  if (address.has("workers")) {
    const count = Number(address.get("workers"));
    if (!Number.isInteger(count) || count < 1 || count > kMostWorkers) {
      say(`workers: '${address.get("workers")}' is not allowed; allowed: a whole number ` +
          `from 1 to ${kMostWorkers}`);
      return;
    }
    workersWanted = count;
  }
  const fields = experimentForm.requestOfAddress(location.search);
  const plan = planOf(fields);
  if (plan.error) {
    experimentForm.fill(planOf({ model: experimentForm.described(fields.model)
      ? fields.model : experimentForm.models[0].model }));
    say(plan.error);
    return;
  }
  experimentForm.fill(plan);
  showCommand(plan);
  ExperimentRunner.warmWorkers(workersWanted ?? navigator.hardwareConcurrency ?? 1);
  say("Ready.");
  if (address.has("run")) start();
}, (error) => {
  say(`The reports module did not load: ${error}`);
  throw error;
});

window.experimentPage = {
  ready,
  // Resolves once the experiment running now has ended (at once if none is).
  whenEnded() {
    if (!current || current.over) return Promise.resolve();
    return new Promise((resolve) => endedWaiters.push(resolve));
  },
  // Resolves once the page's idle workers are ready for a run's first chunk, as a run started
  // after a look at the form finds them (for timings).
  workersWarm() {
    return ExperimentRunner.whenWarm();
  },
  // What the test reads of the experiment on the page.
  facts() {
    if (!current) return null;
    return { done: current.done, total: current.total, workers: current.workers,
             workersUsed: current.workersUsed.size,
             seconds: current.seconds ?? null, reportMs: current.reportMs ?? null };
  },
  stop() {
    if (current && !current.over && current.runner) current.runner.stop();
  },
  // The digest of the intervals' factors the module computes, to compare with the tools'.
  intervalFactorsDigest(lowest, highest) {
    return JSON.parse(reports.ccall("ct_interval_factors_digest", "string", ["number", "number"],
                                    [lowest, highest])).digest;
  },
  // The address of the experiment the form holds now, for the Share control: with a seed, so
  // that everyone who opens it runs the same jobs.
  address() {
    if (!reports) return null;
    if (!experimentForm.seedInput().value.trim()) experimentForm.seedInput().value = clockSeed();
    const plan = planOf(experimentForm.request());
    return plan.error ? null : location.pathname + addressOf(plan, experimentForm.described(plan.model), experimentForm.seedField);
  },
};
