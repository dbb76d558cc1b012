#include "web/modules/models_module.h"

#include <cstdint>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "common/experiment/compared_job.h"
#include "common/job_seed.h"
#include "common/job_set_settings.h"
#include "common/no_observer.h"
#include "common/report/record_reader.h"
#include "registry/models.h"
#include "web/modules/entry_text.h"
#include "web/modules/module_texts.h"

namespace {

using nlohmann::json;

using ct::registry::Models;

// The scratch state of one job of each model of the registry, which a job overwrites without
// allocating.
template <class List>
struct ScratchOfEach;
template <class... Each>
struct ScratchOfEach<ct::registry::ModelList<Each...>> {
  using Type = std::tuple<typename Each::Scratch...>;
};

// Everything a call touches, made once: the scratch states, and the reply, which grows
// between jobs, never while one runs.
struct ModuleState {
  ScratchOfEach<Models>::Type scratch;
  std::string reply;
};

ModuleState& State() {
  static ModuleState state;
  return state;
}

const char* Reply(std::string text) {
  State().reply = std::move(text);
  return State().reply.c_str();
}

const char* Reply(const json& reply) {
  return Reply(ct::web::ReplyText(reply));
}

const char* Refused(const std::string& line) {
  return Reply(ct::web::ErrorText(line));
}

template <class JobSet>
typename JobSet::Scratch& ScratchOf() {
  return std::get<Models::kIndexOf<JobSet>>(State().scratch);
}

// A combination's settings as the plan's record of them (the tools' record), read through the
// model's schema, or the line that refuses them.
template <class JobSet>
ct::Reading<typename JobSet::Settings> RecordedSettingsOf(const char* record) {
  using Result = ct::Reading<typename JobSet::Settings>;
  const json parsed = json::parse(ct::web::EntryText(record), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object())
    return Result::Refused("settings: not an object of fields");
  try {
    return Result::Of(JobSet::SettingsFromJson(ct::report::Record(parsed, "settings")));
  } catch (const ct::report::RecordError& error) {
    return Result::Refused(error.what());
  }
}

// A job's settings from the page's texts, or the line that refuses them.
template <class JobSet>
ct::Reading<typename JobSet::Settings> SettingsOf(const char* texts) {
  const ct::web::FieldTexts given(ct::web::EntryText(texts));
  if (!given.valid())
    return ct::Reading<typename JobSet::Settings>::Refused("settings: not an object of fields");
  return ReadSingleSettings(JobSet::kSchema, given, ct::Naming::Fields);
}

ct::Reading<std::uint64_t> SeedOf(const char* text) {
  return ct::ReadValue(ct::kSeedSetting, ct::web::EntryText(text), ct::Naming::Fields);
}

// The line refusing a chunk's range, or none.
std::optional<std::string> RefuseRange(int combination, int firstJob, int count) {
  if (combination < 0) return "combination: counted from 0";
  if (firstJob < 0) return "job: counted from 0";
  if (count < 1 || count > ct::kJobsSetting.high - firstJob)
    return "count: '" + std::to_string(count) +
           "' is not allowed; allowed: " + ct::kJobsSetting.Allowed() +
           ", the last job within the batch";
  return std::nullopt;
}

// The reply of an entry point that runs jobs of a model: the model found by its name, its
// settings (as texts, or as the plan's record) and the seed read, each refused in its own
// words in that order, then run's reply.
template <bool kRecorded = false, class Run>
const char* WithSettingsAndSeed(const char* model, const char* settings, const char* seed,
                                Run run) {
  const char* reply = nullptr;
  const bool known = Models::WithName(ct::web::EntryText(model), [&](auto jobSet) {
    using JobSet = decltype(jobSet);
    const auto read =
        kRecorded ? RecordedSettingsOf<JobSet>(settings) : SettingsOf<JobSet>(settings);
    const auto readSeed = SeedOf(seed);
    if (!read.ok()) {
      reply = Refused(read.refusal());
    } else if (!readSeed.ok()) {
      reply = Refused(readSeed.refusal());
    } else {
      reply = run(jobSet, read.value(), readSeed.value());
    }
  });
  return known ? reply : Refused(Models::UnknownName("model", ct::web::EntryText(model)));
}

}  // namespace

extern "C" {

const char* ct_job(const char* model, const char* settings, const char* seed) {
  return WithSettingsAndSeed(
      model, settings, seed, [](auto jobSet, const auto& read, std::uint64_t jobSeed) {
        using JobSet = decltype(jobSet);
        return Reply(JobSet::ResultToJson(
            JobSet::RunJob(ScratchOf<JobSet>(), read, jobSeed, ct::NoObserver{})));
      });
}

const char* ct_job_seed(const char* batchSeed, int combination, int job) {
  const auto seed = SeedOf(batchSeed);
  if (!seed.ok()) return Refused(seed.refusal());
  if (combination < 0) return Refused("combination: counted from 0");
  if (job < 0) return Refused("job: counted from 0");
  const std::uint64_t jobSeed = ct::JobSeed(seed.value(), static_cast<std::uint64_t>(combination),
                                            static_cast<std::uint64_t>(job));
  return Reply(json{{"job_seed", std::to_string(jobSeed)}});
}

const char* ct_standard_settings() {
  json standard = json::object();
  Models::ForEach([&](auto jobSet) {
    using JobSet = decltype(jobSet);
    json settings = json::object();
    ct::ForEachField(JobSet::kSchema, [&](const auto& row) {
      settings[std::string(row.table->field)] = row.table->StandardText();
    });
    standard[std::string(JobSet::kName)] = std::move(settings);
  });
  return Reply(standard);
}

const char* ct_experiment_chunk(const char* model, const char* settings, const char* batchSeed,
                                int combination, int firstJob, int count, int compare) {
  return WithSettingsAndSeed<true>(
      model, settings, batchSeed,
      [&](auto jobSet, const auto& settings, std::uint64_t seed) -> const char* {
        using JobSet = decltype(jobSet);
        if (const auto refusal = RefuseRange(combination, firstJob, count))
          return Refused(*refusal);
        ct::experiment::RunChunk<JobSet>(ScratchOf<JobSet>(), settings, seed, combination, firstJob,
                                         count, compare == 1, State().reply);
        return State().reply.c_str();
      });
}

}  // extern "C"
