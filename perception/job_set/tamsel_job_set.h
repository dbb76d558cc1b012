// A set of Tamsel2 jobs as the command-line tool and the browser run, record and report it:
// one whole job of a combination's settings (TamselSettings: the model's and the number of
// runs) on Tamsel2's own job loop, a job's raw result as a record of a partial result, and a
// combination's report in each form. With its command line (cli/tamsel) these are
// tamsel-cli's traits.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/experiment/figures.h"
#include "common/experiment/precision.h"
#include "common/job_set_settings.h"
#include "common/random_source.h"
#include "common/report/job_set_results.h"
#include "common/report/record_reader.h"
#include "common/report/settings_records.h"
#include "perception/model/tamsel2_job.h"
#include "perception/model/tamsel2_job_state.h"
#include "perception/model/settings.h"
#include "perception/model/tamsel_schema.h"

namespace ct::perception::batch {

// What a job leaves: its averages, by group 1..2 and period 1..5.
struct TamselJobResult {
  GroupPeriodTable<double> M{};
  GroupPeriodTable<double> Pd{};
  GroupPeriodTable<double> Var{};
  GroupPeriodTable<std::int32_t> ValidRuns{};
};

struct TamselJobSet {
  using Settings = TamselSettings;
  using JobResult = TamselJobResult;
  using Scratch = BatchJobState;  // a worker's, overwritten by each job
  using Combination = ct::report::CombinationResults<Settings, JobResult>;

  static constexpr std::string_view kProgram = "tamsel-cli";
  static constexpr std::string_view kModel = "tamsel2";  // as the experiment page names it
  static constexpr std::string_view kTitle = "Tamsel2";
  static constexpr const auto& kSchema = kTamselSchema;
  static constexpr WholeSetting<int> kJobs = kJobsSetting.WithStandard(20);

  // The comparison runs no job again: within each job, the outgroup's measures less the
  // ingroup's (no setting is zero for the ingroup alone, so there is no job without to run).
  static constexpr std::string_view kComparison =
      "the outgroup's measures less the ingroup's, within each job";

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
  // A job always runs all its runs of 5 periods.
  static double ExpectedPeriods(const Settings& settings);

  // The records of a partial result; cells are listed group by group, periods 1 to 5 within
  // each group. A job's raw values, without its number, are what the browser's module replies
  // with.
  static nlohmann::json SettingsToJson(const Settings& settings) {
    return ct::report::SettingsRecord(kSchema, settings);
  }
  static nlohmann::json ResultToJson(const JobResult& result);
  static nlohmann::json JobToJson(int job, const JobResult& result);
  // Throw RecordError on a record the tool would not have written.
  static Settings SettingsFromJson(const ct::report::Record& record) {
    return ct::report::SettingsFromRecord(kSchema, record);
  }
  static JobResult JobFromJson(const ct::report::Record& record);

  // The report: for each combination the settings, the seed, the number of jobs and, for
  // each group and period, M, Pd and Var (mean, sd and the half-width of the 95 % interval
  // across the jobs of each job's averages) and the mean number of valid runs; with the
  // comparison, the same of the outgroup less the ingroup in each period.
  static std::string CsvHeader(bool compared);
  static constexpr std::string_view kReportRows = "cells";  // what each result of a report lists
  static void WriteTableBlock(std::ostream& out, std::uint64_t seed,
                              const Combination& combination);
  static void WriteCsvRows(std::ostream& out, std::uint64_t seed, const Combination& combination);
  static nlohmann::json JsonFields(const Combination& combination);

  // What a run may stop at a precision of: a measure of a group in a period.
  static constexpr std::string_view kStatistics =
      "M:G:P, Pd:G:P or Var:G:P, G a group (1 the ingroup, 2 the outgroup), P a period from 1 "
      "to 5";
  static std::optional<ct::experiment::Statistic<JobResult, Settings>> FindStatistic(
      std::string_view name);

  // The experiment page's plots of the results, and of a report read back (tamsel_figures.h).
  static std::vector<ct::experiment::Figure> Figures(
      const ct::report::JobSetResults<Settings, JobResult>& results);
  static std::vector<ct::experiment::Figure> ReportFigures(const ct::report::Record& results,
                                                           std::vector<int>& finished);
};

}  // namespace ct::perception::batch
