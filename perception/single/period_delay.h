// Tamsel1's pause after each period, so that the period can be followed on the charts:
// 50,000 passes of 10,000 empty countdown steps. It is counted, not timed, so its length
// follows the speed of the processor, and it handles no window messages.
#pragma once

#include <cstdint>

#include "common/busy_pause.h"

namespace ct::perception {

inline constexpr std::int64_t kPeriodDelayPasses = 50'000;
inline constexpr std::int64_t kPeriodDelayStepsPerPass = 10'000;

inline void PeriodDelay() {
  busyCountdown(kPeriodDelayPasses, 1, kPeriodDelayStepsPerPass);
}

}  // namespace ct::perception
