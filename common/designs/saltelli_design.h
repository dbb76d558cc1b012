// Saltelli's scheme for first-order and total Sobol' indices of k factors on a Sobol'
// sequence of 2k dimensions: base row j takes the sequence's point j, its first k
// coordinates as row j of matrix A and the other k as row j of matrix B; A_B^(i) is A with
// column i taken from B. N base rows give N (k + 2) points, laid out as design.h says.
//
// The sequence is shifted by a random digital shift from the seed (each dimension's words
// XORed with one random word), which keeps its strata filled exactly as the sequence's own
// (a shift by XOR maps the intervals of 2^-m onto each other) and makes each point uniform
// over the cube, so designs of different seeds are independent replicates. A coordinate
// stands at the middle of its 32-bit cell, (w + 1/2) / 2^32, never at 0 or 1 exactly.
#pragma once

#include <cstdint>
#include <span>

#include "common/designs/design.h"

namespace ct::designs {

// N >= 1 base rows of the factors (1 to SobolSequence::kMostDimensions / 2 of them), from the
// seed alone; the draws are the 2k shift words, dimension by dimension. N a power of 2 fills
// the sequence's strata exactly.
Design SaltelliDesign(std::uint64_t seed, std::span<const DesignFactor> factors,
                      std::size_t baseRows);

}  // namespace ct::designs
