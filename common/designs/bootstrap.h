// The percentile bootstrap of a design's estimators: each resample draws as many of the
// design's groups (a Sobol' design's base rows, a Morris design's trajectories) as it has,
// with replacement, from a generator of its own seeded from the experiment's seed and the
// resample's number; the estimator is computed on each resample, and the 95 % interval runs
// from the 2.5th to the 97.5th percentile of those estimates.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/designs/estimate.h"

namespace ct::designs {

// Resample b's groups: rows.size() draws among 0 .. groups - 1 (groups >= 1).
void DrawResample(std::uint64_t seed, std::uint64_t resample, std::size_t groups,
                  std::span<std::size_t> rows);

// The q-quantile (0 <= q <= 1) of the values, interpolated linearly between the order
// statistics at (n - 1) q; the values are sorted in place. At least one value.
double Quantile(std::span<double> values, double q);

// The 2.5th and 97.5th percentiles of the resamples' estimates; none without any.
std::optional<Interval> PercentileInterval(std::vector<double> estimates);

}  // namespace ct::designs
