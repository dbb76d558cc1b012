// A factor of a design: a setting the design varies, over a continuous range low..high in the
// setting's own units ("bias" 0..5 points, "hire_women" 0.3..0.7). Every design draws its
// points in the unit cube, one coordinate u in [0, 1] a factor, and places them in the
// factors' ranges here, so the same seed gives the same points whatever the ranges.
//
// A whole-number factor (members per period 10..30) or a named one (the population's bell,
// skew, bimodal) would take its L values as L equal strata of the unit coordinate: value
// number LevelIndex(u, L), counted from 0. A Latin hypercube of N points, N a multiple of L,
// then gives each value to N / L points, and a Morris design on a p-level grid with p = L
// visits each value. Only continuous factors are drawn today.
#pragma once

#include <cmath>
#include <cstddef>
#include <string>

namespace ct::designs {

struct DesignFactor {
  std::string name;  // the setting's field: "bias"
  double low = 0.0;
  double high = 1.0;

  bool operator==(const DesignFactor&) const = default;
};

// The value at unit coordinate u: low at 0 and high at 1 exactly, linear between.
inline double FactorValue(const DesignFactor& factor, double u) {
  return (1.0 - u) * factor.low + u * factor.high;
}

// The stratum of u among `levels` equal strata of [0, 1], 0 .. levels - 1 (u = 1 in the last).
inline std::size_t LevelIndex(double u, std::size_t levels) {
  const double stratum = std::floor(u * static_cast<double>(levels));
  if (stratum <= 0.0) return 0;
  const auto index = static_cast<std::size_t>(stratum);
  return index < levels ? index : levels - 1;
}

}  // namespace ct::designs
