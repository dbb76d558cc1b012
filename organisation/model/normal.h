// Normally distributed scores by the polar method. Every call draws at least one fresh
// pair of uniforms and uses only the deviate from the first of them.
#pragma once

#include <cmath>

#include "common/uniform_source.h"

namespace ct::organisation {

// The random part of the polar method: a point of the square [-1, 1)^2 that falls inside
// the unit circle and off its centre, and its squared distance s from the centre.
struct PolarPoint {
  double x;
  double s;
};

// Draws pairs of uniforms, first u1 and then u2, until the point (2 u1 - 1, 2 u2 - 1) is
// accepted; a point with s exactly 1 is.
template <UniformSource Source>
PolarPoint DrawPolarPoint(Source& source) {
  PolarPoint point;
  do {
    const double u1 = source.uniform();
    const double u2 = source.uniform();
    point.x = 2.0 * u1 - 1.0;
    const double y = 2.0 * u2 - 1.0;
    point.s = point.x * point.x + y * y;
  } while (point.s > 1.0 || point.s == 0.0);
  return point;
}

// The deviate of an accepted point, scaled to the mean and standard deviation.
inline double NormalOf(PolarPoint point, double mean, double standardDeviation) {
  const double f = std::sqrt(-2.0 * std::log(point.s) / point.s);
  return point.x * f * standardDeviation + mean;
}

template <UniformSource Source>
double normal(Source& source, double mean, double standardDeviation) {
  return NormalOf(DrawPolarPoint(source), mean, standardDeviation);
}

}  // namespace ct::organisation
