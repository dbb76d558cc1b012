// The self-test's batches and timings over a stand-in for the models module that records
// what it is asked: job j of combination c runs on the job seed of (seed, c, j), a job's
// settings handed over as their record by field, and a refused seed is an error.
import assert from "node:assert/strict";
import { test } from "node:test";

import { makeSelftest, timeJobs } from "../../../web/site/selftest/selftest_jobs.js";

function standIn() {
  const calls = [];
  return {
    calls,
    ccall(name, _returns, _types, values) {
      calls.push([name, ...values]);
      switch (name) {
        case "ct_standard_settings":
          return JSON.stringify({ clarvel: { shape: "pyramid" }, tamsel2: { rate: "5%" } });
        case "ct_job_seed":
          return values[0] === "bad" ? JSON.stringify({ error: "seed: 'bad' is not allowed" })
            : JSON.stringify({ job_seed: `${values[0]}/${values[1]}/${values[2]}` });
        default:
          return JSON.stringify({ ran: name, values });
      }
    },
  };
}

test("a batch runs every job of every combination on its own job seed", () => {
  const models = standIn();
  const selftest = makeSelftest(models);
  const settings = [{ shape: "pyramid", bias: 1, turnover: 0.15, max_periods: 10 },
                    { shape: "rectangle", bias: "5%", turnover: 0.4, max_periods: 10 }];
  const batch = selftest.batch("clarvel", "18446744073709551557", settings, 2);
  assert.equal(batch.length, 2);
  assert.equal(batch[1].length, 2);
  const jobs = models.calls.filter(([name]) => name === "ct_job");
  const [first, second] = settings.map((s) => JSON.stringify(s));
  assert.deepEqual(jobs.map((call) => call.slice(1)), [
    ["clarvel", first, "18446744073709551557/0/0"],
    ["clarvel", first, "18446744073709551557/0/1"],
    ["clarvel", second, "18446744073709551557/1/0"],
    ["clarvel", second, "18446744073709551557/1/1"],
  ]);
});

test("a seed the module refuses is an error with its line", () => {
  const selftest = makeSelftest(standIn());
  assert.throws(() => selftest.batch("tamsel2", "bad", [{ rate: "5%", dist: "bell", runs: 3 }], 1),
                /seed: 'bad' is not allowed/);
});

test("timing runs the first jobs, then the rounds, and gives the median round", async () => {
  let runs = 0;
  const timing = await timeJobs(() => { ++runs; }, 3, 5);
  assert.equal(runs, 5 + 3 * 5);
  assert.equal(timing.jobsRun, runs);
  assert.equal(timing.rounds.length, 5);
  const sorted = [...timing.rounds].sort((a, b) => a - b);
  assert.equal(timing.msPerJob, sorted[2]);
  assert.equal(timing.fastestMsPerJob, sorted[0]);
});
