/*
 * Draws bootstrap resamples and turns their estimates into an interval. Each resample seeds its
 * own generator, so it can be drawn alone and in any order with the same outcome.
 */
#include "common/designs/bootstrap.h"

#include <algorithm>
#include <cmath>

#include "common/designs/design_seeds.h"
#include "common/random_source.h"

namespace ct::designs {

void DrawResample(std::uint64_t seed, std::uint64_t resample, std::size_t groups,
                  std::span<std::size_t> rows) {
  RandomSource random(ResampleSeed(seed, resample));
  const auto count = static_cast<std::uint32_t>(groups);
  for (std::size_t& row : rows)
    row = random.below(count);
}

double Quantile(std::span<double> values, double q) {
  std::sort(values.begin(), values.end());
  // With 5 values and q = 0.025 the place is 0.1, a tenth of the way from the smallest value to
  // the next.
  const double place = q * static_cast<double>(values.size() - 1);
  const double below = std::floor(place);
  const auto at = static_cast<std::size_t>(below);
  // The last value has no right-hand neighbour; q = 1 and a single value end here.
  if (at + 1 >= values.size()) return values.back();
  return values[at] + (place - below) * (values[at + 1] - values[at]);
}

std::optional<Interval> PercentileInterval(std::vector<double> estimates) {
  if (estimates.empty()) return std::nullopt;
  const double low = Quantile(estimates, 0.025);
  const double high = Quantile(estimates, 0.975);
  return Interval{low, high};
}

}  // namespace ct::designs
