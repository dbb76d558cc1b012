// The self-test page: loads the models module and offers whole seeded jobs of both models,
// the batch tools' job seeds and timings of whole jobs (selftest/selftest_jobs.js), to a
// person through the buttons and to the browser test and the benchmark script through
// window.selftest, once window.selftestReady resolves (it rejects if the module cannot load).

import { kBenchSeed, makeSelftest } from "./selftest/selftest_jobs.js";

/** @param {string} id */
function element(id) {
  return /** @type {HTMLElement} */ (document.getElementById(id));
}

/** @param {string} text */
function show(text) {
  element("output").textContent = text;
}

window.selftest = null;
window.selftestReady = createModels().then((models) => {
  const selftest = makeSelftest(models);
  window.selftest = selftest;
  element("status").textContent = "The models are loaded.";
  const seedInput = /** @type {HTMLInputElement} */ (element("seed"));
  const runButton = /** @type {HTMLButtonElement} */ (element("run"));
  const timeButton = /** @type {HTMLButtonElement} */ (element("time"));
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
    /** @param {string} model */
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
  element("status").textContent = "The models did not load: " + error;
  throw error;
});
