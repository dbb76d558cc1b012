// The settings of one Clarvel combination and how they are read from the command line:
// the shape, the men's bonus in points and the chance of leaving per period. Each option
// takes a comma-separated list; the batch runs every combination, shape varying slowest,
// then bias, then turnover.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "organisation/model/settings.h"

namespace ct::cli::clarvel {

using ClarvelSettings = ct::organisation::OrganisationSettings;
using ct::organisation::Shape;

// Throw UsageError naming the option when an item is not allowed.
std::vector<Shape> ParseShapes(const std::string& text);      // pyramid|rectangle
std::vector<double> ParseBiases(const std::string& text);     // 1%|5%|points >= 0
std::vector<double> ParseTurnovers(const std::string& text);  // 0 < p < 1

std::vector<ClarvelSettings> Combinations(const std::vector<Shape>& shapes,
                                          const std::vector<double>& biases,
                                          const std::vector<double>& turnovers);

std::string ShapeName(Shape shape);

nlohmann::json SettingsToJson(const ClarvelSettings& settings);
ClarvelSettings SettingsFromJson(const nlohmann::json& json);  // throws on a bad record

}  // namespace ct::cli::clarvel
