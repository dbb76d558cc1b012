// Tamsel2's job set as every front end runs it (the tools, the browser, the bindings): one
// whole job of a combination's settings (TamselSettings: the model's and the number of runs)
// on Tamsel2's own job loop, what a job leaves and its record, the statistics taken from it
// (tamsel_measures.h), and the sentences of its reports.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/job_set_settings.h"
#include "common/random_source.h"
#include "common/report/model_package.h"
#include "perception/job_set/tamsel_class_activities.h"
#include "perception/job_set/tamsel_job_result.h"
#include "perception/job_set/tamsel_measures.h"
#include "perception/model/settings.h"
#include "perception/model/tamsel2_job.h"
#include "perception/model/tamsel2_job_state.h"
#include "perception/model/tamsel_schema.h"

namespace ct::perception::batch {

struct TamselJobSet : ct::report::ModelPackage<TamselJobSet> {
  using Settings = TamselSettings;
  using JobResult = TamselJobResult;
  using Scratch = BatchJobState;  // a worker's, overwritten by each job
  using Combination = ct::report::CombinationResults<Settings, JobResult>;

  static constexpr std::string_view kName = "tamsel2";  // as the pages and the registry name it
  static constexpr std::string_view kProgram = "tamsel-cli";
  static constexpr std::string_view kTitle = "Tamsel2";
  static constexpr std::string_view kDescription =
      "Runs whole Tamsel2 jobs (runs of 5 periods, the measures averaged over the "
      "runs) and reports, for every combination of the settings, M, Pd and Var of "
      "each group and period across the jobs.";
  static constexpr const auto& kSchema = kTamselSchema;
  static constexpr const auto& kMeasures = kTamselMeasures;
  static constexpr const auto& kRecords = kTamselRecords;
  static constexpr WholeSetting<int> kJobs = kJobsSetting.WithStandard(20);
  // A class's activities, and its runs drawn as Tamsel2 averages its own.
  static constexpr const auto& kClassActivities = kTamselActivities;
  static nlohmann::json ClassFigure(
      const std::vector<std::pair<Settings, std::vector<JobResult>>>& groups) {
    return RunAverages(groups);
  }

  // The comparison runs no job again: within each job, the outgroup's measures less the
  // ingroup's (no setting is zero for the ingroup alone, so there is no job without to run).
  static constexpr std::string_view kComparison =
      "the outgroup's measures less the ingroup's, within each job";
  static std::string ComparisonIntro(int) {
    return "the outgroup less the ingroup, within each job:";
  }

  // The runs of the job, each run's measures added into the totals, the totals averaged;
  // periodDone(state) after each period. The window's job always makes 1000 runs; here the
  // count is a setting.
  template <class PeriodDone>
  static JobResult RunJob(Scratch& state, const Settings& settings, std::uint64_t seed,
                          PeriodDone&& periodDone) {
    ct::RandomSource source(seed);
    RunBatchJob(state, settings, settings.runs, source, periodDone);
    return JobResult{state.TotalM, state.TotalPd, state.TotalVar, state.ValidRuns};
  }
  // A job always runs all its runs of all their periods.
  static double ExpectedPeriods(const Settings& settings) {
    return static_cast<double>(settings.runs) * settings.periods;
  }
};

}  // namespace ct::perception::batch
