/*
 * Converts Tamsel2 settings and job results between option text, typed values and JSON records.
 * One pair of name tables serves both the command line and the records, so the names written to a
 * record are the ones read back. Result tables are flattened into arrays and rebuilt by two
 * helpers that must agree on the order of cells.
 */
#include "cli/tamsel/tamsel_job.h"

#include <array>

#include <CLI/CLI.hpp>

#include "cli/common/option_values.h"
#include "perception/model/settings.h"

namespace ct::cli::tamsel {

namespace {

using ct::perception::kGroups;
using ct::perception::kPeriodsPerRun;
using nlohmann::json;

// The numbers come from kOutgroupRates, so a parsed rate is exactly the model's own double.
// Changing a name changes both what --rate accepts and what records contain.
constexpr std::array<NamedValue<double>, 4> kRateNames{{
    {"5%", ct::perception::kOutgroupRates[0]},
    {"10%", ct::perception::kOutgroupRates[1]},
    {"20%", ct::perception::kOutgroupRates[2]},
    {"40%", ct::perception::kOutgroupRates[3]},
}};
constexpr SettingList<double> kRates{"--rate", kRateNames};

constexpr std::array<NamedValue<PopulationDistribution>, 3> kDistributionNames{{
    {"bell", PopulationDistribution::Bell},
    {"skew", PopulationDistribution::Skew},
    {"bimodal", PopulationDistribution::Bimodal},
}};
constexpr SettingList<PopulationDistribution> kDistributions{"--dist", kDistributionNames};

// Bounds --runs as well as the run counts in a record, so both sources obey the same limit. It
// fits in std::int32_t, which the cast of valid runs relies on.
constexpr int kMostRuns = 10'000'000;

// Groups and periods count from 1, while the array counts from 0: a cell lands at (group - 1) *
// kPeriodsPerRun + period - 1. With 5 periods, group 2, period 3 becomes item 7.
template <class Cell>
json CellsToJson(const GroupPeriodTable<Cell>& table) {
  json cells = json::array();
  for (std::size_t group = 1; group <= kGroups; ++group) {
    for (std::size_t period = 1; period <= kPeriodsPerRun; ++period)
      cells.push_back(table[group][period]);
  }
  return cells;
}

// The cells of a job's record: averages any finite number, valid runs up to the job's runs.
double CellFromJson(const Record& cell, double) {
  return cell.Real();
}
std::int32_t CellFromJson(const Record& cell, std::int32_t) {
  return static_cast<std::int32_t>(cell.Whole(0, kMostRuns));
}

// The inverse of CellsToJson, walking the cells in the same order. The Cell{} argument only
// selects the CellFromJson overload, so averages are read as real numbers and valid runs as whole
// ones.
template <class Cell>
void CellsFromJson(const Record& cells, GroupPeriodTable<Cell>& table) {
  // The length is settled before any item is read, since the loops take exactly that many: 10 for
  // 2 groups of 5 periods.
  cells.Length(kGroups * kPeriodsPerRun);
  std::size_t index = 0;
  for (std::size_t group = 1; group <= kGroups; ++group) {
    for (std::size_t period = 1; period <= kPeriodsPerRun; ++period)
      table[group][period] = CellFromJson(cells.Item(index++), Cell{});
  }
}

}  // namespace

std::string RateName(double rate) {
  return NameOf(kRates.names, rate);
}

std::string DistributionName(PopulationDistribution distribution) {
  return NameOf(kDistributions.names, distribution);
}

void TamselJob::AddOptions(CLI::App& app, Options& options) {
  app.add_option("--rate", options.rate,
                 "outgroup share: 5%|10%|20%|40%, or a comma-separated list")
      ->capture_default_str();
  app.add_option("--dist", options.dist,
                 "population distribution: bell|skew|bimodal, or a comma-separated list")
      ->capture_default_str();
  app.add_option("--runs", options.runs, "runs of 5 periods per job")->capture_default_str();
  AddRunOptions(app, options.run, "20");
}

JobSet<TamselSettings> TamselJob::ReadJobSet(const Options& options) {
  // The settings are read last option first, as the tool always has, so that a command line
  // with several faults is refused for the same one.
  const int runs = ParseCount("--runs", options.runs, kMostRuns);
  const std::vector<PopulationDistribution> distributions =
      ParseSettingList(kDistributions, options.dist);
  const std::vector<double> rates = ParseSettingList(kRates, options.rate);
  JobSet<TamselSettings> jobSet;
  // Rates 5% and 10% with bell and skew give 5% bell, 5% skew, 10% bell, 10% skew. A combination's
  // position goes into its jobs' seeds, so reordering these loops would change the results of a
  // given batch seed.
  for (const double rate : rates) {
    for (const PopulationDistribution distribution : distributions)
      jobSet.combinations.push_back(TamselSettings{rate, distribution, runs});
  }
  // Read after the model's settings, so a fault in those is reported before one in the run
  // options.
  jobSet.run = ReadRunOptions(options.run);
  return jobSet;
}

json TamselJob::SettingsToJson(const Settings& settings) {
  return {{"rate", RateName(settings.rate)},
          {"dist", DistributionName(settings.dist)},
          {"runs", settings.runs}};
}

double TamselJob::ExpectedPeriods(const Settings& settings) {
  // Converted before multiplying, so the product is formed in double.
  return static_cast<double>(settings.runs) * kPeriodsPerRun;
}

TamselSettings TamselJob::SettingsFromJson(const Record& record) {
  const Record rateField = record.Field("rate");
  // FindNamed gives a null pointer for an unknown name. Refuse must then leave by an exception,
  // because both pointers are dereferenced at the end.
  const double* rate = FindNamed(kRates.names, rateField.Text());
  if (rate == nullptr) rateField.Refuse("is '" + rateField.Text() + "', not 5%, 10%, 20% or 40%");
  const Record distField = record.Field("dist");
  const PopulationDistribution* dist = FindNamed(kDistributions.names, distField.Text());
  if (dist == nullptr) distField.Refuse("is '" + distField.Text() + "', not bell, skew or bimodal");
  const auto runs = static_cast<int>(record.Field("runs").Whole(1, kMostRuns));
  return TamselSettings{*rate, *dist, runs};
}

// The keys must match those JobFromJson reads.
json TamselJob::JobToJson(int job, const JobResult& result) {
  return {{"job", job},
          {"M", CellsToJson(result.M)},
          {"Pd", CellsToJson(result.Pd)},
          {"Var", CellsToJson(result.Var)},
          {"valid_runs", CellsToJson(result.ValidRuns)}};
}

// Rebuilds only the four tables; the "job" number is not read here, so a caller that needs it must
// take it from the record itself.
TamselJobResult TamselJob::JobFromJson(const Record& record) {
  TamselJobResult result;
  CellsFromJson(record.Field("M"), result.M);
  CellsFromJson(record.Field("Pd"), result.Pd);
  CellsFromJson(record.Field("Var"), result.Var);
  CellsFromJson(record.Field("valid_runs"), result.ValidRuns);
  return result;
}

}  // namespace ct::cli::tamsel
