// The settings of a perception job in the model's own terms, read once at its start: the
// outgroup's share of each period's members, which gives the number of outgroup members
// in every period, and the population distribution the members are drawn from.
#pragma once

#include <array>
#include <cstdint>

#include "common/rounding.h"
#include "perception/model/job_state.h"
#include "perception/model/population_distributions.h"

namespace ct::perception {

// The outgroup shares the programs offer: " 5%", "10%", "20%" and "40%".
inline constexpr std::array<double, 4> kOutgroupRates{0.05, 0.1, 0.2, 0.4};

struct PerceptionSettings {
  double outgroupRate = 0.1;
  PopulationDistribution distribution = PopulationDistribution::Bell;

  friend bool operator==(const PerceptionSettings&, const PerceptionSettings&) = default;
};

inline void ReadSettings(JobState& state, const PerceptionSettings& settings) {
  state.OutgroupRate = settings.outgroupRate;
  state.OutgroupSize = static_cast<std::uint8_t>(
      ct::roundHalfEven(static_cast<double>(kMembersPerPeriod) * state.OutgroupRate));
  state.Distribution = settings.distribution;
}

}  // namespace ct::perception
