// Rounding of reals to integers as every model and chart does it: to the nearest
// integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -0.5 -> 0).
#pragma once

#include <cmath>

namespace ct {

inline int roundHalfEven(double value) {
  const double whole = std::floor(value);
  const double fraction = value - whole;
  double result = whole;
  if (fraction > 0.5) {
    result = whole + 1.0;
  } else if (fraction == 0.5) {
    result = std::fmod(whole, 2.0) == 0.0 ? whole : whole + 1.0;
  }
  return static_cast<int>(result);
}

}  // namespace ct
