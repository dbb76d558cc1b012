// The settings of one Tamsel2 combination and how they are read from the command line:
// the outgroup share, the population distribution and the runs per job. --rate and
// --dist take comma-separated lists; the batch runs every combination, rate varying
// slowest, then the distribution.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ct::cli::tamsel {

struct TamselSettings {
  int rateItem = 1;  // OutRate items: 0 " 5%", 1 "10%", 2 "20%", 3 "40%"
  int distItem = 0;  // DistPop items: 0 bell, 1 skew, 2 bimodal
  int runs = 1000;

  friend bool operator==(const TamselSettings&, const TamselSettings&) = default;
};

// Throw UsageError naming the option when an item is not allowed.
std::vector<int> ParseRates(const std::string& text);          // 5%|10%|20%|40%
std::vector<int> ParseDistributions(const std::string& text);  // bell|skew|bimodal

std::vector<TamselSettings> Combinations(const std::vector<int>& rates,
                                         const std::vector<int>& distributions, int runs);

std::string RateName(int rateItem);
std::string DistributionName(int distItem);

nlohmann::json SettingsToJson(const TamselSettings& settings);
TamselSettings SettingsFromJson(const nlohmann::json& json);  // throws on a bad record

}  // namespace ct::cli::tamsel
