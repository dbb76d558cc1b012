// The models module's entry points for an experiment's workers: a chunk of consecutive jobs
// of one combination, job j drawing from the seed the tools give job j of combination c of
// the batch seed, each job replied as the record a shard's partial result holds for it.
// Settings are single values as text, read through their tables as the tools read them; the
// batch seed is a decimal string. The reply, valid until the next call, is a JSON list of
// the records in job order ([{"job": 0, ...}, ...]), or {"error": "..."} with the one line
// that refuses the first input not allowed.
#pragma once

extern "C" {

// As clarvel-cli's --shape, --bias, --turnover, --max-periods and --seed, for the jobs
// firstJob .. firstJob + count - 1 of combination `combination` (both counted from 0).
const char* ct_clarvel_jobs(const char* shape, const char* bias, const char* turnover,
                            const char* maxPeriods, const char* batchSeed, int combination,
                            int firstJob, int count);

// As tamsel-cli's --rate, --dist, --runs and --seed.
const char* ct_tamsel2_jobs(const char* rate, const char* dist, const char* runs,
                            const char* batchSeed, int combination, int firstJob, int count);
}
