// Normally distributed scores by the polar method. Every call draws at least one fresh
// pair of uniforms and uses only the deviate from the first of them.
#pragma once

#include <cmath>

#include "common/uniform_source.h"

namespace ct::organisation {

template <UniformSource Source>
double normal(Source& source, double mean, double standardDeviation) {
  double x = 0.0;
  double s = 0.0;
  do {
    const double u1 = source.uniform();
    const double u2 = source.uniform();
    x = 2.0 * u1 - 1.0;
    const double y = 2.0 * u2 - 1.0;
    s = x * x + y * y;
  } while (s > 1.0 || s == 0.0);  // a pair with s exactly 1 is accepted
  const double f = std::sqrt(-2.0 * std::log(s) / s);
  return x * f * standardDeviation + mean;
}

}  // namespace ct::organisation
