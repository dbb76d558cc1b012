// A Sobol' sequence of low-discrepancy points in the unit cube, from its definition: the
// first dimension halves its intervals again and again (0, 1/2, 3/4, 1/4, ...); every other
// dimension d takes the d-th primitive polynomial x^s + a_1 x^(s-1) + ... + a_(s-1) x + 1
// over GF(2) and initial direction numbers m_1 .. m_s, each m_b odd and below 2^b, and
// continues them by the polynomial's recurrence
//   m_b = 2 a_1 m_(b-1) ^ 4 a_2 m_(b-2) ^ ... ^ 2^(s-1) a_(s-1) m_(b-s+1) ^ 2^s m_(b-s) ^ m_(b-s)
// (^ adding over GF(2)). Point n in dimension d is the sum over GF(2) of the direction numbers
// v_b = m_b / 2^b of the bits b of n's Gray code n ^ (n >> 1). The first 2^m points then fill
// every interval [i / 2^m, (i + 1) / 2^m) of each dimension once.
//
// The initial direction numbers are drawn once from a fixed splitmix64 stream, the same in
// every build: they are part of the sequence, and a change to them changes every Sobol'
// design's points.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ct::designs {

class SobolSequence {
 public:
  // Coordinates are fractions of 32 bits: a word w stands for w / 2^32.
  static constexpr int kBits = 32;
  static constexpr std::size_t kMostDimensions = 1024;
  // The points the 32 bits tell apart.
  static constexpr std::uint64_t kMostPoints = std::uint64_t{1} << kBits;

  // The sequence's first `dimensions` dimensions, 1 .. kMostDimensions.
  explicit SobolSequence(std::size_t dimensions);

  std::size_t dimensions() const { return directions_.size(); }

  // The polynomial of a dimension (counted from 0), as a word whose bit i is the coefficient
  // of x^i; 0 for the first dimension, which takes none.
  std::uint32_t polynomial(std::size_t dimension) const { return polynomials_[dimension]; }

  // Direction number v_b of a dimension for b = 1 .. kBits, as the word m_b 2^(32 - b).
  std::uint32_t direction(std::size_t dimension, int b) const {
    return directions_[dimension][static_cast<std::size_t>(b - 1)];
  }

  // Point n's coordinate in a dimension, straight from the definition.
  std::uint32_t Word(std::uint64_t index, std::size_t dimension) const;

  // Turns the words of point `index` (every dimension) into those of point index + 1: one
  // direction number each, as the Gray codes of consecutive n differ in one bit.
  void Advance(std::uint64_t index, std::span<std::uint32_t> words) const;

 private:
  std::vector<std::uint32_t> polynomials_;
  std::vector<std::array<std::uint32_t, kBits>> directions_;
};

}  // namespace ct::designs
