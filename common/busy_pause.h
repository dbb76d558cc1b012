// The programs' pauses are counted, not timed: so many empty countdown steps, whose
// length follows the speed of the processor. The counter is volatile so the optimiser
// must really run every step.
#pragma once

#include <cstdint>

namespace ct {

// outer x middle countdowns, each from `inner` to 0.
inline void busyCountdown(std::int64_t outer, std::int64_t middle, std::int64_t inner) {
  for (std::int64_t i = 0; i < outer; ++i) {
    for (std::int64_t j = 0; j < middle; ++j) {
      volatile std::int64_t counter = inner;
      while (counter > 0)
        counter = counter - 1;
    }
  }
}

}  // namespace ct
