// One member of a period's population, and equally one exemplar in the observer's memory:
// a stored entry is a whole copy of the member as it was in the period it was stored.
#pragma once

#include <cstdint>

namespace ct::perception {

struct TMember {
  std::uint8_t Group = 0;     // 1 ingroup, 2 outgroup
  std::uint8_t Category = 0;  // trait category 1 to 7; 1 and 7 are the extremes
  double Weight = 0.0;        // 1.0 for every drawn member; recall adds these up
};

}  // namespace ct::perception
