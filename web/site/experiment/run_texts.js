// What the experiment page says of a run and of a report from elsewhere, in the status line,
// beside the progress bar, above the plots and on the download links: texts alone, from the
// counts the run keeps and the plan and report the service gives.

/**
 * The status line while a run goes: a plan with a precision runs until each combination's
 * statistic is narrow enough, up to its jobs.
 * @param {ExperimentPlan} plan
 * @param {number} total
 * @param {number} workers
 */
export function runningLine(plan, total, workers) {
  return plan.precision === null ? `Running ${total} jobs on ${workers} workers…`
    : `Running up to ${total} jobs on ${workers} workers, until each combination's ` +
      `${plan.statistic} is within ± ${plan.precision}…`;
}

/**
 * Beside the progress bar: the jobs back, and after two seconds the time left at the pace so
 * far.
 * @param {number} done
 * @param {number} total
 * @param {number} seconds since the run began
 */
export function progressLine(done, total, seconds) {
  const left = seconds * (total - done) / done;
  return `${done} of ${total} jobs` + (seconds > 2 ? `, about ${Math.ceil(left)} s left` : "");
}

/** @param {number} done @param {number} total */
export function jobsLine(done, total) {
  return `${done} of ${total} jobs`;
}

export const kNothingDone = "stopped before any job finished: there is no result.";

/** @param {number} total @param {number} seconds @param {number} workers */
export function doneLine(total, seconds, workers) {
  return `done: ${total} jobs in ${seconds.toFixed(1)} s on ${workers} workers.`;
}

/** @param {number} done @param {number} total @param {number} workers */
export function stoppedLine(done, total, workers) {
  return `stopped: a partial result of ${done} of ${total} jobs, ` +
         `the jobs that finished on ${workers} workers; its files and plots say so.`;
}

/** @param {ExperimentPlan} plan What the plots show while the page's experiment runs. */
export function runSource(plan) {
  return `This page's experiment: ${plan.command}`;
}

/** @param {number} done @param {number} total What a stopped run adds to it. */
export function stoppedSource(done, total) {
  return ` (stopped: ${done} of ${total} jobs)`;
}

/**
 * The name of the files of a run, without their extension; a stopped run's say so.
 * @param {{model: string, seed: string | null}} plan
 * @param {boolean} stopped
 * @param {number} done
 * @param {number} total
 */
export function fileStem(plan, stopped, done, total) {
  return `${plan.model}-seed${plan.seed}` + (stopped ? `-stopped-${done}-of-${total}-jobs` : "");
}

/**
 * A download link's text.
 * @param {string} format "csv" or "json"
 * @param {boolean} stopped
 * @param {number} done
 * @param {number} total
 */
export function downloadText(format, stopped, done, total) {
  return stopped ? `${format.toUpperCase()} (stopped: ${done} of ${total} jobs)`
    : format.toUpperCase();
}

/**
 * What the plots show of a report file: its program, combinations and seeds.
 * @param {string} fileName
 * @param {{program: string, entries: {seed: string}[], stopped: boolean}} read
 */
export function reportSource(fileName, read) {
  const seeds = [...new Set(read.entries.map((entry) => entry.seed))].join(", ");
  return `From ${fileName}, written by ${read.program}: ` +
    `${read.entries.length} combinations, seed ${seeds}` +
    (read.stopped ? " (a stopped run: each result is of the jobs that had finished)" : "");
}

/** @param {string} fileName */
export function showingLine(fileName) {
  return `Showing ${fileName}.`;
}

/** @param {string} fileName @param {string} why */
export function unreadLine(fileName, why) {
  return `'${fileName}' cannot be read: ${why}`;
}
