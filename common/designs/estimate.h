// An estimate of a design's estimator (a Sobol' index, a Morris measure) with its bootstrap
// 95 % interval, and how the bootstrap is drawn. A value is missing where the points' results
// cannot give it (a statistic with no spread, too few complete base rows or trajectories).
#pragma once

#include <cstdint>
#include <optional>

#include "common/designs/design_settings.h"

namespace ct::designs {

struct Interval {
  double low = 0.0;
  double high = 0.0;

  bool operator==(const Interval&) const = default;
};

struct Estimate {
  std::optional<double> value;
  std::optional<Interval> interval;

  bool operator==(const Estimate&) const = default;
};

// The bootstrap behind the intervals: the experiment's seed (each resample draws from
// ResampleSeed(seed, b)) and the number of resamples.
struct Bootstrap {
  std::uint64_t seed = 0;
  int resamples = kResamplesSetting.standard;
};

}  // namespace ct::designs
