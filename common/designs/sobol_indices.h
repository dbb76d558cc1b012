// First-order and total Sobol' indices of each factor for one statistic, from its value at
// every point of a Sobol' design (Saltelli's scheme, saltelli_design.h). With f the
// statistic's values at the base rows' points of A, B and A_B^(i), N complete base rows and V
// the variance of the 2N values at A and B:
//   first order (Saltelli 2010):  S_i  = (1/N) sum_j f(B)_j (f(A_B^(i))_j - f(A)_j) / V
//   total (Jansen 1999):          ST_i = (1/2N) sum_j (f(A)_j - f(A_B^(i))_j)^2 / V
// S_i is the share of the statistic's variance that factor i explains alone, ST_i the share
// in which it takes part at all. The values are centred on their mean over A and B first,
// which leaves both estimators' expectations as they are and keeps a large mean from
// swamping the differences. Each index comes with its bootstrap 95 % interval over
// resamples of the base rows.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "common/designs/design.h"
#include "common/designs/estimate.h"

namespace ct::designs {

struct SobolIndex {
  Estimate firstOrder;
  Estimate total;

  bool operator==(const SobolIndex&) const = default;
};

struct SobolIndices {
  std::vector<SobolIndex> factors;  // in the design's order of factors
  std::size_t baseRows = 0;         // the base rows with a value at each of their points
  std::optional<double> variance;   // V over those rows; none where they are fewer than two

  bool operator==(const SobolIndices&) const = default;
};

// The indices from a Sobol' design and the statistic's value at each of its points (none at
// a point that gave none: its base row is left out). The indices are missing where fewer
// than two base rows are complete or the statistic does not vary over them; an interval
// takes the resamples in which the statistic varies. Throws std::invalid_argument for a
// design of another kind or a count of values other than its points'.
SobolIndices EstimateSobolIndices(const Design& design,
                                  std::span<const std::optional<double>> values,
                                  const Bootstrap& bootstrap);

}  // namespace ct::designs
