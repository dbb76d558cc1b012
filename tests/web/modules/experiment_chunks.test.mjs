// The size of the experiment page's chunks of jobs: about kChunkMs of work once a job's time
// is known, never more than kMostJobsPerChunk, and towards the end a share of the jobs not yet
// handed out, so that every worker ends with the others.
import assert from "node:assert/strict";
import { test } from "node:test";

import { ExperimentRunner } from "../../../web/site/experiment_runner.js";

// (name, a job's milliseconds, workers, the run's jobs left, everyone's jobs left, size)
const cases = [
  ["a job's time not known yet", null, 2, 500, 2000, 1],
  ["50 ms of 1 ms jobs", 1, 2, 500, 2000, 50],
  ["fast jobs, at most kMostJobsPerChunk", 0.1, 2, 500, 2000, 64],
  ["the run's last jobs", 1, 2, 3, 1000, 3],
  ["40 jobs left for 2 workers holding 2 chunks each", 1, 2, 40, 40, 10],
  ["41 left, rounded up", 1, 2, 41, 41, 11],
  ["the last job", 1, 4, 1, 1, 1],
  ["slow jobs, one at a time", 200, 2, 500, 2000, 1],
];

test("chunks take about kChunkMs, and shrink to a share of what is left at the end", () => {
  assert.equal(ExperimentRunner.kChunkMs, 50);
  assert.equal(ExperimentRunner.kMostJobsPerChunk, 64);
  assert.equal(ExperimentRunner.kChunksAhead, 2);
  for (const [name, msPerJob, workers, remaining, everyones, size] of cases) {
    const runner = { msPerJob, workers: new Array(workers) };
    assert.equal(ExperimentRunner.prototype.chunkSize.call(runner, remaining, everyones), size,
                 name);
  }
});
