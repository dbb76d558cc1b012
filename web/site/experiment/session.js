// The experiment on the page: the plan the reports module begins from the form, its jobs run
// on every core (runner.js) in the blocks the module hands out, whose chunks the module
// gathers, the plots of what it gathered redrawn as jobs come back, and the tools' CSV and JSON
// when it ends. Every number the page shows is the module's.

import { addressOf, clockSeed, workersFor } from "./address.js";
import { ExperimentRunner } from "./runner.js";
import { doneLine, fileStem, kNothingDone, runningLine, runSource, stoppedLine,
         stoppedSource } from "./run_texts.js";

// The plots are redrawn at most once a second while jobs come back, and never take more than
// a twentieth of the time: the workers need the cores.
const kRedrawMs = 1000;

/**
 * @typedef {{plan: ExperimentPlan, total: number, done: number, startedAt: number,
 *            workers: number, redrawPending: boolean, lastRedrawMs: number,
 *            workersUsed: Set<number>, over: boolean, runner: ExperimentRunner | null,
 *            seconds: number | null, reportMs: number | null}} Experiment
 */

export class ExperimentSession {
  /**
   * @param {{reports: import("./reports_port.js").ReportsPort,
   *          form: import("./form.js").ExperimentForm, view: import("./run_view.js").RunView,
   *          figures: import("./figures.js").Figures, workersWanted: number | null}} parts
   */
  constructor({ reports, form, view, figures, workersWanted }) {
    this.reports = reports;
    this.form = form;
    this.view = view;
    this.figures = figures;
    this.workersWanted = workersWanted;
    /** @type {Experiment | null} */
    this.current = null;
    /** @type {(() => void)[]} */
    this.endedWaiters = [];
    /** @type {Promise<void> | null} a run's start, while it waits for the plotting library */
    this.starting = null;
  }

  running() {
    return this.current !== null && !this.current.over;
  }

  // A run of the form's experiment, its seed from the clock where the form gives none. The
  // plotting library is loaded first, so that every plot of the run draws at once.
  start() {
    const starting = this.begin();
    this.starting = starting;
    const started = () => {
      if (this.starting === starting) this.starting = null;
    };
    starting.then(started, started);
    return starting;
  }

  async begin() {
    try {
      await this.figures.ready();
    } catch (error) {
      this.view.say(`The plotting library did not load: ${error}`);
      return;
    }
    if (this.running()) return;
    const { form, view } = this;
    if (!form.seedInput().value.trim()) form.seedInput().value = clockSeed();
    /** @type {ExperimentPlan} */
    const plan = this.reports.call("ct_experiment_begin", JSON.stringify(form.request()));
    if (plan.error) {
      view.say(plan.error);
      return;
    }
    form.fill(plan);
    view.showCommand(plan);
    history.replaceState(null, "", addressOf(
      plan, /** @type {import("./form.js").ModelDescription} */ (form.described(plan.model)),
      form.seedField));
    view.resetDownloads();

    const total = plan.combinations.length * plan.jobs;
    const workers = workersFor(this.workersWanted, navigator.hardwareConcurrency, total);
    /** @type {Experiment} */
    const experiment = { plan, total, done: 0, startedAt: performance.now(), workers,
                         redrawPending: false, lastRedrawMs: 0, workersUsed: new Set(),
                         over: false, runner: null, seconds: null, reportMs: null };
    this.current = experiment;
    view.begin(total);
    view.say(runningLine(plan, total, workers));
    view.plotsSource.textContent = runSource(plan);
    const begun = this.reports.call("ct_experiment_figures");
    this.figures.build(begun.figures, (name) => `${plan.model}-${name}-seed${plan.seed}`);
    // The workers start first: the empty plots are drawn while they run their first chunks.
    this.runBlocks(experiment, null);
    if (!experiment.over) this.figures.draw(begun.figures);
  }

  stop() {
    if (this.current && !this.current.over && this.current.runner) this.current.runner.stop();
  }

  // The run gives the page over to a report from elsewhere: it stops, and is no longer shown.
  leave() {
    this.stop();
    this.current = null;
  }

  /**
   * Resolves once the experiment running now (or starting) has ended, at once if none is.
   * @returns {Promise<void>}
   */
  whenEnded() {
    if (this.starting) return this.starting.then(() => this.whenEnded());
    if (!this.running()) return Promise.resolve();
    return new Promise((resolve) => this.endedWaiters.push(() => resolve(undefined)));
  }

  /** @returns {ExperimentFacts | null} What the test reads of the experiment on the page. */
  facts() {
    const experiment = this.current;
    if (!experiment) return null;
    return { done: experiment.done, total: experiment.total, workers: experiment.workers,
             workersUsed: experiment.workersUsed.size, seconds: experiment.seconds,
             reportMs: experiment.reportMs };
  }

  /**
   * The blocks of jobs the module hands out, run one set after another until it has none: a
   * plan without a precision is one set of blocks, a precision run as many as it needs.
   * @param {Experiment} experiment
   * @param {number | null} msPerJob
   */
  runBlocks(experiment, msPerJob) {
    /** @type {{error?: string, blocks: {combination: number, from: number, below: number}[]}} */
    const next = this.reports.call("ct_experiment_next_blocks");
    const { plan } = experiment;
    if (next.error || next.blocks.length === 0) {
      this.ended(experiment, { stopped: false, error: next.error });
      return;
    }
    const runs = next.blocks.map((block) => ({
      model: plan.model, settings: plan.combinations[block.combination].settings,
      combination: block.combination, compare: plan.compare, from: block.from,
      below: block.below }));
    const jobs = runs.reduce((sum, run) => sum + run.below - run.from, 0);
    const runner = new ExperimentRunner({
      runs, seed: String(plan.seed), msPerJob,
      workers: Math.max(1, Math.min(experiment.workers, jobs)),
      onChunk: (combination, records, count, worker) => {
        experiment.workersUsed.add(worker);
        this.chunkBack(experiment, runner, combination, records, count);
      },
      onEnd: (outcome) => {
        if (outcome.stopped || outcome.error || experiment !== this.current) {
          this.ended(experiment, outcome);
        } else {
          this.redraw(experiment);
          this.runBlocks(experiment, runner.msPerJob);
        }
      },
    });
    experiment.runner = runner;
  }

  /**
   * @param {Experiment} experiment
   * @param {ExperimentRunner} runner
   * @param {number} combination
   * @param {string} records
   * @param {number} count
   */
  chunkBack(experiment, runner, combination, records, count) {
    const reply = this.reports.chunkBack(combination, records);
    if (reply.error) {
      runner.end({ stopped: true, error: reply.error });
      return;
    }
    experiment.done += count;
    this.view.advance(experiment.done, experiment.total,
                      (performance.now() - experiment.startedAt) / 1000);
    this.scheduleRedraw(experiment);
  }

  /** @param {Experiment} experiment */
  scheduleRedraw(experiment) {
    if (experiment.redrawPending) return;
    experiment.redrawPending = true;
    setTimeout(() => {
      experiment.redrawPending = false;
      if (experiment === this.current && !experiment.over) this.redraw(experiment);
    }, Math.max(kRedrawMs, 20 * experiment.lastRedrawMs));
  }

  /** @param {Experiment} experiment */
  redraw(experiment) {
    if (experiment !== this.current) return;
    const begun = performance.now();
    this.figures.draw(this.reports.call("ct_experiment_figures").figures);
    experiment.lastRedrawMs = performance.now() - begun;
  }

  /**
   * @param {Experiment} experiment
   * @param {{stopped: boolean, error?: string}} outcome
   */
  ended(experiment, outcome) {
    const { view } = this;
    experiment.over = true;
    view.end(experiment.done, experiment.total);
    this.redraw(experiment);
    experiment.seconds = (performance.now() - experiment.startedAt) / 1000;
    const used = experiment.workersUsed.size;
    if (outcome.error) {
      view.say(outcome.error);
    } else if (experiment.done === 0) {
      view.say(kNothingDone);
    } else {
      const begun = performance.now();
      const files = this.reports.call("ct_experiment_report");
      experiment.reportMs = performance.now() - begun;
      if (files.error) {
        view.say(files.error);
      } else {
        view.offerDownloads(files, fileStem(experiment.plan, files.stopped, experiment.done,
                                            experiment.total), experiment.done, experiment.total);
        if (files.stopped) {
          view.say(stoppedLine(experiment.done, experiment.total, used));
          view.plotsSource.textContent += stoppedSource(experiment.done, experiment.total);
        } else {
          view.say(doneLine(experiment.total, experiment.seconds, used));
        }
      }
    }
    const waiting = this.endedWaiters;
    this.endedWaiters = [];
    for (const resolve of waiting) resolve();
  }
}
