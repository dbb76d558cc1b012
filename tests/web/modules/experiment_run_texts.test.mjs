// What the experiment page says of a run and of a report from elsewhere.
import assert from "node:assert/strict";
import { test } from "node:test";

import { doneLine, downloadText, fileStem, progressLine, reportSource, runningLine,
         stoppedLine } from "../../../web/site/experiment/run_texts.js";

const plan = { model: "clarvel", seed: "7", precision: null, statistic: null };

test("a run says how many jobs on how many workers, and a precision run what it aims at", () => {
  assert.equal(runningLine(plan, 40, 3), "Running 40 jobs on 3 workers…");
  assert.equal(runningLine({ ...plan, precision: "0.03", statistic: "women_share:8" }, 400, 2),
               "Running up to 400 jobs on 2 workers, until each combination's women_share:8 " +
               "is within ± 0.03…");
});

const progress = [
  { name: "no time left said in the first two seconds", args: [10, 40, 2], line: "10 of 40 jobs" },
  { name: "the time left at the pace so far", args: [10, 40, 4],
    line: "10 of 40 jobs, about 12 s left" },
  { name: "a part of a second rounds up", args: [30, 40, 2.5],
    line: "30 of 40 jobs, about 1 s left" },
  { name: "none left at the end", args: [40, 40, 9], line: "40 of 40 jobs, about 0 s left" },
];
for (const { name, args, line } of progress) {
  test(`progress: ${name}`, () => assert.equal(progressLine(...args), line));
}

test("the end of a run, whole or stopped", () => {
  assert.equal(doneLine(40, 3.04, 2), "done: 40 jobs in 3.0 s on 2 workers.");
  assert.equal(stoppedLine(12, 40, 2), "stopped: a partial result of 12 of 40 jobs, the jobs " +
               "that finished on 2 workers; its files and plots say so.");
});

test("a stopped run's files and links say so", () => {
  assert.equal(fileStem(plan, false, 40, 40), "clarvel-seed7");
  assert.equal(fileStem(plan, true, 12, 40), "clarvel-seed7-stopped-12-of-40-jobs");
  assert.equal(downloadText("csv", false, 40, 40), "CSV");
  assert.equal(downloadText("json", true, 12, 40), "JSON (stopped: 12 of 40 jobs)");
});

test("a report from elsewhere names its program, combinations and seeds", () => {
  const read = { program: "clarvel-cli", stopped: false,
                 entries: [{ seed: "5" }, { seed: "5" }, { seed: "9" }] };
  assert.equal(reportSource("runs.json", read),
               "From runs.json, written by clarvel-cli: 3 combinations, seed 5, 9");
  assert.equal(reportSource("runs.json", { ...read, stopped: true }),
               "From runs.json, written by clarvel-cli: 3 combinations, seed 5, 9 (a stopped " +
               "run: each result is of the jobs that had finished)");
});
