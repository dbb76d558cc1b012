/*
 * Draws one random shift word for each of the sequence's 2k dimensions, then walks the base rows
 * in order, carrying the current point's words from one row to the next. Each point gives every
 * factor a pair of values, a and b. These are spread over the row's block of k + 2 consecutive
 * points.
 */
#include "common/designs/saltelli_design.h"

#include <vector>

#include "common/designs/design_seeds.h"
#include "common/designs/sobol_sequence.h"
#include "common/random_source.h"

namespace ct::designs {

namespace {

// The unit coordinate at the middle of a word's cell.
double Coordinate(std::uint32_t word) {
  // Word 0 gives 2^-33 and the largest word 1 - 2^-33.
  return (static_cast<double>(word) + 0.5) * 0x1p-32;
}

}  // namespace

Design SaltelliDesign(std::uint64_t seed, std::span<const DesignFactor> factors,
                      std::size_t baseRows) {
  const std::size_t k = factors.size();
  Design design;
  design.kind = DesignKind::Sobol;
  design.factors.assign(factors.begin(), factors.end());
  design.points = PointTable(baseRows * (k + 2), k);
  design.groups = baseRows;

  const SobolSequence sequence(2 * k);
  RandomSource random(DesignPointsSeed(seed));
  std::vector<std::uint32_t> shift(2 * k);
  for (std::uint32_t& word : shift)
    word = static_cast<std::uint32_t>(random.uniform() * 0x1p32);

  std::vector<std::uint32_t> words(2 * k, 0u);  // point 0 of the sequence
  for (std::size_t row = 0; row < baseRows; ++row) {
    // The words still hold point row - 1, so rows cannot be skipped or reordered.
    if (row > 0) sequence.Advance(row - 1, words);
    const std::size_t first = row * (k + 2);
    for (std::size_t i = 0; i < k; ++i) {
      const double a = FactorValue(factors[i], Coordinate(words[i] ^ shift[i]));
      const double b = FactorValue(factors[i], Coordinate(words[k + i] ^ shift[k + i]));
      design.points.at(first + kSaltelliRowOfA, i) = a;
      design.points.at(first + kSaltelliRowOfB, i) = b;
      // With k = 2, base row 3 starts at point 12 and its mixed points are (b0, a1) and (a0, b1).
      for (std::size_t mixed = 0; mixed < k; ++mixed)
        design.points.at(first + kSaltelliFirstMixedRow + mixed, i) = mixed == i ? b : a;
    }
  }
  return design;
}

}  // namespace ct::designs
