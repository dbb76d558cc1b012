// A worker of the experiment page: the models module, running the chunks of jobs the page
// hands it. A chunk is consecutive jobs of one combination; the reply is the module's text,
// the records a shard's partial result holds for those jobs, passed on as it is so that no
// number is ever written again in JavaScript. A refusal comes back as its one line.
"use strict";

// A worker is started before a run, when nobody listens for its errors yet: a module that does
// not load is said in the reply to each chunk instead, and the run ends with that line.
let modelsReady;
try {
  importScripts("models.js");
  modelsReady = createModels().then((models) => {
    warmUp(models);
    return models;
  });
} catch (error) {
  modelsReady = Promise.reject(error);
}
modelsReady.catch(() => {});

const runChunk = (models, chunk) =>
  models.ccall(
    "ct_experiment_chunk", "string",
    ["string", "string", "string", "number", "number", "number", "number"],
    [chunk.model, JSON.stringify(chunk.settings), chunk.seed, chunk.combination, chunk.firstJob,
     chunk.count, chunk.compare ? 1 : 0]);

// A job of each model at its standard settings, its record dropped, as soon as the module is
// in: the engine compiles a function's code when it is first called, so the worker's first
// chunk would otherwise wait for that, and a worker is started well before its first chunk.
// The job is run twice, the second time timed, and the times go to the page ({warmedUp:
// {model: ms}}), for the size of a run's first chunks.
const warmUp = (models) => {
  const standard = JSON.parse(models.ccall("ct_standard_settings", "string", [], []));
  const jobMs = {};
  const runJob = (model, texts) =>
    models.ccall("ct_job", "string", ["string", "string", "string"],
                 [model, JSON.stringify(texts), "1"]);
  for (const [model, texts] of Object.entries(standard)) {
    runJob(model, texts);
    const start = performance.now();
    runJob(model, texts);
    jobMs[model] = performance.now() - start;
  }
  postMessage({ warmedUp: jobMs });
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
  const start = performance.now();
  const records = runChunk(models, chunk);
  // A refusal is an object, the records a list.
  const error = records.startsWith("{") ? JSON.parse(records).error : null;
  postMessage({ id: chunk.id, records, error, ms: performance.now() - start });
};
