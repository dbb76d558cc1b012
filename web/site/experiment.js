// The experiment page: its form, which the page holds with the models' descriptions and
// standard plans (as the reports module gave them when the site was built), taken at once; the
// reports module started beside it (experiment/reports_port.js), the experiment the form or the address gives
// run on every core (experiment/session.js), and the plots of a report file opened from
// elsewhere (experiment/report_file.js). The page paints before the module and the plotting
// library load. window.experimentPage is for the browser test and the Share control.

import { clockSeed, addressOf, kRunKey, runsAtOnce, workersOfAddress } from "./experiment/address.js";
import { Figures } from "./experiment/figures.js";
import { ExperimentForm } from "./experiment/form.js";
import { ReportFiles } from "./experiment/report_file.js";
import { afterFirstPaint, loadReports } from "./experiment/reports_port.js";
import { ExperimentRunner } from "./experiment/runner.js";
import { RunView } from "./experiment/run_view.js";
import { ExperimentPresenter } from "./experiment/presenter_view.js";
import { ExperimentSession } from "./experiment/session.js";

const form = /** @type {HTMLFormElement} */ (document.getElementById("experiment-form"));
const view = new RunView();
const figures = new Figures(/** @type {HTMLElement} */ (document.getElementById("plots")));
const presenter = new ExperimentPresenter(figures, view.statusLine);
document.getElementById("present-button")?.addEventListener("click", () => presenter.show());

/** @type {import("./experiment/reports_port.js").ReportsPort | null} */
let reports = null;
/** @type {ExperimentSession | null} */
let session = null;

/**
 * The descriptions and standard plans the page holds, or null where it holds none.
 * @returns {{description: import("./experiment/form.js").Description,
 *            standards: ExperimentPlan[]} | null}
 */
function heldStandards() {
  try {
    return JSON.parse(document.getElementById("experiment-standards")?.textContent ?? "");
  } catch {
    return null;
  }
}

/**
 * The form, each model's fields at the tools' standard values, the first model's shown.
 * @param {import("./experiment/form.js").Description} description
 * @param {ExperimentPlan[]} standards
 */
function buildForm(description, standards) {
  const built = new ExperimentForm(form, description, standards);
  view.showCommand(standards[0]);
  return built;
}

/**
 * The form as the module describes it, where the page holds no descriptions.
 * @param {import("./experiment/reports_port.js").ReportsPort} port
 */
function formOfModule(port) {
  /** @type {import("./experiment/form.js").Description} */
  const description = port.call("ct_experiment_description");
  return buildForm(description, description.models.map((model) => port.plan({ model: model.model })));
}

const held = heldStandards();
/** @type {ExperimentForm | null} */
let experimentForm = held ? buildForm(held.description, held.standards) : null;

new ReportFiles({ reports: () => reports, session: () => session, figures,
                  plotsSource: view.plotsSource });

form.addEventListener("submit", (event) => {
  event.preventDefault();
  session?.start();
});
view.stopButton.addEventListener("click", () => session?.stop());
form.addEventListener("input", () => {
  if (reports && experimentForm) view.showCommand(reports.plan(experimentForm.request()));
});

// Once the page has painted, the workers load their models module while the reports module
// loads, so that an experiment started at once (a link with `run`, a quick click) does not
// wait for them: as many as the address asks for where that is allowed (a refusal is said
// below), else one per core. The form then takes whatever the address names; the experiment
// runs at once where the address says `run`.
function warmWorkers() {
  const { count } = workersOfAddress(location.search);
  ExperimentRunner.warmWorkers(count ?? navigator.hardwareConcurrency ?? 1);
}
const ready = afterFirstPaint().then(() => {
  warmWorkers();
  return loadReports();
}).then(async (port) => {
  reports = port;
  const built = experimentForm ?? formOfModule(port);
  experimentForm = built;
  const started = new ExperimentSession({ reports: port, form: built, view, figures,
                                          workersWanted: null });
  session = started;
  const workers = workersOfAddress(location.search);
  if (workers.refusal) {
    view.say(workers.refusal);
    return;
  }
  started.workersWanted = workers.count;
  const fields = built.requestOfAddress(location.search);
  const plan = port.plan(fields);
  if (plan.error) {
    built.fill(port.plan({ model: built.described(fields.model) ? fields.model
      : built.models[0].model }));
    view.say(plan.error);
    return;
  }
  built.fill(plan);
  view.showCommand(plan);
  view.say("Ready.");
  if (runsAtOnce(location.search)) await started.start();
}, (error) => {
  view.say(`The reports module did not load: ${error}`);
  throw error;
});

window.experimentPage = {
  ready,
  presenter,
  whenEnded: () => session ? session.whenEnded() : Promise.resolve(),
  facts: () => session ? session.facts() : null,
  // Resolves once the page's idle workers are ready for a run's first chunk, as a run started
  // after a look at the form finds them (for timings).
  workersWarm: () => ExperimentRunner.whenWarm(),
  stop: () => session?.stop(),
  intervalFactorsDigest: (lowest, highest) =>
    reports ? reports.intervalFactorsDigest(lowest, highest) : "",
  // The address of the experiment the form holds now, for the Share control: with a seed, so
  // that everyone who opens it runs the same jobs, and run at once where it opens.
  address() {
    if (!reports || !experimentForm) return null;
    if (!experimentForm.seedInput().value.trim()) experimentForm.seedInput().value = clockSeed();
    const plan = reports.plan(experimentForm.request());
    const model = experimentForm.described(plan.model);
    return plan.error || !model ? null
      : location.pathname + addressOf(plan, model, experimentForm.seedField) + `&${kRunKey}`;
  },
};
