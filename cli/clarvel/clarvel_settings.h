// The settings of one Clarvel combination and how they are read from the command line:
// the shape, the men's bonus in points and the chance of leaving per period. Each option
// takes a comma-separated list; the batch runs every combination, shape varying slowest,
// then bias, then turnover.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ct::cli::clarvel {

struct ClarvelSettings {
  int shapeItem = 0;  // 0 Pyramid, 1 Rectangle, as the window's OrgForm items
  double bias = 4.58;
  double turnover = 0.15;

  friend bool operator==(const ClarvelSettings&, const ClarvelSettings&) = default;
};

// Throw UsageError naming the option when an item is not allowed.
std::vector<int> ParseShapes(const std::string& text);        // pyramid|rectangle
std::vector<double> ParseBiases(const std::string& text);     // 1%|5%|points >= 0
std::vector<double> ParseTurnovers(const std::string& text);  // 0 < p < 1

std::vector<ClarvelSettings> Combinations(const std::vector<int>& shapes,
                                          const std::vector<double>& biases,
                                          const std::vector<double>& turnovers);

std::string ShapeName(int shapeItem);

nlohmann::json SettingsToJson(const ClarvelSettings& settings);
ClarvelSettings SettingsFromJson(const nlohmann::json& json);  // throws on a bad record

}  // namespace ct::cli::clarvel
