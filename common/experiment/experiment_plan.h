// An experiment's plan: a job set of one model as the tools take it and the experiment page
// gives it, read through the model's schema (each setting a list, or one value for the whole
// job set) into its combinations in order, with the jobs per combination, the batch seed, from
// which job j of combination c draws JobSeed(seed, c, j), whether it is compared, and the
// command line that runs the same job set with the tool.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/job_seed.h"
#include "common/job_set_settings.h"
#include "common/report/job_set_results.h"
#include "common/setting_lists.h"
#include "common/settings_schema.h"

namespace ct::experiment {

template <class Tool>
struct ExperimentPlan {
  using Settings = typename Tool::Settings;

  std::vector<Settings> combinations;
  std::vector<std::string> texts;  // each row's values as the user gives them, schema order
  int jobs = 0;
  std::optional<std::uint64_t> seed;  // none: the settings alone, before a run
  bool compared = false;

  std::uint64_t JobSeedOf(std::size_t combination, int job) const {
    return JobSeed(seed.value_or(0), static_cast<std::uint64_t>(combination),
                   static_cast<std::uint64_t>(job));
  }

  // "clarvel-cli --shape pyramid --bias 1%,5% ... --jobs 100 --seed 7 --compare"
  std::string CommandLine() const {
    std::string line(Tool::kProgram);
    std::size_t row = 0;
    ForEachField(Tool::kSchema, [&](const auto& field) {
      line.append(" ").append(field.table->option).append(" ").append(texts[row++]);
    });
    line.append(" ").append(kJobsSetting.option).append(" ").append(std::to_string(jobs));
    if (seed)
      line.append(" ").append(kSeedSetting.option).append(" ").append(std::to_string(*seed));
    if (compared) line.append(" --compare");
    return line;
  }
};

// Limits of a front end that runs the jobs itself: the most jobs of a plan in all (the
// comparison's twins included), with the words that say where larger job sets go.
struct JobLimit {
  std::uint64_t most = 0;  // 0: no limit
  std::string_view elsewhere;
};

// Reads a plan from texts by field (given(field), none for a setting left out, which takes its
// standard value): the model's settings last first, then the jobs, then the seed where one is
// given, as the tools read their options; the refusal names the setting as the front end does.
template <class Tool, class Given>
Reading<ExperimentPlan<Tool>> ReadExperimentPlan(Given&& given, bool compared, Naming naming,
                                                 JobLimit limit = {}) {
  using Result = Reading<ExperimentPlan<Tool>>;
  auto settings = ReadSettings(Tool::kSchema, given, naming);
  if (!settings.ok()) return Result::Refused(settings.refusal());
  ExperimentPlan<Tool> plan;
  plan.combinations = std::move(settings.value().combinations);
  plan.texts = std::move(settings.value().texts);
  plan.compared = compared;

  const std::optional<std::string> jobsText = given(Tool::kJobs.field);
  const auto jobs =
      ReadValue(Tool::kJobs, jobsText ? *jobsText : Tool::kJobs.StandardText(), naming);
  if (!jobs.ok()) return Result::Refused(jobs.refusal());
  plan.jobs = jobs.value();
  const bool twins = compared && ct::report::RunsTwins<Tool>;
  const std::uint64_t total =
      static_cast<std::uint64_t>(plan.jobs) * plan.combinations.size() * (twins ? 2u : 1u);
  if (limit.most > 0 && total > limit.most) {
    return Result::Refused(setting_text::Refusal(
        NameIn(Tool::kJobs, naming), std::to_string(plan.jobs),
        "is too many for one page: " + std::to_string(total) + " jobs in all",
        "at most " + std::to_string(limit.most) +
            " jobs in all (combinations x jobs, twice with the comparison); " +
            std::string(limit.elsewhere)));
  }
  const std::optional<std::string> seedText = given(kSeedSetting.field);
  if (seedText && !Trimmed(*seedText).empty()) {
    const auto seed = ReadValue(kSeedSetting, *seedText, naming);
    if (!seed.ok()) return Result::Refused(seed.refusal());
    plan.seed = seed.value();
  }
  return Result::Of(std::move(plan));
}

}  // namespace ct::experiment
