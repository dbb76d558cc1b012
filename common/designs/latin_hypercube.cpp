/*
 * Fills the table one factor at a time from a single generator, so the order of the draws is part
 * of what a seed means: reordering them changes the points.
 */
#include "common/designs/latin_hypercube.h"

#include <numeric>
#include <utility>
#include <vector>

#include "common/designs/design_seeds.h"
#include "common/random_source.h"

namespace ct::designs {

Design LatinHypercube(std::uint64_t seed, std::span<const DesignFactor> factors,
                      std::size_t points) {
  Design design;
  design.kind = DesignKind::LatinHypercube;
  design.factors.assign(factors.begin(), factors.end());
  design.points = PointTable(points, factors.size());
  design.groups = points;

  RandomSource random(DesignPointsSeed(seed));
  std::vector<std::uint32_t> strata(points);
  const double count = static_cast<double>(points);
  for (std::size_t factor = 0; factor < factors.size(); ++factor) {
    std::iota(strata.begin(), strata.end(), std::uint32_t{0});
    // Needs at least one point, as points - 1 would wrap around at zero.
    for (std::size_t place = points - 1; place > 0; --place)
      std::swap(strata[place], strata[random.below(static_cast<std::uint32_t>(place + 1))]);
    for (std::size_t point = 0; point < points; ++point) {
      // With 4 points, stratum 2 and a draw of 0.5 give u = 2.5 / 4 = 0.625.
      const double u = (static_cast<double>(strata[point]) + random.uniform()) / count;
      design.points.at(point, factor) = FactorValue(factors[factor], u);
    }
  }
  return design;
}

}  // namespace ct::designs
