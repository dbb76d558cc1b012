#include "cli/clarvel/clarvel_tool.h"

#include <vector>

#include <CLI/CLI.hpp>

#include "cli/common/option_values.h"
#include "organisation/model/job_length.h"

namespace ct::cli::clarvel {

namespace {

using ct::organisation::kBiasSetting;
using ct::organisation::kLeaveChanceSetting;
using ct::organisation::kMaxPeriodsSetting;
using ct::organisation::kShapeSetting;
using ct::organisation::Shape;
using ct::setting_text::Number;
using ct::setting_text::NumberWithUnit;

constexpr std::string_view kOrList = "; or a comma-separated list";

// "the men's bonus: 1% (2.01 points), 5% (4.58) or any number of points >= 0"
std::string BiasHelp() {
  std::string help = "the men's bonus: ";
  for (std::size_t i = 0; i < kBiasSetting.names.size(); ++i) {
    const auto& named = kBiasSetting.names[i];
    if (i > 0) help += ", ";
    help += std::string(named.name) + " (" +
            (i == 0 ? NumberWithUnit(named.value, kBiasSetting.unit) : Number(named.value)) + ")";
  }
  return help + " or any number of " + std::string(kBiasSetting.unit) +
         " >= " + Number(kBiasSetting.numbers->low) + std::string(kOrList);
}

std::string LeaveChanceHelp() {
  return "chance of leaving per period, " + Number(kLeaveChanceSetting.numbers->low) + " < p < " +
         Number(kLeaveChanceSetting.numbers->high) + std::string(kOrList);
}

// Each leave chance must let most jobs finish within the period limit; the refusal names the
// item as typed.
void CheckEveryLeaveChanceCanFinish(const std::string& text,
                                    const std::vector<double>& leaveChances,
                                    std::int32_t maxPeriods) {
  const std::vector<std::string> items = SplitList(text);
  for (std::size_t i = 0; i < leaveChances.size(); ++i) {
    if (const auto refusal = ct::organisation::TooLowLeaveChance(
            leaveChances[i], items[i], kLeaveChanceSetting.option, maxPeriods,
            kMaxPeriodsSetting.option))
      throw UsageError(*refusal);
  }
}

}  // namespace

void ClarvelCommandLine::AddOptions(CLI::App& app, Options& options) {
  app.add_option(std::string(kShapeSetting.option), options.shape,
                 kShapeSetting.NamesJoined("|") + ", or a comma-separated list")
      ->capture_default_str();
  app.add_option(std::string(kBiasSetting.option), options.bias, BiasHelp())->capture_default_str();
  app.add_option(std::string(kLeaveChanceSetting.option), options.leaveChance, LeaveChanceHelp())
      ->capture_default_str();
  app.add_option(std::string(kMaxPeriodsSetting.option), options.maxPeriods,
                 "periods after which a job that has not replaced the whole first staff is "
                 "stopped, counted as unfinished and left out of the statistics; a turnover at "
                 "which most jobs would be stopped is refused")
      ->capture_default_str();
  AddRunOptions(app, options.run, ct::organisation::ClarvelJobSet::kJobs);
  app.add_option("--series", options.series,
                 "CSV file of the trajectory: one row per combination, job, period and level");
}

JobSet<ClarvelSettings> ClarvelCommandLine::ReadJobSet(const Options& options) {
  // The lists are read last option first, as the tool always has, so that a command line
  // with several faults is refused for the same one.
  const std::int32_t maxPeriods = ReadOptionValue(kMaxPeriodsSetting, options.maxPeriods);
  const std::vector<double> leaveChances =
      ReadSettingList(kLeaveChanceSetting, options.leaveChance);
  CheckEveryLeaveChanceCanFinish(options.leaveChance, leaveChances, maxPeriods);
  const std::vector<double> biases = ReadSettingList(kBiasSetting, options.bias);
  const std::vector<Shape> shapes = ReadSettingList(kShapeSetting, options.shape);
  JobSet<ClarvelSettings> jobSet;
  for (const Shape shape : shapes) {
    for (const double bias : biases) {
      for (const double leaveChance : leaveChances)
        jobSet.combinations.push_back(ClarvelSettings{{shape, bias, leaveChance}, maxPeriods});
    }
  }
  jobSet.run = ReadRunOptions(options.run, ct::organisation::ClarvelJobSet::kJobs);
  if (options.series &&
      (options.series->empty() || *options.series == "-" || options.series == options.run.output))
    throw UsageError("--series: '" + *options.series +
                     "' is not allowed; allowed: a file other than the --output file");
  return jobSet;
}

ClarvelSeries ClarvelCommandLine::OpenSeries(const Options& options,
                                             const JobSet<ClarvelSettings>& jobSet) {
  if (!options.series) return ClarvelSeries();
  return ClarvelSeries(*options.series, jobSet);
}

}  // namespace ct::cli::clarvel
