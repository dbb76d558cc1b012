/*
 * Reads lists of shapes, biases and turnovers from option text, crosses them into combinations,
 * and converts a combination to JSON and back. The parsers keep the items in the order SplitList
 * gives them, duplicates included, and the first bad item stops them with a UsageError.
 * SettingsFromJson checks the ranges again, since a record does not pass through the parsers.
 */
#include "cli/clarvel/clarvel_settings.h"

#include <stdexcept>

#include "cli/common/option_values.h"
#include "cli/common/usage_error.h"
#include "organisation/model/organisation.h"

namespace ct::cli::clarvel {

namespace {

// Splits an option's text and refuses one that yields no items, so a parser that returns has at
// least one value and the product in Combinations does not collapse to nothing.
std::vector<std::string> Items(const std::string& option, const std::string& text,
                               const std::string& allowed) {
  std::vector<std::string> items = SplitList(text);
  if (items.empty())
    throw UsageError(option + ": '" + text + "' is not a list; allowed: " + allowed);
  return items;
}

}  // namespace

std::vector<Shape> ParseShapes(const std::string& text) {
  const std::string allowed = "pyramid, rectangle, or a comma-separated list of them";
  std::vector<Shape> shapes;
  for (const std::string& item : Items("--shape", text, allowed)) {
    if (item == "pyramid") {
      shapes.push_back(Shape::Pyramid);
    } else if (item == "rectangle") {
      shapes.push_back(Shape::Rectangle);
    } else {
      throw UsageError("--shape: '" + item + "' is not allowed; allowed: " + allowed);
    }
  }
  return shapes;
}

std::vector<double> ParseBiases(const std::string& text) {
  const std::string allowed =
      "1% (2.01 points), 5% (4.58 points), a number of points >= 0, "
      "or a comma-separated list of them";
  std::vector<double> biases;
  // The two percent names are matched as text first; anything else must read as a number of
  // points. The >= 0 test is false for NaN, so that is refused too.
  for (const std::string& item : Items("--bias", text, allowed)) {
    if (item == "1%") {
      biases.push_back(ct::organisation::kOnePercentBias);
    } else if (item == "5%") {
      biases.push_back(ct::organisation::kFivePercentBias);
    } else if (const auto points = ParseRealNumber(item); points && *points >= 0.0) {
      biases.push_back(*points);
    } else {
      throw UsageError("--bias: '" + item + "' is not allowed; allowed: " + allowed);
    }
  }
  return biases;
}

std::vector<double> ParseTurnovers(const std::string& text) {
  const std::string allowed =
      "a chance p with 0 < p < 1, e.g. 0.15, or a comma-separated list of them";
  std::vector<double> turnovers;
  for (const std::string& item : Items("--turnover", text, allowed)) {
    const auto chance = ParseRealNumber(item);
    // Written as a negated range so that NaN, which fails both comparisons, is refused along with
    // 0 and 1.
    if (!chance || !(*chance > 0.0 && *chance < 1.0))
      throw UsageError("--turnover: '" + item + "' is out of range; allowed: " + allowed);
    turnovers.push_back(*chance);
  }
  return turnovers;
}

std::vector<ClarvelSettings> Combinations(const std::vector<Shape>& shapes,
                                          const std::vector<double>& biases,
                                          const std::vector<double>& turnovers) {
  std::vector<ClarvelSettings> combinations;
  // 2 shapes, 1 bias and 3 turnovers give 6 combinations: the 3 turnovers of the first shape, then
  // those of the second.
  for (const Shape shape : shapes) {
    for (const double bias : biases) {
      for (const double turnover : turnovers)
        combinations.push_back(ClarvelSettings{shape, bias, turnover});
    }
  }
  return combinations;
}

std::string ShapeName(Shape shape) {
  return shape == Shape::Pyramid ? "pyramid" : "rectangle";
}

nlohmann::json SettingsToJson(const ClarvelSettings& settings) {
  return {{"shape", ShapeName(settings.shape)},
          {"bias", settings.bias},
          {"turnover", settings.leaveChance}};
}

ClarvelSettings SettingsFromJson(const nlohmann::json& json) {
  ClarvelSettings settings;
  const std::string shape = json.at("shape").get<std::string>();
  // Checked before the mapping below, which would otherwise read an unknown name as Rectangle.
  if (shape != "pyramid" && shape != "rectangle") throw std::invalid_argument("unknown shape");
  settings.shape = shape == "pyramid" ? Shape::Pyramid : Shape::Rectangle;
  settings.bias = json.at("bias").get<double>();
  settings.leaveChance = json.at("turnover").get<double>();
  if (!(settings.bias >= 0.0) || !(settings.leaveChance > 0.0 && settings.leaveChance < 1.0))
    throw std::invalid_argument("settings out of range");
  return settings;
}

}  // namespace ct::cli::clarvel
