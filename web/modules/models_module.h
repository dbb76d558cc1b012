// The models module's entry points, called from a page or an experiment's worker through
// emscripten's ccall: whole seeded jobs of either model, the seed the command-line tools give
// job j of combination c of a batch seed, the settings' standard values, and chunks of an
// experiment's jobs. A model is named as the experiment page names it ("clarvel",
// "tamsel2"); its settings are one JSON object of texts by field, read through the model's
// schema as the tools read a single value of each option; seeds are decimal strings. Each
// reply is JSON text that stays valid until the next call, or {"error":"..."} with the one
// line that refuses the first input not allowed.
#pragma once

extern "C" {

// One job: its raw values as the tools' partial results record them.
const char* ct_job(const char* model, const char* settings, const char* seed);

// combination and job count from 0.
const char* ct_job_seed(const char* batchSeed, int combination, int job);

// {"clarvel": {"shape": "pyramid", ...}, "tamsel2": {"rate": "10%", ...}}: each setting's
// standard value as text, by its field.
const char* ct_standard_settings();

// The jobs firstJob .. firstJob + count - 1 of combination `combination` of an experiment of
// batch seed batchSeed, each with its twin where compare is 1 and the model runs twins:
// [{"job": j, ...}, ...] in job order, each record as a shard's partial result holds it. The
// combination's settings are the plan's record of them, as the tools' files hold them.
const char* ct_experiment_chunk(const char* model, const char* settings, const char* batchSeed,
                                int combination, int firstJob, int count, int compare);
}
