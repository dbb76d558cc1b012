// Clarvel jobs from the command line: the settings of a combination and how they are read
// (--shape, --bias and --turnover, each a comma-separated list; shape varies slowest, then
// bias, then turnover), one whole job on the model's own loop, and a job's raw result as a
// record of a partial result. With the report (clarvel_report.h) these are clarvel-cli's
// traits.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "cli/common/job_set.h"
#include "cli/common/options.h"
#include "common/random_source.h"
#include "organisation/model/clarvel_job.h"
#include "organisation/model/organisation.h"
#include "organisation/model/settings.h"

namespace ct::cli::clarvel {

using ct::organisation::kLevels;
using ct::organisation::Shape;
using ClarvelSettings = ct::organisation::OrganisationSettings;

// What a job leaves, from which the statistics are computed in job order.
struct ClarvelJobResult {
  int periods = 0;
  std::array<int, kLevels + 1> women{};         // by level 1..8 at the end of the job
  std::array<double, kLevels + 1> meanScore{};  // by level 1..8 at the end of the job
};

// clarvel-cli's own options as typed, with their defaults.
struct ClarvelOptions {
  std::string shape = "pyramid";
  std::string bias = "5%";
  std::string turnover = "0.15";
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

  // Staffing, then periods until every member of the first staff has been replaced;
  // periodDone(org) after each period.
  template <class PeriodDone>
  static JobResult RunJob(Scratch& org, const Settings& settings, std::uint64_t seed,
                          PeriodDone&& periodDone) {
    ct::RandomSource source(seed);
    ct::organisation::RunClarvelJob(org, settings, source, periodDone);
    return JobResult{org.PeriodNo, org.FemaleCount, org.MeanScore};
  }

  static nlohmann::json SettingsToJson(const Settings& settings);
  static Settings SettingsFromJson(const nlohmann::json& record);  // throws on a bad record
  static nlohmann::json JobToJson(int job, const JobResult& result);
  static JobResult JobFromJson(const nlohmann::json& record);  // throws on a bad record
};

}  // namespace ct::cli::clarvel
