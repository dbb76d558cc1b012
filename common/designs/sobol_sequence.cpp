#include "common/designs/sobol_sequence.h"

#include <bit>
#include <stdexcept>

#include "common/designs/primitive_polynomials.h"
#include "common/job_seed.h"

namespace ct::designs {

namespace {

// The stream the initial direction numbers are drawn from: fixed for good.
constexpr std::uint64_t kDirectionStream = 0x736F'626F'6C64'6972ull;  // "soboldir"

// An odd m_b below 2^b for dimension d.
std::uint32_t InitialDirection(std::size_t dimension, int b) {
  const std::uint64_t draw =
      SplitMix64(SplitMix64(kDirectionStream ^ dimension) ^ static_cast<std::uint64_t>(b));
  const std::uint64_t below = std::uint64_t{1} << (b - 1);  // the m_b odd below 2^b
  return static_cast<std::uint32_t>(2 * (draw % below) + 1);
}

}  // namespace

SobolSequence::SobolSequence(std::size_t dimensions) {
  if (dimensions < 1 || dimensions > kMostDimensions)
    throw std::invalid_argument("a Sobol' sequence has 1 to 1024 dimensions");
  polynomials_.assign(1, 0u);
  const std::vector<std::uint32_t> found = PrimitivePolynomials(dimensions - 1);
  polynomials_.insert(polynomials_.end(), found.begin(), found.end());

  directions_.resize(dimensions);
  for (int b = 1; b <= kBits; ++b)
    directions_[0][static_cast<std::size_t>(b - 1)] = std::uint32_t{1} << (kBits - b);
  for (std::size_t d = 1; d < dimensions; ++d) {
    const std::uint32_t poly = polynomials_[d];
    const int s = PolynomialDegree(poly);
    std::array<std::uint32_t, kBits>& v = directions_[d];
    for (int b = 1; b <= kBits; ++b) {
      std::uint32_t word;
      if (b <= s) {
        word = InitialDirection(d, b) << (kBits - b);
      } else {
        // v_b = v_(b-s) ^ (v_(b-s) >> s) ^ sum over j of a_j v_(b-j), a_j the coefficient of
        // x^(s-j).
        const std::uint32_t back = v[static_cast<std::size_t>(b - s - 1)];
        word = back ^ (back >> s);
        for (int j = 1; j < s; ++j) {
          if ((poly >> (s - j)) & 1u) word ^= v[static_cast<std::size_t>(b - j - 1)];
        }
      }
      v[static_cast<std::size_t>(b - 1)] = word;
    }
  }
}

std::uint32_t SobolSequence::Word(std::uint64_t index, std::size_t dimension) const {
  std::uint64_t gray = index ^ (index >> 1);
  std::uint32_t word = 0;
  for (int b = 1; gray != 0 && b <= kBits; ++b, gray >>= 1) {
    if (gray & 1u) word ^= direction(dimension, b);
  }
  return word;
}

void SobolSequence::Advance(std::uint64_t index, std::span<std::uint32_t> words) const {
  const int b = std::countr_one(index) + 1;  // the bit in which the Gray codes differ
  if (b > kBits) throw std::out_of_range("a Sobol' sequence has 2^32 points");
  for (std::size_t d = 0; d < words.size(); ++d)
    words[d] ^= direction(d, b);
}

}  // namespace ct::designs
