// A Latin hypercube: N points in which each factor's range, cut into N equal strata, holds
// exactly one point in each stratum. Each factor takes its own random order of the strata
// and a uniform place within each, so any two factors are paired at random.
#pragma once

#include <cstdint>
#include <span>

#include "common/designs/design.h"

namespace ct::designs {

// N >= 1 points of the factors (at least one), from the seed alone. The draws, in order: for
// each factor, a random order of the strata (Fisher-Yates from the last place down), then
// each point's place within its stratum.
Design LatinHypercube(std::uint64_t seed, std::span<const DesignFactor> factors,
                      std::size_t points);

}  // namespace ct::designs
