// The settings of one Tamsel2 combination and how they are read from the command line:
// the outgroup share, the population distribution and the runs per job. --rate and
// --dist take comma-separated lists; the batch runs every combination, rate varying
// slowest, then the distribution.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "perception/model/population_distributions.h"

namespace ct::cli::tamsel {

using ct::perception::PopulationDistribution;

struct TamselSettings {
  double rate = 0.1;  // the outgroup's share: 0.05, 0.1, 0.2 or 0.4
  PopulationDistribution dist = PopulationDistribution::Bell;
  int runs = 1000;

  friend bool operator==(const TamselSettings&, const TamselSettings&) = default;
};

// Throw UsageError naming the option when an item is not allowed.
std::vector<double> ParseRates(const std::string& text);  // 5%|10%|20%|40%
std::vector<PopulationDistribution> ParseDistributions(
    const std::string& text);  // bell|skew|bimodal

std::vector<TamselSettings> Combinations(const std::vector<double>& rates,
                                         const std::vector<PopulationDistribution>& distributions,
                                         int runs);

std::string RateName(double rate);
std::string DistributionName(PopulationDistribution distribution);

nlohmann::json SettingsToJson(const TamselSettings& settings);
TamselSettings SettingsFromJson(const nlohmann::json& json);  // throws on a bad record

}  // namespace ct::cli::tamsel
