// Reading the job's settings at its start: the outgroup share chosen in OutRate and the
// number of outgroup members it gives in every period. Tamsel2 also resets its run counter
// here, Tamsel1 its missing flags.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "common/rounding.h"
#include "perception/model/job_state.h"

namespace ct::perception {

// Which program's job reads the settings: the two differ only in what they reset.
enum class JobVariant {
  Tamsel2Batch,      // resets RunNo
  Tamsel1SingleRun,  // clears the ten Missing flags
};

inline constexpr std::array<double, 4> kOutgroupRates{0.05, 0.1, 0.2, 0.4};

inline void ReadSettings(JobState& state, int outRateItem, JobVariant variant) {
  assert(outRateItem >= 0 && outRateItem < static_cast<int>(kOutgroupRates.size()));
  state.OutgroupRate = kOutgroupRates[static_cast<std::size_t>(outRateItem)];
  state.OutgroupSize = static_cast<std::uint8_t>(
      ct::roundHalfEven(static_cast<double>(kMembersPerPeriod) * state.OutgroupRate));

  switch (variant) {
    case JobVariant::Tamsel2Batch:
      state.RunNo = 0;
      break;
    case JobVariant::Tamsel1SingleRun:
      state.Missing = {};
      break;
  }
}

}  // namespace ct::perception
