/*
 * Translates the batch's settings between text and values in both directions. Two constant tables
 * of name and value pairs drive all of it: parsing and record reading go from name to value, and
 * record writing goes back from value to name. A record therefore uses the same words as the
 * command line, and a new rate or distribution needs only its table row here.
 */
#include "cli/tamsel/tamsel_settings.h"

#include <array>
#include <stdexcept>

#include "cli/common/option_values.h"
#include "cli/common/usage_error.h"
#include "perception/model/settings.h"

namespace ct::cli::tamsel {

namespace {

template <class Value>
struct Named {
  const char* name;
  Value value;
};

// The values are the model's own constants, not retyped numbers. RateName compares doubles with
// ==, which works for a rate copied from this table but may miss one reached by arithmetic.
constexpr std::array<Named<double>, 4> kRates{{{"5%", ct::perception::kOutgroupRates[0]},
                                               {"10%", ct::perception::kOutgroupRates[1]},
                                               {"20%", ct::perception::kOutgroupRates[2]},
                                               {"40%", ct::perception::kOutgroupRates[3]}}};
constexpr std::array<Named<PopulationDistribution>, 3> kDistributions{
    {{"bell", PopulationDistribution::Bell},
     {"skew", PopulationDistribution::Skew},
     {"bimodal", PopulationDistribution::Bimodal}}};

// The pointer leads into the table passed in, so that table must outlive it; here the tables are
// constants that last as long as the program. An unknown name gives nullptr, and each caller has
// to check for it.
template <class Value, std::size_t N>
const Named<Value>* Find(const std::array<Named<Value>, N>& names, const std::string& name) {
  for (const Named<Value>& entry : names) {
    if (name == entry.name) return &entry;
  }
  return nullptr;
}

template <class Value, std::size_t N>
std::vector<Value> ParseItems(const std::string& option, const std::string& text,
                              const std::array<Named<Value>, N>& names) {
  // Built before any item is checked because both refusals below end with it. For the rates it
  // reads "5%, 10%, 20%, 40%, or a comma-separated list of them".
  std::string allowed;
  for (const Named<Value>& entry : names)
    allowed += std::string(allowed.empty() ? "" : ", ") + entry.name;
  allowed += ", or a comma-separated list of them";
  const std::vector<std::string> items = SplitList(text);
  if (items.empty())
    throw UsageError(option + ": '" + text + "' is not a list; allowed: " + allowed);
  std::vector<Value> result;
  for (const std::string& item : items) {
    const Named<Value>* entry = Find(names, item);
    if (entry == nullptr)
      throw UsageError(option + ": '" + item + "' is not allowed; allowed: " + allowed);
    // Values keep the order in which they were typed, and repeats are not dropped here.
    result.push_back(entry->value);
  }
  return result;
}

template <class Value, std::size_t N>
std::string NameOf(const std::array<Named<Value>, N>& names, Value value) {
  for (const Named<Value>& entry : names) {
    if (entry.value == value) return entry.name;
  }
  // No table has a row named "?", so SettingsFromJson refuses a record written with it.
  return "?";
}

}  // namespace

std::vector<double> ParseRates(const std::string& text) {
  return ParseItems("--rate", text, kRates);
}

std::vector<PopulationDistribution> ParseDistributions(const std::string& text) {
  return ParseItems("--dist", text, kDistributions);
}

std::vector<TamselSettings> Combinations(const std::vector<double>& rates,
                                         const std::vector<PopulationDistribution>& distributions,
                                         int runs) {
  std::vector<TamselSettings> combinations;
  // Rates 5% and 10% with bell and skew give 5% bell, 5% skew, 10% bell, 10% skew. If either list
  // is empty there are no combinations.
  for (const double rate : rates) {
    for (const PopulationDistribution distribution : distributions)
      combinations.push_back(TamselSettings{rate, distribution, runs});
  }
  return combinations;
}

std::string RateName(double rate) {
  return NameOf(kRates, rate);
}

std::string DistributionName(PopulationDistribution distribution) {
  return NameOf(kDistributions, distribution);
}

nlohmann::json SettingsToJson(const TamselSettings& settings) {
  return {{"rate", RateName(settings.rate)},
          {"dist", DistributionName(settings.dist)},
          {"runs", settings.runs}};
}

TamselSettings SettingsFromJson(const nlohmann::json& json) {
  const auto* rate = Find(kRates, json.at("rate").get<std::string>());
  const auto* dist = Find(kDistributions, json.at("dist").get<std::string>());
  const int runs = json.at("runs").get<int>();
  // Names outside the tables and run counts below 1 end here, while a missing key or a value of
  // the wrong type has already thrown from the JSON library.
  if (rate == nullptr || dist == nullptr || runs < 1)
    throw std::invalid_argument("settings out of range");
  return TamselSettings{rate->value, dist->value, runs};
}

}  // namespace ct::cli::tamsel
