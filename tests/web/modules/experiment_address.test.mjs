// What the experiment page reads of its address (the workers, whether it runs at once) and
// the address it writes of an experiment, so that a link runs the same one.
import assert from "node:assert/strict";
import { test } from "node:test";

import { addressOf, clockSeed, kMostWorkers, runsAtOnce, workersFor, workersOfAddress }
  from "../../../web/site/experiment/address.js";

const refusal = (text) =>
  `workers: '${text}' is not allowed; allowed: a whole number from 1 to ${kMostWorkers}`;
const cases = [
  { name: "none named", search: "?model=clarvel", workers: { count: null, refusal: "" } },
  { name: "a count", search: "?workers=3", workers: { count: 3, refusal: "" } },
  { name: "the most", search: `?workers=${kMostWorkers}`,
    workers: { count: kMostWorkers, refusal: "" } },
  { name: "one too many", search: `?workers=${kMostWorkers + 1}`,
    workers: { count: null, refusal: refusal(String(kMostWorkers + 1)) } },
  { name: "none at all", search: "?workers=0", workers: { count: null, refusal: refusal("0") } },
  { name: "a fraction", search: "?workers=1.5", workers: { count: null, refusal: refusal("1.5") } },
  { name: "no number", search: "?workers=many",
    workers: { count: null, refusal: refusal("many") } },
  { name: "empty", search: "?workers=", workers: { count: null, refusal: refusal("") } },
];
for (const { name, search, workers } of cases) {
  test(`workers: ${name}`, () => assert.deepEqual(workersOfAddress(search), workers));
}

test("a run takes the workers asked for, else one per core, never more than its jobs", () => {
  assert.equal(workersFor(3, 16, 100), 3);
  assert.equal(workersFor(null, 16, 100), 16);
  assert.equal(workersFor(null, undefined, 100), 1);
  assert.equal(workersFor(8, 16, 5), 5);
  assert.equal(workersFor(null, 16, 0), 1);
});

test("run in the address runs the experiment at once", () => {
  assert.equal(runsAtOnce("?model=clarvel&run"), true);
  assert.equal(runsAtOnce("?model=clarvel&running=1"), false);
});

test("a seed from the clock is the clock's milliseconds", () => {
  assert.equal(clockSeed(1765843200123), "1765843200123");
});

const model = { jobs: { field: "jobs" }, precision: { field: "precision" },
                statistic: { field: "statistic" } };
const plan = { model: "clarvel", texts: { shape: "pyramid,rectangle", bias: "1%,5%" }, jobs: 40,
               seed: "18446744073709551557", compare: false, precision: null, statistic: null };
test("an experiment's address keeps its lists readable", () => {
  assert.equal(addressOf(plan, model, "seed"),
               "?model=clarvel&shape=pyramid,rectangle&bias=1%25,5%25&jobs=40" +
               "&seed=18446744073709551557");
});

test("an address names the comparison and the precision where the plan has them", () => {
  assert.equal(addressOf({ ...plan, texts: {}, compare: true, precision: "0.03",
                           statistic: "women_share:8" }, model, "seed"),
               "?model=clarvel&jobs=40&seed=18446744073709551557&compare=1&precision=0.03" +
               "&statistic=women_share%3A8");
});
