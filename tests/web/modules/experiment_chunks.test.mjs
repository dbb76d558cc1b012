// The size of the experiment page's chunks of jobs: about kChunkMs of work once a job's time
// is known, at most kFirstChunkJobs while it is only a standard job's, never more than
// kMostJobsPerChunk, and towards the end a share of the jobs not yet handed out, so that every
// worker ends with the others.
import assert from "node:assert/strict";
import { test } from "node:test";

import { ExperimentRunner } from "../../../web/site/experiment/runner.js";

// (name, a job's milliseconds, measured in the run, workers, the run's jobs left, everyone's
// jobs left, size)
const cases = [
  ["a job's time not known yet", null, false, 2, 500, 2000, 1],
  ["50 ms of 1 ms jobs", 1, true, 2, 500, 2000, 50],
  ["1 ms standard jobs, at most kFirstChunkJobs", 1, false, 2, 500, 2000, 16],
  ["10 ms standard jobs", 10, false, 2, 500, 2000, 5],
  ["fast jobs, at most kMostJobsPerChunk", 0.1, true, 2, 500, 2000, 64],
  ["the run's last jobs", 1, true, 2, 3, 1000, 3],
  ["40 jobs left for 2 workers holding 2 chunks each", 1, true, 2, 40, 40, 10],
  ["41 left, rounded up", 1, true, 2, 41, 41, 11],
  ["the last job", 1, true, 4, 1, 1, 1],
  ["slow jobs, one at a time", 200, true, 2, 500, 2000, 1],
];

test("chunks take about kChunkMs, and shrink to a share of what is left at the end", () => {
  assert.equal(ExperimentRunner.kChunkMs, 50);
  assert.equal(ExperimentRunner.kMostJobsPerChunk, 64);
  assert.equal(ExperimentRunner.kChunksAhead, 2);
  assert.equal(ExperimentRunner.kFirstChunkJobs, 16);
  for (const [name, msPerJob, measured, workers, remaining, everyones, size] of cases) {
    const runner = { msPerJob, measured, workers: new Array(workers) };
    assert.equal(ExperimentRunner.prototype.chunkSize.call(runner, remaining, everyones), size,
                 name);
  }
});
