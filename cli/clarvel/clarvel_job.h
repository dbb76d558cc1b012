// Clarvel jobs from the command line: the settings of a combination and how they are read
// (--shape, --bias and --turnover, each a comma-separated list; shape varies slowest, then
// bias, then turnover; --max-periods, the bound of every job), one whole job on the model's
// own loop, and a job's raw result as a record of a partial result. With the report
// (clarvel_report.h) these are clarvel-cli's traits.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "cli/common/job_set.h"
#include "cli/common/options.h"
#include "cli/common/record_reader.h"
#include "common/random_source.h"
#include "organisation/model/clarvel_job.h"
#include "organisation/model/organisation.h"
#include "organisation/model/settings.h"

namespace ct::cli::clarvel {

using ct::organisation::kLevels;
using ct::organisation::Shape;

// Every job ends: one that has not replaced the whole first staff after this many periods is
// stopped there and counted as unfinished. Jobs at the default turnover end within about 50.
inline constexpr std::int32_t kDefaultMaxPeriods = 100'000;
inline constexpr std::int32_t kMostMaxPeriods = 100'000'000;

// The model's settings of a combination, and the bound of its jobs.
struct ClarvelSettings : ct::organisation::OrganisationSettings {
  std::int32_t maxPeriods = kDefaultMaxPeriods;

  friend bool operator==(const ClarvelSettings&, const ClarvelSettings&) = default;
};

// What a job leaves, from which the statistics are computed in job order.
struct ClarvelJobResult {
  int periods = 0;
  std::array<int, kLevels + 1> women{};         // by level 1..8 at the end of the job
  std::array<double, kLevels + 1> meanScore{};  // by level 1..8 at the end of the job
  bool finished = true;  // false: stopped at the period limit, left out of the statistics
};

// clarvel-cli's own options as typed, with their defaults.
struct ClarvelOptions {
  std::string shape = "pyramid";
  std::string bias = "5%";
  std::string turnover = "0.15";
  std::string maxPeriods = std::to_string(kDefaultMaxPeriods);
  RunOptionTexts run;
  std::string series;  // empty: no series
};

std::string ShapeName(Shape shape);

struct ClarvelJob {
  using Settings = ClarvelSettings;
  using JobResult = ClarvelJobResult;
  using Scratch = ct::organisation::Organisation;  // a worker's, overwritten by each job
  using Options = ClarvelOptions;

  static constexpr std::string_view kProgram = "clarvel-cli";
  static constexpr std::string_view kDescription =
      "Runs whole Clarvel jobs (staffing, then periods until every member of the first "
      "staff has been replaced) and reports, for every combination of the settings, "
      "the periods per job and each level's size, women's share and mean score.";

  static void AddOptions(CLI::App& app, Options& options);
  static JobSet<Settings> ReadJobSet(const Options& options);

  // Staffing, then periods until every member of the first staff has been replaced, or
  // until the period limit; periodDone(org) after each period.
  template <class PeriodDone>
  static JobResult RunJob(Scratch& org, const Settings& settings, std::uint64_t seed,
                          PeriodDone&& periodDone) {
    ct::RandomSource source(seed);
    ct::organisation::RunClarvelJob(org, settings, source, periodDone, settings.maxPeriods);
    return JobResult{org.PeriodNo, org.FemaleCount, org.MeanScore, org.Finished};
  }
  static double ExpectedPeriods(const Settings& settings);

  static nlohmann::json SettingsToJson(const Settings& settings);
  static Settings SettingsFromJson(const Record& record);  // throws RecordError on a bad one
  static nlohmann::json JobToJson(int job, const JobResult& result);
  static JobResult JobFromJson(const Record& record);  // throws RecordError on a bad one
};

}  // namespace ct::cli::clarvel
