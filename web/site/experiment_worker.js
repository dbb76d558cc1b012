// A worker of the experiment page: the models module, running the chunks of jobs the page
// hands it. A chunk is consecutive jobs of one combination; the reply is the module's text,
// the records a shard's partial result holds for those jobs, passed on as it is so that no
// number is ever written again in JavaScript.
"use strict";

// A worker is started before a run, when nobody listens for its errors yet: a module that does
// not load is said in the reply to each chunk instead, and the run ends with that line.
let modelsReady;
try {
  importScripts("models.js");
  modelsReady = createModels();
} catch (error) {
  modelsReady = Promise.reject(error);
}
modelsReady.catch(() => {});

// The module's entry point and its inputs in order, by model.
const kEntries = {
  clarvel: { name: "ct_clarvel_jobs", inputs: ["shape", "bias", "turnover", "max_periods"] },
  tamsel2: { name: "ct_tamsel2_jobs", inputs: ["rate", "dist", "runs"] },
};

onmessage = async (event) => {
  const chunk = event.data;
  let models;
  try {
    models = await modelsReady;
  } catch (error) {
    postMessage({ id: chunk.id, failed: `the models module did not load: ${error}` });
    return;
  }
  const entry = kEntries[chunk.model];
  const texts = entry.inputs.map((field) => String(chunk.inputs[field]));
  const start = performance.now();
  const records = models.ccall(
    entry.name, "string",
    [...texts.map(() => "string"), "string", "number", "number", "number"],
    [...texts, chunk.seed, chunk.seedCombination, chunk.firstJob, chunk.count]);
  postMessage({ id: chunk.id, records, ms: performance.now() - start });
};
