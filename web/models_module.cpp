/*
 * Runs one seeded job, derives a job's seed or lists standard settings, and hands the answer back
 * as a C string. The job and seed calls read their text inputs through ModuleInputs and stop at a
 * refusal before any work is done. All replies end in the one string held by State, so a caller
 * must copy a reply before making the next call. The two job calls also reuse the model state kept
 * there.
 */
#include "web/models_module.h"

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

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
using nlohmann::json;

// Everything a call touches, made once: the scratch state of one job of each model, which
// a job overwrites without allocating, and the reply.
struct ModuleState {
  ct::organisation::Organisation organisation;
  ct::perception::batch::BatchJobState tamsel2;
  std::string reply;
};

ModuleState& State() {
  // Built on the first call and kept from then on, so the pointers handed out do not refer to a
  // local of the entry point.
  static ModuleState state;
  return state;
}

const char* Reply(std::string text) {
  // Replacing the string ends the life of the previous reply's pointer.
  State().reply = std::move(text);
  return State().reply.c_str();
}

const char* Reply(const json& reply) {
  return Reply(ct::web::ReplyText(reply));
}

}  // namespace

extern "C" {

const char* ct_clarvel_job(const char* shape, const char* bias, const char* turnover,
                           const char* maxPeriods, const char* seed) {
  using namespace ct::organisation;
  ct::web::ModuleInputs inputs;
  // Settings are read before the seed, and the first refusal is kept, so a bad shape is reported
  // even when the seed is bad too.
  const auto settings = ct::web::ReadClarvelSettings(inputs, shape, bias, turnover, maxPeriods);
  const std::uint64_t jobSeed = inputs.Read(ct::kSeedSetting, seed);
  // This test must come before the job: a refused input has been replaced by its standard value,
  // and the job would otherwise run with settings nobody asked for.
  if (inputs.refusal()) return Reply(ct::web::ErrorText(*inputs.refusal()));

  const ClarvelJobSet::JobResult result =
      ClarvelJobSet::RunJob(State().organisation, settings, jobSeed, ct::NoObserver{});
  return Reply(ClarvelJobSet::ResultToJson(result));
}

const char* ct_tamsel2_job(const char* rate, const char* dist, const char* runs, const char* seed) {
  using namespace ct::perception;
  ct::web::ModuleInputs inputs;
  const auto settings = ct::web::ReadTamselSettings(inputs, rate, dist, runs);
  const std::uint64_t jobSeed = inputs.Read(ct::kSeedSetting, seed);
  if (inputs.refusal()) return Reply(ct::web::ErrorText(*inputs.refusal()));

  const TamselJobSet::JobResult result =
      TamselJobSet::RunJob(State().tamsel2, settings, jobSeed, ct::NoObserver{});
  return Reply(TamselJobSet::ResultToJson(result));
}

const char* ct_job_seed(const char* batchSeed, int combination, int job) {
  ct::web::ModuleInputs inputs;
  const std::uint64_t seed = inputs.Read(ct::kSeedSetting, batchSeed);
  if (inputs.refusal()) return Reply(ct::web::ErrorText(*inputs.refusal()));
  // Negative counts are turned away before the casts below, where -1 would become
  // 18446744073709551615.
  if (combination < 0) return Reply(ct::web::ErrorText("combination: counted from 0"));
  if (job < 0) return Reply(ct::web::ErrorText("job: counted from 0"));

  const std::uint64_t jobSeed =
      ct::JobSeed(seed, static_cast<std::uint64_t>(combination), static_cast<std::uint64_t>(job));
  return Reply(json{{"job_seed", std::to_string(jobSeed)}});
}

const char* ct_standard_settings() {
  using namespace ct::organisation;
  using namespace ct::perception;
  // Generic because the settings differ in type; it needs just a field name and StandardText from
  // each.
  const auto add = [](json& settings, const auto& setting) {
    settings[std::string(setting.field)] = setting.StandardText();
  };
  json clarvel = json::object();
  add(clarvel, kShapeSetting);
  add(clarvel, kBiasSetting);
  add(clarvel, kLeaveChanceSetting);
  add(clarvel, kMaxPeriodsSetting);
  json tamsel2 = json::object();
  add(tamsel2, kOutgroupRateSetting);
  add(tamsel2, kDistributionSetting);
  add(tamsel2, kRunsSetting);
  return Reply(json{{"clarvel", std::move(clarvel)}, {"tamsel2", std::move(tamsel2)}});
}

}  // extern "C"
