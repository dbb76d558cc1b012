/*
 * Runs a chunk of one combination's jobs per call and answers with JSON text. Both entry points
 * read their settings and seed through one ModuleInputs, add the range check, and reach RunChunk
 * only if no refusal is kept; otherwise Refused writes the error line. The scratch state and the
 * reply live in one static ChunkState, so the pointer returned by either entry point is
 * overwritten by the next call of either, and calls must not overlap.
 */
#include "web/experiment_jobs.h"

#include <cstdint>
#include <optional>
#include <string>

#include "common/job_seed.h"
#include "common/job_set_settings.h"
#include "common/no_observer.h"
#include "organisation/batch/clarvel_job_set.h"
#include "perception/batch/tamsel_job_set.h"
#include "web/entry_text.h"
#include "web/job_settings_inputs.h"
#include "web/module_inputs.h"

namespace {

using ct::organisation::ClarvelJobSet;
using ct::perception::batch::TamselJobSet;

// What every chunk uses, made once: the scratch state of one job of each model, which a job
// overwrites without allocating, and the reply. The reply grows between jobs, never while
// one runs.
struct ChunkState {
  ct::organisation::Organisation organisation;
  ct::perception::batch::BatchJobState tamsel2;
  std::string reply;
};

ChunkState& State() {
  static ChunkState state;
  return state;
}

// The jobs of the chunk, or the line refusing its range.
std::optional<std::string> RefuseRange(int combination, int firstJob, int count) {
  if (combination < 0) return "combination: counted from 0";
  if (firstJob < 0) return "job: counted from 0";
  // Subtracting firstJob, already known not to be negative, avoids the sum firstJob + count, which
  // could overflow an int. With a limit of 100, firstJob 98 leaves 2, so jobs 98 and 99 may run
  // and a count of 3 is refused.
  if (count < 1 || count > ct::kJobsSetting.high - firstJob)
    return "count: '" + std::to_string(count) +
           "' is not allowed; allowed: " + ct::kJobsSetting.Allowed() +
           ", the last job within the batch";
  return std::nullopt;
}

// Runs the chunk's jobs one after another, each record appended once its job has ended.
template <class JobSet, class Settings>
const char* RunChunk(typename JobSet::Scratch& scratch, const Settings& settings,
                     std::uint64_t batchSeed, int combination, int firstJob, int count) {
  std::string& reply = State().reply;
  reply = "[";
  for (int job = firstJob; job < firstJob + count; ++job) {
    // The seed comes from the job's own number, not its place in the chunk, so jobs 0 to 9 draw
    // the same seeds whether sent as one chunk or as 0 to 4 and 5 to 9.
    const std::uint64_t seed = ct::JobSeed(batchSeed, static_cast<std::uint64_t>(combination),
                                           static_cast<std::uint64_t>(job));
    const typename JobSet::JobResult result =
        JobSet::RunJob(scratch, settings, seed, ct::NoObserver{});
    if (job > firstJob) reply += ',';
    reply += ct::web::ReplyText(JobSet::JobToJson(job, result));
  }
  reply += ']';
  return reply.c_str();
}

// The text is stored in the static reply because a pointer into a local string would dangle once
// the entry point returns.
const char* Refused(const std::string& line) {
  State().reply = ct::web::ErrorText(line);
  return State().reply.c_str();
}

}  // namespace

extern "C" {

const char* ct_clarvel_jobs(const char* shape, const char* bias, const char* turnover,
                            const char* maxPeriods, const char* batchSeed, int combination,
                            int firstJob, int count) {
  ct::web::ModuleInputs inputs;
  const auto settings = ct::web::ReadClarvelSettings(inputs, shape, bias, turnover, maxPeriods);
  const std::uint64_t seed = inputs.Read(ct::kSeedSetting, batchSeed);
  // The first refusal wins, so a bad setting or seed is reported ahead of a bad range.
  if (auto refusal = RefuseRange(combination, firstJob, count)) inputs.Refuse(*refusal);
  if (inputs.refusal()) return Refused(*inputs.refusal());
  return RunChunk<ClarvelJobSet>(State().organisation, settings, seed, combination, firstJob,
                                 count);
}

const char* ct_tamsel2_jobs(const char* rate, const char* dist, const char* runs,
                            const char* batchSeed, int combination, int firstJob, int count) {
  ct::web::ModuleInputs inputs;
  const auto settings = ct::web::ReadTamselSettings(inputs, rate, dist, runs);
  const std::uint64_t seed = inputs.Read(ct::kSeedSetting, batchSeed);
  if (auto refusal = RefuseRange(combination, firstJob, count)) inputs.Refuse(*refusal);
  if (inputs.refusal()) return Refused(*inputs.refusal());
  return RunChunk<TamselJobSet>(State().tamsel2, settings, seed, combination, firstJob, count);
}

}  // extern "C"
