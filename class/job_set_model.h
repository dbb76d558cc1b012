// A model's job set (a model package of the registry) as the class server uses
// it: settings read through the model's schema, one job through the experiment service's
// RunComparedJob, kept as the tool's record, a class's jobs reported by the tools' own
// FormatResults, the large run by the service's RunJobSet, and the command line from the
// service's plan. The statistic the class pools and the model's figure are given by the
// activity that uses the job set.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "class/class_model.h"
#include "common/experiment/compared_job.h"
#include "common/experiment/experiment_plan.h"
#include "common/experiment/job_set_run.h"
#include "common/experiment/workers.h"
#include "common/report/job_set_results.h"
#include "common/report/record_reader.h"
#include "common/report/report.h"
#include "common/report/summary.h"
#include "common/settings_schema.h"

namespace ct::classroom {

template <class Tool>
class JobSetModel final : public ClassModel {
 public:
  using Settings = typename Tool::Settings;
  using JobResult = typename Tool::JobResult;
  using Statistic = std::function<std::optional<double>(const JobResult&, const Settings&)>;
  // Each group's settings and jobs in job order -> the figure, as JSON.
  using FigureOf = std::function<nlohmann::json(
      const std::vector<std::pair<Settings, std::vector<JobResult>>>&)>;

  explicit JobSetModel(Statistic statistic, FigureOf figure = {})
      : statistic_(std::move(statistic)), figure_(std::move(figure)) {}

  std::string_view Model() const override { return Tool::kName; }

  Reading<SettingTexts> ReadSettings(const SettingTexts& given) const override {
    auto read = Read(given);
    if (!read.ok()) return Reading<SettingTexts>::Refused(read.refusal());
    return Reading<SettingTexts>::Of(TextsOf(read.value()));
  }

  JobOutcome RunJob(const SettingTexts& settings, std::uint64_t seed) const override {
    const Settings read = SettingsOf(settings);
    // One scratch state per thread, reused from job to job as the tools' workers do.
    thread_local std::unique_ptr<typename Tool::Scratch> scratch;
    if (!scratch) scratch = std::make_unique<typename Tool::Scratch>();
    const auto job = ct::experiment::RunComparedJob<Tool>(*scratch, read, seed, false);
    return JobOutcome{Tool::ResultToJson(job.result, read).dump(), statistic_(job.result, read)};
  }

  std::string Report(const std::vector<GroupJobs>& groups, std::uint64_t seed,
                     ct::report::OutputFormat format) const override {
    ct::report::ToolResults<Tool> results;
    results.seed = seed;
    for (const auto& [settings, jobs] : Results(groups)) {
      auto& combination = results.combinations.emplace_back();
      combination.settings = settings;
      combination.jobs = jobs;
    }
    return ct::report::FormatResults<Tool>(results, format);
  }

  nlohmann::json Figure(const std::vector<GroupJobs>& groups) const override {
    if (!figure_) return nullptr;
    return figure_(Results(groups));
  }

  std::optional<LargeRun> RunLarge(const SettingTexts& settings, const LargeRunPlan& plan,
                                   int threads, const std::atomic<bool>& stop) const override {
    SettingTexts texts = settings;
    for (const auto& [field, text] : plan.overrides)
      texts[field] = text;
    const Settings read = SettingsOf(texts);
    ct::experiment::JobSetRun<Tool> run;
    run.jobs = plan.jobs;
    run.seed = plan.seed;
    run.threads = threads;
    StopWatch watch(stop);
    ct::report::ToolResults<Tool> results;
    try {
      results = ct::experiment::RunJobSet<Tool>({read}, run, watch);
    } catch (const ct::experiment::Stopped&) {
      return std::nullopt;
    }
    const auto& jobs = results.combinations.front().jobs;
    std::vector<double> values;
    for (const JobResult& job : jobs) {
      if (auto value = statistic_(job, read)) values.push_back(*value);
    }
    const ct::report::Summary summary = ct::report::Summarize(values);
    LargeRun large;
    large.jobs = plan.jobs;
    large.seed = plan.seed;
    large.counted = summary.n;
    large.mean = summary.mean;
    large.ci95 = summary.ci95;
    large.command = Plan({texts}, plan.jobs, plan.seed, plan.compared)->CommandLine();
    large.figure = figure_ ? figure_({{read, jobs}}) : nlohmann::json(nullptr);
    return large;
  }

  std::optional<std::string> CommandLine(const std::vector<SettingTexts>& groups, int jobs,
                                         std::uint64_t seed) const override {
    const auto plan = Plan(groups, jobs, seed, false);
    if (!plan) return std::nullopt;
    return plan->CommandLine();
  }

  std::vector<std::string> NamedValues(std::string_view field) const override {
    std::vector<std::string> names;
    WithField(Tool::kSchema, field, [&](const auto& row) {
      if constexpr (requires { row.table->names; }) {
        for (const auto& named : row.table->names)
          names.emplace_back(named.name);
      }
    });
    return names;
  }

 private:
  // Asked between two periods whether the server is stopping.
  class StopWatch final : public ct::experiment::RunWatch {
   public:
    explicit StopWatch(const std::atomic<bool>& stop) : stop_(stop) {}
    bool StopRequested() const override { return stop_.load(); }

   private:
    const std::atomic<bool>& stop_;
  };

  Reading<Settings> Read(const SettingTexts& given) const {
    return ReadSingleSettings(
        Tool::kSchema,
        [&](std::string_view field) -> std::optional<std::string> {
          const auto found = given.find(field);
          if (found == given.end()) return std::nullopt;
          return found->second;
        },
        Naming::Fields);
  }

  // Texts that ReadSettings gave: they always read.
  Settings SettingsOf(const SettingTexts& texts) const { return Read(texts).value(); }

  static SettingTexts TextsOf(const Settings& settings) {
    SettingTexts texts;
    ForEachField(Tool::kSchema, [&](const auto& row) {
      texts[std::string(row.table->field)] = GivenText(*row.table, settings.*row.member);
    });
    return texts;
  }

  std::vector<std::pair<Settings, std::vector<JobResult>>> Results(
      const std::vector<GroupJobs>& groups) const {
    std::vector<std::pair<Settings, std::vector<JobResult>>> results;
    for (const GroupJobs& group : groups) {
      auto& [settings, jobs] =
          results.emplace_back(SettingsOf(group.settings), std::vector<JobResult>{});
      jobs.reserve(group.records.size());
      // Records the server wrote itself, read through the tools' own reader.
      for (const std::string& record : group.records)
        jobs.push_back(
            Tool::JobFromJson(ct::report::Record(nlohmann::json::parse(record)), settings));
    }
    return results;
  }

  // The plan whose combinations are the groups in order: each setting's distinct values as a
  // list, in the order the groups first give them.
  std::optional<ct::experiment::ExperimentPlan<Tool>> Plan(const std::vector<SettingTexts>& groups,
                                                           int jobs, std::uint64_t seed,
                                                           bool compared) const {
    if (groups.empty() || jobs < 1) return std::nullopt;
    SettingTexts lists;
    for (const auto& [field, text] : groups.front()) {
      std::vector<std::string> values;
      for (const SettingTexts& group : groups) {
        const auto found = group.find(field);
        if (found == group.end()) return std::nullopt;
        if (std::find(values.begin(), values.end(), found->second) == values.end())
          values.push_back(found->second);
      }
      std::string list;
      for (const std::string& value : values)
        list += (list.empty() ? "" : ",") + value;
      lists[field] = list;
    }
    lists[std::string(Tool::kJobs.field)] = std::to_string(jobs);
    lists[std::string(kSeedSetting.field)] = std::to_string(seed);
    auto plan = ct::experiment::ReadExperimentPlan<Tool>(
        [&](std::string_view field) -> std::optional<std::string> {
          const auto found = lists.find(field);
          if (found == lists.end()) return std::nullopt;
          return found->second;
        },
        compared, Naming::Fields);
    if (!plan.ok() || plan.value().combinations.size() != groups.size()) return std::nullopt;
    for (std::size_t g = 0; g < groups.size(); ++g) {
      if (!(plan.value().combinations[g] == SettingsOf(groups[g]))) return std::nullopt;
    }
    return std::move(plan.value());
  }

  Statistic statistic_;
  FigureOf figure_;
};

}  // namespace ct::classroom
