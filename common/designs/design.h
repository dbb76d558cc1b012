// A design: the points at which an experiment runs its jobs, with what its estimators need to
// know of how they were drawn. The points are in the factors' own units, one row a point; the
// settings a design does not vary keep the values the experiment gives them.
#pragma once

#include <cstddef>
#include <vector>

#include "common/designs/design_factor.h"
#include "common/designs/point_table.h"

namespace ct::designs {

enum class DesignKind {
  LatinHypercube,  // N points, each factor's range cut into N strata, one point in each
  Sobol,           // Saltelli's scheme on a Sobol' sequence: first-order and total indices
  Morris,          // trajectories of one-factor-at-a-time steps: elementary effects
  File,            // a user's own points, read from a design file
};

// One step of a Morris trajectory: the factor it moves and by how much on the unit grid
// (+delta or -delta).
struct MorrisStep {
  std::size_t factor = 0;
  double change = 0.0;

  bool operator==(const MorrisStep&) const = default;
};

// The points of a Sobol' design, base row j (counted from 0) of k factors, start at
// j * (k + 2): first the row of matrix A, then the row of matrix B, then the k rows of
// A_B^(i), A's row with factor i taken from B's (i = 0 .. k - 1).
inline constexpr std::size_t kSaltelliRowOfA = 0;
inline constexpr std::size_t kSaltelliRowOfB = 1;
inline constexpr std::size_t kSaltelliFirstMixedRow = 2;

struct Design {
  DesignKind kind = DesignKind::File;
  std::vector<DesignFactor> factors;
  PointTable points;
  // What the estimators resample: the Sobol' design's base rows, the Morris design's
  // trajectories; for the other designs, the points.
  std::size_t groups = 0;
  // Morris only: the grid's levels p, the step delta = p / (2 (p - 1)) on the unit grid, and
  // the steps of trajectory t (counted from 0) as steps[t * k .. t * k + k - 1]; trajectory t
  // has the k + 1 points from t * (k + 1), step s leading from its point s to point s + 1.
  int levels = 0;
  double delta = 0.0;
  std::vector<MorrisStep> steps;

  std::size_t PointsPerGroup() const { return groups == 0 ? 0 : points.points() / groups; }
};

}  // namespace ct::designs
