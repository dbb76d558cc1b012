/*
 * Turns the command line into Clarvel settings, and settings and job results into JSON and back.
 * AddOptions binds the options as text; after parsing, ReadJobSet checks them and expands the
 * lists into combinations. The JSON readers check each field again instead of relying on the
 * writer. The tables of names and ranges at the top serve both the command line and the JSON, so a
 * change there affects both.
 */
#include "cli/clarvel/clarvel_job.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include <CLI/CLI.hpp>

#include "cli/clarvel/job_length.h"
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
// Zero points, no bonus at all, is allowed; the open upper end leaves out infinity.
constexpr SettingList<double> kBiases{
    "--bias", kBiasNames,
    NumberRange{0.0, Bound::Closed, std::numeric_limits<double>::infinity(), Bound::Open,
                "a number of points >= 0"}};

// It has no named values, only the range. Both ends are open: at 0 nobody would ever leave, so the
// first staff could not be replaced.
constexpr SettingList<double> kTurnovers{
    "--turnover",
    {},
    NumberRange{0.0, Bound::Open, 1.0, Bound::Open, "a chance p with 0 < p < 1, e.g. 0.15"}};

// The lowest turnover allowed with a period limit, rounded up to three digits so that the
// number shown is itself allowed.
std::string LowestTurnoverText(std::int32_t maxPeriods) {
  const double lowest = LowestTurnover(maxPeriods);
  // One step of the third significant digit: for a lowest turnover of 0.01234 the logarithm's
  // floor is -2, so the unit is 0.0001.
  const double unit = std::pow(10.0, std::floor(std::log10(lowest)) - 2.0);
  char text[32];
  // 0.01234 is 123.4 units, rounded up to 124 and shown as 0.0124. The tiny factor lifts a value
  // that lands on a whole number of units to the next one, so that rounding error cannot leave the
  // number shown below the limit.
  std::snprintf(text, sizeof text, "%.3g", std::ceil(lowest / unit * (1.0 + 1e-9)) * unit);
  return text;
}

// Most jobs at a turnover below the lowest would be stopped at the limit: a job set of them
// says nothing and takes as long as the limit allows, so it is refused at once.
void CheckEveryTurnoverCanFinish(const std::string& text, const std::vector<double>& turnovers,
                                 std::int32_t maxPeriods) {
  // Split again only to quote the value as it was typed; the items must stand in the same order as
  // the parsed turnovers.
  const std::vector<std::string> items = SplitList(text);
  for (std::size_t i = 0; i < turnovers.size(); ++i) {
    if (turnovers[i] >= LowestTurnover(maxPeriods)) continue;
    throw UsageError("--turnover: '" + items[i] + "' is too low for --max-periods " +
                     std::to_string(maxPeriods) +
                     ": most jobs would be stopped there before the first staff is replaced; "
                     "allowed: a chance p with " +
                     LowestTurnoverText(maxPeriods) + " <= p < 1, or a larger --max-periods");
  }
}

}  // namespace

std::string ShapeName(Shape shape) {
  return NameOf(kShapes.names, shape);
}

// CLI11 fills the options when the command line is parsed, after this call, so they must outlive
// the parsing. The defaults shown in the help are the values the fields hold now.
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
  app.add_option("--max-periods", options.maxPeriods,
                 "periods after which a job that has not replaced the whole first staff is "
                 "stopped, counted as unfinished and left out of the statistics; a turnover at "
                 "which most jobs would be stopped is refused")
      ->capture_default_str();
  AddRunOptions(app, options.run, "100");
  app.add_option("--series", options.series,
                 "CSV file of the trajectory: one row per combination, job, period and level");
}

JobSet<ClarvelSettings> ClarvelJob::ReadJobSet(const Options& options) {
  // The lists are read last option first, as the tool always has, so that a command line
  // with several faults is refused for the same one.
  const auto maxPeriods =
      static_cast<std::int32_t>(ParseCount("--max-periods", options.maxPeriods, kMostMaxPeriods));
  // The period limit has to be read by now, because the check that follows measures each turnover
  // against it.
  const std::vector<double> turnovers = ParseSettingList(kTurnovers, options.turnover);
  CheckEveryTurnoverCanFinish(options.turnover, turnovers, maxPeriods);
  const std::vector<double> biases = ParseSettingList(kBiases, options.bias);
  const std::vector<Shape> shapes = ParseSettingList(kShapes, options.shape);
  JobSet<ClarvelSettings> jobSet;
  // Shape varies slowest and turnover fastest: two shapes, one bias and three turnovers give six
  // combinations, the first three with the first shape. This order fixes each combination's index
  // in the batch.
  for (const Shape shape : shapes) {
    for (const double bias : biases) {
      for (const double turnover : turnovers)
        jobSet.combinations.push_back(ClarvelSettings{{shape, bias, turnover}, maxPeriods});
    }
  }
  jobSet.run = ReadRunOptions(options.run);
  // An empty series means none was asked for, so it must not count as equal to an empty output.
  if (options.series == "-" || (!options.series.empty() && options.series == options.run.output))
    throw UsageError("--series: '" + options.series +
                     "' is not allowed; allowed: a file other than the --output file");
  return jobSet;
}

double ClarvelJob::ExpectedPeriods(const Settings& settings) {
  // The qualifier is needed: inside the class the plain name finds this member, which takes other
  // parameters, and not the function of the namespace.
  return clarvel::ExpectedPeriods(settings.leaveChance, settings.maxPeriods);
}

// The bias is stored as its points even if it was given by name, so "1%" comes back as the number
// and not as the name.
json ClarvelJob::SettingsToJson(const Settings& settings) {
  return {{"shape", ShapeName(settings.shape)},
          {"bias", settings.bias},
          {"turnover", settings.leaveChance},
          {"max_periods", settings.maxPeriods}};
}

ClarvelSettings ClarvelJob::SettingsFromJson(const Record& record) {
  const Record shapeField = record.Field("shape");
  const Shape* shape = FindNamed(kShapes.names, shapeField.Text());
  // The pointer is read further down without another test, which relies on Refuse not returning.
  if (shape == nullptr)
    shapeField.Refuse("is '" + shapeField.Text() + "', not pyramid or rectangle");
  ClarvelSettings settings;
  settings.shape = *shape;
  const Record bias = record.Field("bias");
  settings.bias = bias.Real();
  // The range is used without asking whether there is one: the bias and turnover tables both carry
  // a range and must keep it. The shape table has none.
  if (!kBiases.numbers->Holds(settings.bias))
    bias.Refuse("is out of range; allowed: a number of points >= 0");
  const Record turnover = record.Field("turnover");
  settings.leaveChance = turnover.Real();
  if (!kTurnovers.numbers->Holds(settings.leaveChance))
    turnover.Refuse("is out of range; allowed: a chance p with 0 < p < 1");
  settings.maxPeriods =
      static_cast<std::int32_t>(record.Field("max_periods").Whole(1, kMostMaxPeriods));
  return settings;
}

// A job stopped at the period limit is marked; a finished one, the usual, carries no mark.
json ClarvelJob::JobToJson(int job, const JobResult& result) {
  json women = json::array();
  json meanScore = json::array();
  // Levels count from 1 and JSON arrays from 0, so level 1 is written as the first item;
  // JobFromJson shifts the index back.
  for (int level = 1; level <= kLevels; ++level) {
    women.push_back(result.women[level]);
    meanScore.push_back(result.meanScore[level]);
  }
  json record = {{"job", job},
                 {"periods", result.periods},
                 {"women", std::move(women)},
                 {"mean_score", std::move(meanScore)}};
  if (!result.finished) record["unfinished"] = true;
  return record;
}

// Reads what JobToJson writes, except the job's number, which has no place in the result and is
// left to the caller.
ClarvelJobResult ClarvelJob::JobFromJson(const Record& record) {
  ClarvelJobResult result;
  result.periods = static_cast<int>(record.Field("periods").Whole(1, kMostMaxPeriods));
  const Record women = record.Field("women");
  const Record meanScore = record.Field("mean_score");
  // Both lengths are checked before any item is read, so a list that is too short or too long is
  // refused as a whole.
  women.Length(kLevels);
  meanScore.Length(kLevels);
  for (int level = 1; level <= kLevels; ++level) {
    const auto index = static_cast<std::size_t>(level - 1);
    result.women[level] = static_cast<int>(women.Item(index).Whole(0, ct::organisation::kSlots));
    result.meanScore[level] = meanScore.Item(index).Real();
  }
  // Without the mark, finished keeps the value a new ClarvelJobResult starts with, so that value
  // has to be true for the round trip to hold.
  if (const std::optional<Record> unfinished = record.OptionalField("unfinished"))
    result.finished = !unfinished->Flag();
  return result;
}

}  // namespace ct::cli::clarvel
