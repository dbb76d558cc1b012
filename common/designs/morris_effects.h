// Morris's measures of each factor for one statistic, from its value at every point of a
// Morris design (morris_design.h). Each step of a trajectory moves one factor i by +-delta on
// the unit grid and gives that factor's elementary effect
//   EE_i = (f(point after) - f(point before)) / (+-delta),
// the statistic's change per change of the factor across its whole range (for f = c x_i with
// x_i from low to high, EE_i = c (high - low)), so the factors' effects compare whatever their
// units. Over the r trajectories: mu, the mean of EE_i (its sign the direction of the
// effect); mu*, the mean of |EE_i| (its size, where effects of both signs would cancel in mu);
// and sigma, their standard deviation (with r - 1; spread from interactions or curvature).
// Each comes with its bootstrap 95 % interval over resamples of the trajectories.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "common/designs/design.h"
#include "common/designs/estimate.h"

namespace ct::designs {

struct MorrisEffect {
  Estimate mu;
  Estimate muStar;
  Estimate sigma;

  bool operator==(const MorrisEffect&) const = default;
};

struct MorrisEffects {
  std::vector<MorrisEffect> factors;  // in the design's order of factors
  std::size_t trajectories = 0;       // those with a value at each of their points

  bool operator==(const MorrisEffects&) const = default;
};

// The measures from a Morris design and the statistic's value at each of its points (none at
// a point that gave none: its trajectory is left out). mu and mu* are missing without a
// complete trajectory, sigma and every interval with fewer than two. Throws std::invalid_argument
// for a design of another kind or a count of values other than its points'.
MorrisEffects EstimateMorrisEffects(const Design& design,
                                    std::span<const std::optional<double>> values,
                                    const Bootstrap& bootstrap);

}  // namespace ct::designs
