// What the self-test page offers on the models module: whole seeded jobs of both models, the
// batch tools' job seeds, and whole jobs timed as the native benchmarks time theirs; to a
// person through the page's buttons and to the browser test and the benchmark script
// through window.selftest.

// The faces site.css declares; each must load from this site's own fonts/ folder.
const kFaces = ["Liberation Sans", "Liberation Serif", "IPAGothic", "IPAPGothic"];

// The jobs the native benchmarks time (bench/) are of the standard settings, seed 2024.
export const kBenchSeed = "2024";

// Jobs run before the timed rounds, while the engine still compiles the module.
const kFirstJobs = 5;

function nextTask() {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

/**
 * @typedef {object} Timing
 * @property {number} msPerJob  the median round's
 * @property {number} fastestMsPerJob
 * @property {number[]} rounds  milliseconds per job of each round
 * @property {number} jobs  per round
 * @property {number} jobsRun  the first few included
 */

/**
 * Milliseconds per job: a few jobs first so the engine has compiled the module fully, then
 * `rounds` rounds of `jobs` jobs. The median round is the usual figure; the fastest is the
 * better one on a machine whose cores other work shares.
 * @param {() => unknown} runOne
 * @param {number} jobs
 * @param {number} rounds
 * @returns {Promise<Timing>}
 */
export async function timeJobs(runOne, jobs, rounds) {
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

/** @typedef {Record<string, string | number>} JobSettings  a record's settings, by field */

/**
 * @param {ModelsModule} models
 */
export function makeSelftest(models) {
  // Settings are records as the tools' partial results hold them, by field; the module reads
  // each value through the model's schema, as the tools read an option.
  /** @param {string} model @param {JobSettings} settings @param {string} seed */
  const jobText = (model, settings, seed) =>
    models.ccall("ct_job", "string", ["string", "string", "string"],
                 [model, JSON.stringify(settings), String(seed)]);
  // Each setting's standard value, as the tools take it when none is given.
  /** @type {Record<string, JobSettings>} */
  const standard = JSON.parse(models.ccall("ct_standard_settings", "string", [], []));
  /** @param {string} batchSeed @param {number} combination @param {number} job */
  const jobSeed = (batchSeed, combination, job) => {
    const reply = JSON.parse(models.ccall("ct_job_seed", "string",
                                          ["string", "number", "number"],
                                          [String(batchSeed), combination, job]));
    if (reply.error) throw new Error(reply.error);
    return /** @type {string} */ (reply.job_seed);
  };

  /**
   * Whole jobs of one model ("clarvel" or "tamsel2") timed as the native benchmarks time
   * theirs; jobsRun counts the first few as well.
   * @param {string} name
   */
  const timeModel = (name, jobs = 50, rounds = 20) =>
    timeJobs(() => jobText(name, standard[name], kBenchSeed), jobs, rounds);

  return {
    jobText,
    jobSeed,
    standard,

    // The raw values of every job of a batch of a model ("clarvel", "tamsel2") as the
    // command-line tools run it: job j of combination c draws from the seed jobSeed(seed, c,
    // j). Replies are the module's text.
    /**
     * @param {string} model @param {string} seed @param {JobSettings[]} combinations
     * @param {number} jobs
     */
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

    timeModel,

    async bench(jobs = 50, rounds = 20) {
      return {
        clarvel: await timeModel("clarvel", jobs, rounds),
        tamsel2: await timeModel("tamsel2", jobs, rounds),
      };
    },
  };
}

/** @typedef {ReturnType<typeof makeSelftest>} Selftest */
