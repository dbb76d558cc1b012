// The self-test page: loads the models module and offers whole seeded jobs of both models,
// the batch tools' job seeds and timings of whole jobs, to a person through the buttons and
// to the browser test and the benchmark script through window.selftest.
"use strict";

// The faces site.css declares; each must load from this site's own fonts/ folder.
const kFaces = ["Liberation Sans", "Liberation Serif", "IPAGothic", "IPAPGothic"];

// The jobs the native benchmarks time (bench/): a pyramid at "5%" with the standard chance
// of leaving, and Tamsel2 at 10% with the bell distribution and 1000 runs, both seed 2024.
const kBenchClarvel = { shape: "pyramid", bias: 4.58, leaveChance: 0.15, seed: "2024" };
const kBenchTamsel2 = { outgroupRate: 0.1, distribution: "bell", runs: 1000, seed: "2024" };

// Jobs run before the timed rounds, while the engine still compiles the module.
const kFirstJobs = 5;

function nextTask() {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

function makeSelftest(models) {
  const clarvelJobText = (shape, bias, leaveChance, seed) =>
    models.ccall("ct_clarvel_job", "string", ["string", "number", "number", "string"],
                 [shape, bias, leaveChance, String(seed)]);
  const tamsel2JobText = (outgroupRate, distribution, runs, seed) =>
    models.ccall("ct_tamsel2_job", "string", ["number", "string", "number", "string"],
                 [outgroupRate, distribution, runs, String(seed)]);
  const jobSeed = (batchSeed, combination, job) => {
    const reply = JSON.parse(models.ccall("ct_job_seed", "string",
                                          ["string", "number", "number"],
                                          [String(batchSeed), combination, job]));
    if (reply.error) throw new Error(reply.error);
    return reply.job_seed;
  };

  // Milliseconds per job: a few jobs first so the engine has compiled the module fully,
  // then `rounds` rounds of `jobs` jobs. The median round is the usual figure; the fastest
  // is the better one on a machine whose cores other work shares.
  async function timeJobs(runOne, jobs, rounds) {
    for (let i = 0; i < kFirstJobs; ++i) runOne();
    const perJob = [];
    for (let round = 0; round < rounds; ++round) {
      await nextTask();
      const start = performance.now();
      for (let i = 0; i < jobs; ++i) runOne();
      perJob.push((performance.now() - start) / jobs);
    }
    const sorted = [...perJob].sort((a, b) => a - b);
    return { msPerJob: sorted[Math.floor(sorted.length / 2)], fastestMsPerJob: sorted[0],
             rounds: perJob, jobs, jobsRun: kFirstJobs + jobs * rounds };
  }

  return {
    clarvelJobText,
    tamsel2JobText,
    jobSeed,

    // The raw values of every job of a batch as the command-line tools run it: job j of
    // combination c draws from the seed jobSeed(seed, c, j). Replies are the module's text.
    clarvelBatch(seed, combinations, jobs) {
      return combinations.map((s, c) => Array.from({ length: jobs }, (_, j) =>
        clarvelJobText(s.shape, s.bias, s.leaveChance, jobSeed(seed, c, j))));
    },
    tamsel2Batch(seed, combinations, jobs) {
      return combinations.map((s, c) => Array.from({ length: jobs }, (_, j) =>
        tamsel2JobText(s.outgroupRate, s.distribution, s.runs, jobSeed(seed, c, j))));
    },

    // Each face of site.css, loaded: its family and whether every face of it loaded.
    async loadFaces() {
      const results = [];
      for (const family of kFaces) {
        const loaded = await document.fonts.load(`16px "${family}"`);
        results.push({ family, loaded: loaded.length > 0 &&
                                       loaded.every((face) => face.status === "loaded") });
      }
      return results;
    },

    // Whole jobs of one model ("clarvel" or "tamsel2") timed as the native benchmarks time
    // theirs; jobsRun counts the first few as well.
    async timeModel(name, jobs = 50, rounds = 20) {
      const c = kBenchClarvel;
      const t = kBenchTamsel2;
      const runOne = name === "clarvel"
        ? () => clarvelJobText(c.shape, c.bias, c.leaveChance, c.seed)
        : () => tamsel2JobText(t.outgroupRate, t.distribution, t.runs, t.seed);
      return await timeJobs(runOne, jobs, rounds);
    },

    async bench(jobs = 50, rounds = 20) {
      return {
        clarvel: await this.timeModel("clarvel", jobs, rounds),
        tamsel2: await this.timeModel("tamsel2", jobs, rounds),
      };
    },
  };
}

function show(text) {
  document.getElementById("output").textContent = text;
}

window.selftest = null;
// Resolves once the module is ready (window.selftest is then set), rejects if it cannot load.
window.selftestReady = createModels().then((models) => {
  window.selftest = makeSelftest(models);
  document.getElementById("status").textContent = "The models are loaded.";
  const seedInput = document.getElementById("seed");
  const runButton = document.getElementById("run");
  const timeButton = document.getElementById("time");
  runButton.disabled = false;
  timeButton.disabled = false;
  runButton.addEventListener("click", () => {
    const seed = seedInput.value.trim();
    show("clarvel-cli --jobs 1 --seed " + seed + " --shard 1/1, job 0:\n" +
         selftest.clarvelBatch(seed, [kBenchClarvel], 1)[0][0] + "\n\n" +
         "tamsel-cli --jobs 1 --seed " + seed + " --shard 1/1, job 0:\n" +
         selftest.tamsel2Batch(seed, [{ outgroupRate: 0.1, distribution: "bell", runs: 1000 }],
                               1)[0][0]);
  });
  timeButton.addEventListener("click", async () => {
    timeButton.disabled = true;
    show("Timing…");
    const figures = await selftest.bench();
    show(`Clarvel job (pyramid, 5%, seed 2024): ${figures.clarvel.msPerJob.toFixed(3)} ms\n` +
         `Tamsel2 job (10%, bell, 1000 runs, seed 2024): ${figures.tamsel2.msPerJob.toFixed(3)} ms`);
    timeButton.disabled = false;
  });
  return true;
}, (error) => {
  document.getElementById("status").textContent = "The models did not load: " + error;
  throw error;
});
