#include "cli/tamsel/tamsel_tool.h"

#include <vector>

#include <CLI/CLI.hpp>

#include "cli/common/option_values.h"

namespace ct::cli::tamsel {

namespace {

using ct::perception::kDistributionSetting;
using ct::perception::kOutgroupRateSetting;
using ct::perception::kRunsSetting;
using ct::perception::PopulationDistribution;

constexpr std::string_view kOrList = ", or a comma-separated list";

}  // namespace

void TamselCommandLine::AddOptions(CLI::App& app, Options& options) {
  app.add_option(std::string(kOutgroupRateSetting.option), options.outgroupRate,
                 "outgroup share: " + kOutgroupRateSetting.NamesJoined("|") + std::string(kOrList))
      ->capture_default_str();
  app.add_option(
         std::string(kDistributionSetting.option), options.distribution,
         "population distribution: " + kDistributionSetting.NamesJoined("|") + std::string(kOrList))
      ->capture_default_str();
  app.add_option(std::string(kRunsSetting.option), options.runs, "runs of 5 periods per job")
      ->capture_default_str();
  AddRunOptions(app, options.run, ct::perception::batch::TamselJobSet::kJobs);
}

JobSet<TamselSettings> TamselCommandLine::ReadJobSet(const Options& options) {
  // The settings are read last option first, as the tool always has, so that a command line
  // with several faults is refused for the same one.
  const std::int32_t runs = ReadOptionValue(kRunsSetting, options.runs);
  const std::vector<PopulationDistribution> distributions =
      ReadSettingList(kDistributionSetting, options.distribution);
  const std::vector<double> outgroupRates =
      ReadSettingList(kOutgroupRateSetting, options.outgroupRate);
  JobSet<TamselSettings> jobSet;
  for (const double outgroupRate : outgroupRates) {
    for (const PopulationDistribution distribution : distributions)
      jobSet.combinations.push_back(TamselSettings{{outgroupRate, distribution}, runs});
  }
  jobSet.run = ReadRunOptions(options.run, ct::perception::batch::TamselJobSet::kJobs);
  return jobSet;
}

}  // namespace ct::cli::tamsel
