// The self-test page: loads the models module and offers whole seeded jobs of both models,
// the batch tools' job seeds and timings of whole jobs, to a person through the buttons and
// to the browser test and the benchmark script through window.selftest.
"use strict";

// The faces site.css declares; each must load from this site's own fonts/ folder.
const kFaces = ["Liberation Sans", "Liberation Serif", "IPAGothic", "IPAPGothic"];

// The jobs the native benchmarks time (bench/) are of the standard settings, seed 2024.
const kBenchSeed = "2024";

// Jobs run before the timed rounds, while the engine still compiles the module.
const kFirstJobs = 5;

function nextTask() {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

function makeSelftest(models) {
  // Settings are records as the tools' partial results hold them, by field; the module reads
  // each value through the model's schema, as the tools read an option.
  const jobText = (model, settings, seed) =>
    models.ccall("ct_job", "string", ["string", "string", "string"],
                 [model, JSON.stringify(settings), String(seed)]);
  // Each setting's standard value, as the tools take it when none is given.
  const standard = JSON.parse(models.ccall("ct_standard_settings", "string", [], []));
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
    jobText,
    jobSeed,
    standard,

    // The raw values of every job of a batch of a model ("clarvel", "tamsel2") as the
    // command-line tools run it: job j of combination c draws from the seed jobSeed(seed, c, j).
    // Replies are the module's text.
    batch(model, seed, combinations, jobs) {
      return combinations.map((s, c) => Array.from({ length: jobs }, (_, j) =>
        jobText(model, s, jobSeed(seed, c, j))));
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
      const runOne = () => jobText(name, standard[name], kBenchSeed);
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
         selftest.batch("clarvel", seed, [selftest.standard.clarvel], 1)[0][0] + "\n\n" +
         "tamsel-cli --jobs 1 --seed " + seed + " --shard 1/1, job 0:\n" +
         selftest.batch("tamsel2", seed, [selftest.standard.tamsel2], 1)[0][0]);
  });
  timeButton.addEventListener("click", async () => {
    timeButton.disabled = true;
    show("Timing…");
    const figures = await selftest.bench();
    // The standard settings by field, as the module gives them.
    const settings = (model) => Object.entries(selftest.standard[model])
      .map(([field, value]) => `${field} ${value}`).join(", ");
    show(`Clarvel job (${settings("clarvel")}, seed ${kBenchSeed}): ` +
         `${figures.clarvel.msPerJob.toFixed(3)} ms\n` +
         `Tamsel2 job (${settings("tamsel2")}, seed ${kBenchSeed}): ` +
         `${figures.tamsel2.msPerJob.toFixed(3)} ms`);
    timeButton.disabled = false;
  });
  return true;
}, (error) => {
  document.getElementById("status").textContent = "The models did not load: " + error;
  throw error;
});
