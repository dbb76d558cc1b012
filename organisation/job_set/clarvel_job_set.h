// A set of Clarvel jobs as the command-line tool and the browser run, record and report it:
// one whole job of a combination's settings (ClarvelSettings: the model's and the period
// limit) on the model's own loop, a job's raw result as a record of a partial result, and a
// combination's report in each form. With its command line (cli/clarvel) these are
// clarvel-cli's traits.
#pragma once

#include <array>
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
#include "organisation/model/clarvel_job.h"
#include "organisation/model/clarvel_schema.h"
#include "organisation/model/organisation.h"
#include "organisation/model/settings.h"

namespace ct::organisation {

// What a job leaves, from which the statistics are computed in job order.
struct ClarvelJobResult {
  int periods = 0;
  std::array<int, kLevels + 1> women{};         // by level 1..8 at the end of the job
  std::array<double, kLevels + 1> meanScore{};  // by level 1..8 at the end of the job
  bool finished = true;  // false: stopped at the period limit, left out of the statistics
};

struct ClarvelJobSet {
  using Settings = ClarvelSettings;
  using JobResult = ClarvelJobResult;
  using Scratch = Organisation;  // a worker's, overwritten by each job
  using Combination = ct::report::CombinationResults<Settings, JobResult>;

  static constexpr std::string_view kProgram = "clarvel-cli";
  static constexpr std::string_view kModel = "clarvel";  // as the experiment page names it
  static constexpr std::string_view kTitle = "Clarvel";
  static constexpr const auto& kSchema = kClarvelSchema;
  static constexpr WholeSetting<int> kJobs = kJobsSetting.WithStandard(100);

  // The comparison: every job again without the bias, on the same job seed, so that the
  // difference is the bias's alone. A shard's record of a job holds its twin's as no_bias.
  static constexpr std::string_view kTwinField = "no_bias";
  static constexpr std::string_view kComparison =
      "each job less the same job without bias (a bias of 0 points on the same job seed)";
  static Settings TwinOf(const Settings& settings) {
    Settings twin = settings;
    twin.bias = 0.0;
    return twin;
  }

  // Staffing, then periods until every member of the first staff has been replaced, or
  // until the period limit; periodDone(org) after each period.
  template <class PeriodDone>
  static JobResult RunJob(Scratch& org, const Settings& settings, std::uint64_t seed,
                          PeriodDone&& periodDone) {
    ct::RandomSource source(seed);
    RunClarvelJob(org, settings, source, periodDone, settings.maxPeriods);
    return JobResult{org.PeriodNo, org.FemaleCount, org.MeanScore, org.Finished};
  }
  static double ExpectedPeriods(const Settings& settings);

  // The records of a partial result. A job's raw values, without its number, are what the
  // browser's module replies with.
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

  // The report: for each combination the settings, the seed, the number of jobs, how many of
  // them were stopped at the period limit, the periods per job and, per level, its size, the
  // women's share at the end of the job and the mean score, each as mean, sd and the
  // half-width of its 95 % interval across the finished jobs; with the comparison, the same
  // of each level's difference from no bias.
  static std::string CsvHeader(bool compared);
  static constexpr std::string_view kReportRows = "levels";  // what each result of a report lists
  static void WriteTableBlock(std::ostream& out, std::uint64_t seed,
                              const Combination& combination);
  static void WriteCsvRows(std::ostream& out, std::uint64_t seed, const Combination& combination);
  static nlohmann::json JsonFields(const Combination& combination);

  // What a run may stop at a precision of: a level's women's share or mean score, over the
  // finished jobs.
  static constexpr std::string_view kStatistics =
      "women_share:L or mean_score:L, L a level from 1 to 8";
  static std::optional<ct::experiment::Statistic<JobResult, Settings>> FindStatistic(
      std::string_view name);

  // The experiment page's plots of the results, and of a report read back (clarvel_figures.h).
  static std::vector<ct::experiment::Figure> Figures(
      const ct::report::JobSetResults<Settings, JobResult>& results);
  static std::vector<ct::experiment::Figure> ReportFigures(const ct::report::Record& results,
                                                           std::vector<int>& finished);
};

}  // namespace ct::organisation
