/*
 * Builds each trajectory in whole grid levels and turns them into factor values only when a point
 * is written. The points and the signed steps are stored in matching order, trajectory by
 * trajectory, so that an estimator can pair each step with the two points around it.
 */
#include "common/designs/morris_design.h"

#include <numeric>
#include <utility>
#include <vector>

#include "common/designs/design_seeds.h"
#include "common/random_source.h"

namespace ct::designs {

Design MorrisDesign(std::uint64_t seed, std::span<const DesignFactor> factors,
                    std::size_t trajectories, int levels) {
  const std::size_t k = factors.size();
  const int half = levels / 2;  // delta in grid steps
  const double lastLevel = static_cast<double>(levels - 1);
  Design design;
  design.kind = DesignKind::Morris;
  design.factors.assign(factors.begin(), factors.end());
  design.points = PointTable(trajectories * (k + 1), k);
  design.groups = trajectories;
  design.levels = levels;
  // With 4 levels, half is 2 and delta is 2/3 of the range.
  design.delta = static_cast<double>(half) / lastLevel;
  design.steps.reserve(trajectories * k);

  RandomSource random(DesignPointsSeed(seed));
  std::vector<int> level(k);  // each factor's grid level at the trajectory's current point
  std::vector<int> moves(k);  // +half or -half
  std::vector<std::size_t> order(k);
  for (std::size_t t = 0; t < trajectories; ++t) {
    for (std::size_t i = 0; i < k; ++i) {
      const int base = static_cast<int>(random.below(static_cast<std::uint32_t>(half)));
      const bool up = random.below(2) == 1;
      // With 4 levels, a factor moving up goes from 0 or 1 to 2 or 3, and one moving down the
      // reverse.
      level[i] = up ? base : base + half;
      moves[i] = up ? half : -half;
    }
    std::iota(order.begin(), order.end(), std::size_t{0});
    for (std::size_t place = k - 1; place > 0; --place)
      std::swap(order[place], order[random.below(static_cast<std::uint32_t>(place + 1))]);

    const std::size_t first = t * (k + 1);
    for (std::size_t s = 0; s <= k; ++s) {
      // Point 0 is the start and records no step, so step s of trajectory t, counted from 0,
      // stands at t * k + s.
      if (s > 0) {
        const std::size_t moved = order[s - 1];
        level[moved] += moves[moved];
        design.steps.push_back(MorrisStep{moved, moves[moved] > 0 ? design.delta : -design.delta});
      }
      // Recomputing from whole levels gives an unmoved factor exactly the same value as in the
      // point before.
      for (std::size_t i = 0; i < k; ++i)
        design.points.at(first + s, i) =
            FactorValue(factors[i], static_cast<double>(level[i]) / lastLevel);
    }
  }
  return design;
}

}  // namespace ct::designs
