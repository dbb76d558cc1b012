// Tamsel2 jobs from the command line: the settings of a combination and how they are read
// (--rate and --dist, each a comma-separated list, rate varying slowest; --runs), one whole
// job on Tamsel2's own job loop, and a job's raw result as a record of a partial result.
// With the report (tamsel_report.h) these are tamsel-cli's traits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "cli/common/job_set.h"
#include "cli/common/options.h"
#include "cli/common/record_reader.h"
#include "common/random_source.h"
#include "perception/batch/batch_job.h"
#include "perception/batch/batch_job_state.h"
#include "perception/model/population_distributions.h"

namespace ct::cli::tamsel {

using ct::perception::GroupPeriodTable;
using ct::perception::PopulationDistribution;

struct TamselSettings {
  double rate = 0.1;  // the outgroup's share: 0.05, 0.1, 0.2 or 0.4
  PopulationDistribution dist = PopulationDistribution::Bell;
  int runs = 1000;

  friend bool operator==(const TamselSettings&, const TamselSettings&) = default;
};

// What a job leaves: its averages, by group 1..2 and period 1..5.
struct TamselJobResult {
  GroupPeriodTable<double> M{};
  GroupPeriodTable<double> Pd{};
  GroupPeriodTable<double> Var{};
  GroupPeriodTable<std::int32_t> ValidRuns{};
};

// tamsel-cli's own options as typed, with their defaults.
struct TamselOptions {
  std::string rate = "10%";
  std::string dist = "bell";
  std::string runs = "1000";
  RunOptionTexts run;
};

std::string RateName(double rate);
std::string DistributionName(PopulationDistribution distribution);

struct TamselJob {
  using Settings = TamselSettings;
  using JobResult = TamselJobResult;
  using Scratch = ct::perception::batch::BatchJobState;  // a worker's, overwritten by each job
  using Options = TamselOptions;

  static constexpr std::string_view kProgram = "tamsel-cli";
  static constexpr std::string_view kDescription =
      "Runs whole Tamsel2 jobs (runs of 5 periods, the measures averaged over the "
      "runs) and reports, for every combination of the settings, M, Pd and Var of "
      "each group and period across the jobs.";

  static void AddOptions(CLI::App& app, Options& options);
  static JobSet<Settings> ReadJobSet(const Options& options);

  // The runs of the job, each run's measures added into the totals, the totals averaged;
  // periodDone(state) after each period. The window's job always makes 1000 runs; here the
  // count is a setting.
  template <class PeriodDone>
  static JobResult RunJob(Scratch& state, const Settings& settings, std::uint64_t seed,
                          PeriodDone&& periodDone) {
    ct::RandomSource source(seed);
    ct::perception::batch::RunBatchJob(state, {settings.rate, settings.dist}, settings.runs, source,
                                       periodDone);
    return JobResult{state.TotalM, state.TotalPd, state.TotalVar, state.ValidRuns};
  }
  // A job always runs all its runs of 5 periods.
  static double ExpectedPeriods(const Settings& settings);

  static nlohmann::json SettingsToJson(const Settings& settings);
  static Settings SettingsFromJson(const Record& record);  // throws RecordError on a bad one
  // Cells are listed group by group, periods 1 to 5 within each group.
  static nlohmann::json JobToJson(int job, const JobResult& result);
  static JobResult JobFromJson(const Record& record);  // throws RecordError on a bad one
};

}  // namespace ct::cli::tamsel
