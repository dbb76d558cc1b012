#include "cli/tamsel/tamsel_settings.h"

#include <array>
#include <stdexcept>

#include "cli/common/option_values.h"
#include "cli/common/usage_error.h"

namespace ct::cli::tamsel {

namespace {

constexpr std::array<const char*, 4> kRateNames{"5%", "10%", "20%", "40%"};
constexpr std::array<const char*, 3> kDistributionNames{"bell", "skew", "bimodal"};

template <std::size_t N>
int ItemOf(const std::array<const char*, N>& names, const std::string& name) {
  for (std::size_t item = 0; item < N; ++item) {
    if (name == names[item]) return static_cast<int>(item);
  }
  return -1;
}

template <std::size_t N>
std::vector<int> ParseItems(const std::string& option, const std::string& text,
                            const std::array<const char*, N>& names) {
  std::string allowed;
  for (const char* name : names)
    allowed += std::string(allowed.empty() ? "" : ", ") + name;
  allowed += ", or a comma-separated list of them";
  const std::vector<std::string> items = SplitList(text);
  if (items.empty())
    throw UsageError(option + ": '" + text + "' is not a list; allowed: " + allowed);
  std::vector<int> result;
  for (const std::string& item : items) {
    const int index = ItemOf(names, item);
    if (index < 0)
      throw UsageError(option + ": '" + item + "' is not allowed; allowed: " + allowed);
    result.push_back(index);
  }
  return result;
}

}  // namespace

std::vector<int> ParseRates(const std::string& text) {
  return ParseItems("--rate", text, kRateNames);
}

std::vector<int> ParseDistributions(const std::string& text) {
  return ParseItems("--dist", text, kDistributionNames);
}

std::vector<TamselSettings> Combinations(const std::vector<int>& rates,
                                         const std::vector<int>& distributions, int runs) {
  std::vector<TamselSettings> combinations;
  for (const int rate : rates) {
    for (const int distribution : distributions)
      combinations.push_back(TamselSettings{rate, distribution, runs});
  }
  return combinations;
}

std::string RateName(int rateItem) {
  return kRateNames[static_cast<std::size_t>(rateItem)];
}

std::string DistributionName(int distItem) {
  return kDistributionNames[static_cast<std::size_t>(distItem)];
}

nlohmann::json SettingsToJson(const TamselSettings& settings) {
  return {{"rate", RateName(settings.rateItem)},
          {"dist", DistributionName(settings.distItem)},
          {"runs", settings.runs}};
}

TamselSettings SettingsFromJson(const nlohmann::json& json) {
  TamselSettings settings;
  settings.rateItem = ItemOf(kRateNames, json.at("rate").get<std::string>());
  settings.distItem = ItemOf(kDistributionNames, json.at("dist").get<std::string>());
  settings.runs = json.at("runs").get<int>();
  if (settings.rateItem < 0 || settings.distItem < 0 || settings.runs < 1)
    throw std::invalid_argument("settings out of range");
  return settings;
}

}  // namespace ct::cli::tamsel
