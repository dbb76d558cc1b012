// The settings of a perception job in the model's own terms, read once at its start, and
// the table of each: the outgroup's share of each period's members, which gives the number
// of outgroup members in every period, the population distribution the members are drawn
// from, and the number of runs a Tamsel2 job makes.
#pragma once

#include <array>
#include <cstdint>

#include "common/rounding.h"
#include "common/setting_table.h"
#include "perception/model/job_state.h"
#include "perception/model/population_distributions.h"

namespace ct::perception {

// Item i of the window's OutRate stands for kOutgroupRateNames[i]; the window shows the
// first with a leading space.
inline constexpr std::array<NamedValue<double>, 4> kOutgroupRateNames{{
    {"5%", 0.05, " 5%"},
    {"10%", 0.1},
    {"20%", 0.2},
    {"40%", 0.4},
}};
inline constexpr std::array kOutgroupRates = ValuesOf(kOutgroupRateNames);
inline constexpr Setting<double> kOutgroupRateSetting{.option = "--rate",
                                                      .field = "rate",
                                                      .names = kOutgroupRateNames,
                                                      .standard = kOutgroupRates[1]};

// Item i of the window's DistPop stands for kDistributionNames[i].
inline constexpr std::array<NamedValue<PopulationDistribution>, kPopDistributionCount>
    kDistributionNames{{
        {"bell", PopulationDistribution::Bell},
        {"skew", PopulationDistribution::Skew},
        {"bimodal", PopulationDistribution::Bimodal},
    }};
inline constexpr Setting<PopulationDistribution> kDistributionSetting{
    .option = "--dist",
    .field = "dist",
    .names = kDistributionNames,
    .standard = PopulationDistribution::Bell};

// The runs of a Tamsel2 job: 1000 in the window, a setting of the tools.
inline constexpr WholeSetting<std::int32_t> kRunsSetting{"--runs", "runs", 1, 10'000'000, 1000};

struct PerceptionSettings {
  double outgroupRate = kOutgroupRateSetting.standard;
  PopulationDistribution distribution = kDistributionSetting.standard;

  friend bool operator==(const PerceptionSettings&, const PerceptionSettings&) = default;
};

// The settings of a Tamsel2 job of the command-line tool and the browser: the model's, and
// the number of runs.
struct TamselSettings : PerceptionSettings {
  std::int32_t runs = kRunsSetting.standard;

  friend bool operator==(const TamselSettings&, const TamselSettings&) = default;
};

inline void ReadSettings(JobState& state, const PerceptionSettings& settings) {
  state.OutgroupRate = settings.outgroupRate;
  state.OutgroupSize = static_cast<std::uint8_t>(
      ct::roundHalfEven(static_cast<double>(kMembersPerPeriod) * state.OutgroupRate));
  state.Distribution = settings.distribution;
}

}  // namespace ct::perception
