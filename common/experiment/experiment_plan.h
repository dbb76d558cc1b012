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

#include "common/experiment/model_figures.h"
#include "common/experiment/precision.h"
#include "common/job_seed.h"
#include "common/job_set_settings.h"
#include "common/number_text.h"
#include "common/report/job_set_results.h"
#include "common/setting_lists.h"
#include "common/settings_schema.h"

namespace ct::experiment {

// The field (and, with "--", the option) of a precision's statistic.
inline constexpr std::string_view kStatisticField = "statistic";

template <class Tool>
struct ExperimentPlan {
  using Settings = typename Tool::Settings;

  std::vector<Settings> combinations;
  std::vector<std::string> texts;  // each row's values as the user gives them, schema order
  int jobs = 0;
  std::optional<std::uint64_t> seed;  // none: the settings alone, before a run
  bool compared = false;
  std::optional<PrecisionTarget> precision;  // jobs is then the most each combination runs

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
    if (precision) {
      line.append(" ").append(kPrecisionSetting.option).append(" ");
      line.append(ShortestText(precision->halfWidth)).append(" --statistic ");
      line.append(precision->statistic);
    }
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
  // A precision and its statistic go together; either left empty is none.
  const std::string precision(Trimmed(given(kPrecisionSetting.field).value_or("")));
  const std::string statistic(Trimmed(given(kStatisticField).value_or("")));
  const std::string_view precisionName = NameIn(kPrecisionSetting, naming);
  const std::string statisticName = naming == Naming::Options ? "--" + std::string(kStatisticField)
                                                              : std::string(kStatisticField);
  if (!precision.empty() || !statistic.empty()) {
    if (statistic.empty())
      return Result::Refused(std::string(precisionName) + ": needs " + statisticName +
                             ", the statistic aimed at");
    if (precision.empty())
      return Result::Refused(statisticName + ": needs " + std::string(precisionName) +
                             ", the half-width aimed at");
    const auto halfWidth = ReadValue(kPrecisionSetting, precision, naming);
    if (!halfWidth.ok()) return Result::Refused(halfWidth.refusal());
    if (!FindModelStatistic<Tool>(statistic))
      return Result::Refused(setting_text::Refusal(statisticName, statistic, "is not allowed",
                                                   Tool::kMeasures.StatisticsHelp()));
    plan.precision = PrecisionTarget{statistic, halfWidth.value()};
  }
  return Result::Of(std::move(plan));
}

}  // namespace ct::experiment
