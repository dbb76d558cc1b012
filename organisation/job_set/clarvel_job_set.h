// Clarvel's job set as every front end runs it (the tools, the browser, the bindings): one
// whole job of a combination's settings (ClarvelSettings: the model's and the period limit) on
// the model's own loop, what a job leaves and its record, the statistics taken from it
// (clarvel_measures.h), its twin without the bias for the comparison, and the sentences of its
// reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/job_set_settings.h"
#include "common/random_source.h"
#include "common/report/job_records.h"
#include "common/report/model_package.h"
#include "organisation/job_set/clarvel_class_activities.h"
#include "organisation/job_set/clarvel_job_result.h"
#include "organisation/job_set/clarvel_measures.h"
#include "organisation/job_set/clarvel_series.h"
#include "organisation/model/clarvel_job.h"
#include "organisation/model/clarvel_schema.h"
#include "organisation/model/organisation.h"
#include "organisation/model/settings.h"

namespace ct::organisation {

struct ClarvelJobSet : ct::report::ModelPackage<ClarvelJobSet> {
  using Settings = ClarvelSettings;
  using JobResult = ClarvelJobResult;
  using Scratch = Organisation;  // a worker's, overwritten by each job
  using Combination = ct::report::CombinationResults<Settings, JobResult>;

  static constexpr std::string_view kName = "clarvel";  // as the pages and the registry name it
  static constexpr std::string_view kProgram = "clarvel-cli";
  static constexpr std::string_view kTitle = "Clarvel";
  static constexpr std::string_view kDescription =
      "Runs whole Clarvel jobs (staffing, then periods until every member of the first "
      "staff has been replaced) and reports, for every combination of the settings, "
      "the periods per job and each level's size, women's share and mean score.";
  static constexpr const auto& kSchema = kClarvelSchema;
  static constexpr const auto& kMeasures = kClarvelMeasures;
  static constexpr const auto& kRecords = kClarvelRecords;
  static constexpr WholeSetting<int> kJobs = kJobsSetting.WithStandard(100);
  static constexpr const auto& kClassActivities = kClarvelActivities;  // a class's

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
  static std::string ComparisonIntro(int pairs) {
    return "less the same jobs without bias (bias 0 points on the same job seeds), " +
           std::to_string(pairs) + " pairs in which both finished:";
  }

  // A job stopped at the period limit is left out of the statistics; the reports count them.
  static bool Finished(const JobResult& job) { return job.finished; }
  static std::string UnfinishedNote(int unfinished, const Settings& settings) {
    return "; " + std::to_string(unfinished) + " stopped at the limit of " +
           std::to_string(settings.maxPeriods) + " periods" +
           (unfinished > 0 ? ", left out of these statistics" : "");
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

  // The series: each period's measures of each level, the trajectory behind the charts.
  using PeriodRecord = ClarvelPeriodRecord;
  static constexpr std::string_view kSeriesHelp =
      "CSV file of the trajectory: one row per combination, job, period and level";
  static PeriodRecord RecordPeriod(const Scratch& org) { return RecordClarvelPeriod(org); }
  static std::size_t UsualPeriods(const Settings& settings) {
    return UsualClarvelPeriods(settings);
  }
  static std::string SeriesHeader(ShownFields shown) { return ClarvelSeriesHeader(shown); }
  static void AppendSeriesRows(std::string& out, const Settings& settings, std::uint64_t seed,
                               std::size_t job, const std::vector<PeriodRecord>& periods,
                               ShownFields shown) {
    AppendClarvelSeriesRows(out, settings, seed, job, periods, shown);
  }
};

}  // namespace ct::organisation
