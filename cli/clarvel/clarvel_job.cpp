#include "cli/clarvel/clarvel_job.h"

#include <limits>
#include <stdexcept>

#include <CLI/CLI.hpp>

#include "cli/common/option_values.h"

namespace ct::cli::clarvel {

namespace {

using nlohmann::json;

constexpr std::array<NamedValue<Shape>, 2> kShapeNames{{
    {"pyramid", Shape::Pyramid},
    {"rectangle", Shape::Rectangle},
}};
constexpr SettingList<Shape> kShapes{"--shape", kShapeNames};

constexpr std::array<NamedValue<double>, 2> kBiasNames{{
    {"1%", ct::organisation::kOnePercentBias, "2.01 points"},
    {"5%", ct::organisation::kFivePercentBias, "4.58 points"},
}};
constexpr SettingList<double> kBiases{
    "--bias", kBiasNames,
    NumberRange{0.0, Bound::Closed, std::numeric_limits<double>::infinity(), Bound::Open,
                "a number of points >= 0"}};

constexpr SettingList<double> kTurnovers{
    "--turnover",
    {},
    NumberRange{0.0, Bound::Open, 1.0, Bound::Open, "a chance p with 0 < p < 1, e.g. 0.15"}};

}  // namespace

std::string ShapeName(Shape shape) {
  return NameOf(kShapes.names, shape);
}

void ClarvelJob::AddOptions(CLI::App& app, Options& options) {
  app.add_option("--shape", options.shape, "pyramid|rectangle, or a comma-separated list")
      ->capture_default_str();
  app.add_option("--bias", options.bias,
                 "the men's bonus: 1% (2.01 points), 5% (4.58) or any number of points >= 0; "
                 "or a comma-separated list")
      ->capture_default_str();
  app.add_option("--turnover", options.turnover,
                 "chance of leaving per period, 0 < p < 1; or a comma-separated list")
      ->capture_default_str();
  AddRunOptions(app, options.run, "100");
  app.add_option("--series", options.series,
                 "CSV file of the trajectory: one row per combination, job, period and level");
}

JobSet<ClarvelSettings> ClarvelJob::ReadJobSet(const Options& options) {
  // The lists are read last option first, as the tool always has, so that a command line
  // with several faults is refused for the same one.
  const std::vector<double> turnovers = ParseSettingList(kTurnovers, options.turnover);
  const std::vector<double> biases = ParseSettingList(kBiases, options.bias);
  const std::vector<Shape> shapes = ParseSettingList(kShapes, options.shape);
  JobSet<ClarvelSettings> jobSet;
  for (const Shape shape : shapes) {
    for (const double bias : biases) {
      for (const double turnover : turnovers)
        jobSet.combinations.push_back(ClarvelSettings{shape, bias, turnover});
    }
  }
  jobSet.run = ReadRunOptions(options.run);
  if (options.series == "-" || (!options.series.empty() && options.series == options.run.output))
    throw UsageError("--series: '" + options.series +
                     "' is not allowed; allowed: a file other than the --output file");
  return jobSet;
}

json ClarvelJob::SettingsToJson(const Settings& settings) {
  return {{"shape", ShapeName(settings.shape)},
          {"bias", settings.bias},
          {"turnover", settings.leaveChance}};
}

ClarvelSettings ClarvelJob::SettingsFromJson(const json& record) {
  const Shape* shape = FindNamed(kShapes.names, record.at("shape").get<std::string>());
  if (shape == nullptr) throw std::invalid_argument("unknown shape");
  const ClarvelSettings settings{*shape, record.at("bias").get<double>(),
                                 record.at("turnover").get<double>()};
  if (!kBiases.numbers->Holds(settings.bias) || !kTurnovers.numbers->Holds(settings.leaveChance))
    throw std::invalid_argument("settings out of range");
  return settings;
}

json ClarvelJob::JobToJson(int job, const JobResult& result) {
  json women = json::array();
  json meanScore = json::array();
  for (int level = 1; level <= kLevels; ++level) {
    women.push_back(result.women[level]);
    meanScore.push_back(result.meanScore[level]);
  }
  return {{"job", job},
          {"periods", result.periods},
          {"women", std::move(women)},
          {"mean_score", std::move(meanScore)}};
}

ClarvelJobResult ClarvelJob::JobFromJson(const json& record) {
  ClarvelJobResult result;
  result.periods = record.at("periods").get<int>();
  const json& women = record.at("women");
  const json& meanScore = record.at("mean_score");
  if (result.periods < 1 || women.size() != kLevels || meanScore.size() != kLevels)
    throw std::invalid_argument("job record of the wrong shape");
  for (int level = 1; level <= kLevels; ++level) {
    result.women[level] = women.at(level - 1).get<int>();
    result.meanScore[level] = meanScore.at(level - 1).get<double>();
  }
  return result;
}

}  // namespace ct::cli::clarvel
