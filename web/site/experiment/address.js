// The experiment page's address: the experiment it holds (its settings as the tools' files name
// them, so that a link runs the same experiment), the workers it asks for, whether it runs at
// once, and the seed a run takes from the clock when none is given.

import { kCompareKey, kModelKey } from "./form.js";

// The workers an experiment runs on: one per core, unless the address names a number
// (workers=N, 1 to kMostWorkers), for tests and timings on a given count.
export const kMostWorkers = 64;

/**
 * The workers an address asks for: a count, or none (one per core), or a refusal.
 * @param {string} search
 * @returns {{count: number | null, refusal: string}}
 */
export function workersOfAddress(search) {
  const text = new URLSearchParams(search).get("workers");
  if (text === null) return { count: null, refusal: "" };
  const count = Number(text);
  if (!Number.isInteger(count) || count < 1 || count > kMostWorkers) {
    return { count: null, refusal: `workers: '${text}' is not allowed; allowed: a whole number ` +
                                   `from 1 to ${kMostWorkers}` };
  }
  return { count, refusal: "" };
}

/**
 * The workers a run takes: those asked for, or one per core, and never more than its jobs.
 * @param {number | null} wanted
 * @param {number | undefined} cores
 * @param {number} jobs
 */
export function workersFor(wanted, cores, jobs) {
  return Math.max(1, Math.min(wanted ?? cores ?? 1, jobs));
}

// The key of an address that runs its experiment as soon as the page opens.
export const kRunKey = "run";

/** @param {string} search Whether the address runs its experiment at once (`run`). */
export function runsAtOnce(search) {
  return new URLSearchParams(search).has(kRunKey);
}

/**
 * A seed from the clock, as the tools take one when none is given.
 * @param {number} [now]
 */
export function clockSeed(now = Date.now()) {
  return String(now);
}

/**
 * The address of an experiment: its settings as the tools' files name them, lists kept
 * readable ("1%25,5%25"), so that a link runs the same experiment.
 * @param {ExperimentPlan} plan
 * @param {import("./form.js").ModelDescription} model
 * @param {string} seedField
 */
export function addressOf(plan, model, seedField) {
  const parts = [[kModelKey, plan.model]];
  for (const [field, text] of Object.entries(plan.texts)) parts.push([field, text]);
  parts.push([model.jobs.field, String(plan.jobs)], [seedField, String(plan.seed)]);
  if (plan.compare) parts.push([kCompareKey, "1"]);
  if (plan.precision !== null) {
    parts.push([model.precision.field, plan.precision],
               [model.statistic.field, String(plan.statistic)]);
  }
  return "?" + parts.map(([key, value]) =>
    `${key}=${encodeURIComponent(value).replace(/%2C/gi, ",")}`).join("&");
}
