// The browser module's entry points, called from a page through emscripten's ccall: whole
// seeded jobs of both models, and the seed the command-line tools give job j of combination
// c of a batch seed, so a page can repeat any job of a batch. Seeds travel as decimal
// strings. Each reply is JSON text that stays valid until the next call: the job's raw
// values, {"job_seed":"..."}, or {"error":"..."} naming the input that is not allowed.
#pragma once

extern "C" {

// shape: "pyramid" or "rectangle"; bias: the men's bonus in points, >= 0; leaveChance: the
// chance of leaving per period, 0 < p < 1.
const char* ct_clarvel_job(const char* shape, double bias, double leaveChance, const char* seed);

// outgroupRate: 0.05, 0.1, 0.2 or 0.4; distribution: "bell", "skew" or "bimodal"; runs >= 1.
const char* ct_tamsel2_job(double outgroupRate, const char* distribution, int runs,
                           const char* seed);

// combination and job count from 0.
const char* ct_job_seed(const char* batchSeed, int combination, int job);
}
