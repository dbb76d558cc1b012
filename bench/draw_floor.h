// The floor under a job: the same number of draws from the random source and nothing
// else, plus, for Clarvel, the logarithm and square root that each normal score costs.
#pragma once

#include <cmath>
#include <cstdint>

#include "common/random_source.h"

namespace ct::bench {

struct DrawCounts {
  std::int64_t uniforms = 0;
  std::int64_t belows = 0;   // uniform integers in [0, 20)
  std::int64_t normals = 0;  // each one logarithm and one square root
};

inline double DrawsAlone(const DrawCounts& counts, std::uint64_t seed) {
  RandomSource source(seed);
  double sum = 0.0;
  std::int64_t logs = counts.normals;
  for (std::int64_t i = 0; i < counts.uniforms; ++i) {
    const double u = source.uniform();
    if (logs > 0) {
      --logs;
      const double s = u + 0x1p-33;  // in (0, 1), as the polar method's s is
      sum += std::sqrt(-2.0 * std::log(s) / s);
    } else {
      sum += u;
    }
  }
  for (std::int64_t i = 0; i < counts.belows; ++i)
    sum += source.below(20);
  return sum;
}

}  // namespace ct::bench
