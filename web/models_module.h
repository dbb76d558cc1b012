// The browser module's entry points, called from a page through emscripten's ccall: whole
// seeded jobs of both models with the tools' settings, the seed the command-line tools give
// job j of combination c of a batch seed, so a page can repeat any job of a batch, and the
// settings' standard values. Every input is text, read through its setting's table as the
// tools read a single value of their option; seeds are decimal strings. Each reply is JSON
// text that stays valid until the next call: the job's raw values as the tools' partial
// results record them, {"job_seed":"..."}, or {"error":"..."} with the one line that refuses
// the first input not allowed.
#pragma once

extern "C" {

// As clarvel-cli's --shape, --bias, --turnover, --max-periods and --seed.
const char* ct_clarvel_job(const char* shape, const char* bias, const char* turnover,
                           const char* maxPeriods, const char* seed);

// As tamsel-cli's --rate, --dist, --runs and --seed.
const char* ct_tamsel2_job(const char* rate, const char* dist, const char* runs, const char* seed);

// combination and job count from 0.
const char* ct_job_seed(const char* batchSeed, int combination, int job);

// {"clarvel": {"shape": "pyramid", ...}, "tamsel2": {"rate": "10%", ...}}: each setting's
// standard value as text, by the name the tools' files give it.
const char* ct_standard_settings();
}
