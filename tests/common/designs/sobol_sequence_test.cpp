// The Sobol' sequence's defining properties: the first points by hand; each dimension's
// direction numbers odd, below 2^b and continued by its polynomial's recurrence; the first
// 2^m points (and each later block of 2^m) filling every interval of length 2^-m of each
// dimension once; every pair of dimensions a (t, m, 2)-net with t no more than the sum of
// their polynomials' degrees less one each, the first two dimensions with t = 0; no point
// repeated; stepping point to point the same as the definition; and the direction numbers
// pinned, as every Sobol' design's points follow from them.
#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "common/designs/primitive_polynomials.h"
#include "common/designs/sobol_sequence.h"

namespace {

using ct::designs::PolynomialDegree;
using ct::designs::SobolSequence;

constexpr int kBits = SobolSequence::kBits;

double At(const SobolSequence& sequence, std::uint64_t n, std::size_t d) {
  return sequence.Word(n, d) * 0x1p-32;
}

// The degree of a dimension's polynomial; the first dimension's generator is that of x.
int DegreeOf(const SobolSequence& sequence, std::size_t d) {
  return d == 0 ? 1 : PolynomialDegree(sequence.polynomial(d));
}

TEST(SobolSequence, FirstPointsByHand) {
  const SobolSequence sequence(2);
  // Dimension 1 halves its intervals; dimension 2 (x + 1, m = 1, 3, 5, 15) has v = 1/2, 3/4,
  // 5/8, 15/16, summed over the bits of the Gray codes 0, 1, 3, 2, 6, 7, 5, 4.
  const double first[] = {0, 0.5, 0.75, 0.25, 0.375, 0.875, 0.625, 0.125};
  const double second[] = {0, 0.5, 0.25, 0.75, 0.375, 0.875, 0.125, 0.625};
  for (std::uint64_t n = 0; n < 8; ++n) {
    EXPECT_EQ(At(sequence, n, 0), first[n]) << "point " << n;
    EXPECT_EQ(At(sequence, n, 1), second[n]) << "point " << n;
  }
}

TEST(SobolSequence, DirectionNumbersFollowTheirPolynomials) {
  const SobolSequence sequence(SobolSequence::kMostDimensions);
  for (std::size_t d = 1; d < sequence.dimensions(); ++d) {
    const std::uint32_t polynomial = sequence.polynomial(d);
    const int s = PolynomialDegree(polynomial);
    ASSERT_GE(s, 1);
    std::vector<std::uint64_t> m(kBits + 1);
    for (int b = 1; b <= kBits; ++b)
      m[static_cast<std::size_t>(b)] = sequence.direction(d, b) >> (kBits - b);
    for (int b = 1; b <= kBits; ++b) {
      const std::uint64_t mb = m[static_cast<std::size_t>(b)];
      EXPECT_EQ(mb % 2, 1u) << "dimension " << d << " b " << b;
      EXPECT_LT(mb, std::uint64_t{1} << b) << "dimension " << d << " b " << b;
      EXPECT_EQ(std::uint64_t{mb} << (kBits - b), sequence.direction(d, b));
      if (b <= s) continue;
      // m_b = 2 a_1 m_(b-1) ^ ... ^ 2^(s-1) a_(s-1) m_(b-s+1) ^ 2^s m_(b-s) ^ m_(b-s)
      std::uint64_t expected =
          (m[static_cast<std::size_t>(b - s)] << s) ^ m[static_cast<std::size_t>(b - s)];
      for (int j = 1; j < s; ++j) {
        if ((polynomial >> (s - j)) & 1u) expected ^= m[static_cast<std::size_t>(b - j)] << j;
      }
      EXPECT_EQ(mb, expected) << "dimension " << d << " b " << b;
    }
  }
  // The polynomials are the primitive ones in order, each dimension its own.
  for (std::size_t d = 2; d < sequence.dimensions(); ++d)
    EXPECT_LT(sequence.polynomial(d - 1), sequence.polynomial(d));
}

TEST(SobolSequence, EachDimensionFillsItsIntervalsOnce) {
  const std::size_t dimensions = 128;
  const SobolSequence sequence(dimensions);
  for (std::size_t d = 0; d < dimensions; ++d) {
    for (int m = 0; m <= 12; ++m) {
      const std::uint64_t count = std::uint64_t{1} << m;
      for (const std::uint64_t block : {std::uint64_t{0}, std::uint64_t{5}}) {
        std::vector<int> filled(count, 0);
        for (std::uint64_t n = block * count; n < (block + 1) * count; ++n)
          ++filled[m == 0 ? 0 : sequence.Word(n, d) >> (kBits - m)];
        EXPECT_TRUE(std::all_of(filled.begin(), filled.end(), [](int c) { return c == 1; }))
            << "dimension " << d << ", 2^" << m << " points of block " << block;
      }
    }
  }
}

// Whether every elementary interval of the two dimensions of area 2^-q, [i / 2^a, (i + 1) / 2^a)
// x [j / 2^b, (j + 1) / 2^b) with a + b = q, holds 2^(m - q) of the first 2^m points.
bool FillsElementaryIntervals(const std::vector<std::uint32_t>& x,
                              const std::vector<std::uint32_t>& y, int m, int q) {
  for (int a = 0; a <= q; ++a) {
    const int b = q - a;
    std::vector<int> counts(std::size_t{1} << q, 0);
    for (std::size_t n = 0; n < (std::size_t{1} << m); ++n) {
      const std::uint32_t i = a == 0 ? 0 : x[n] >> (kBits - a);
      const std::uint32_t j = b == 0 ? 0 : y[n] >> (kBits - b);
      ++counts[(std::size_t{i} << b) | j];
    }
    const int each = 1 << (m - q);
    if (!std::all_of(counts.begin(), counts.end(), [&](int c) { return c == each; })) return false;
  }
  return true;
}

TEST(SobolSequence, PairsOfDimensionsAreNetsOfTheirQuality) {
  const std::size_t dimensions = 24;
  const int most = 10;
  const SobolSequence sequence(dimensions);
  std::vector<std::vector<std::uint32_t>> words(dimensions);
  for (std::size_t d = 0; d < dimensions; ++d)
    for (std::uint64_t n = 0; n < (std::uint64_t{1} << most); ++n)
      words[d].push_back(sequence.Word(n, d));
  for (std::size_t d = 0; d < dimensions; ++d) {
    for (std::size_t e = d + 1; e < dimensions; ++e) {
      const int t = DegreeOf(sequence, d) - 1 + DegreeOf(sequence, e) - 1;
      for (int m = 1; m <= most; ++m) {
        const int q = std::max(0, m - t);
        EXPECT_TRUE(FillsElementaryIntervals(words[d], words[e], m, q))
            << "dimensions " << d << " and " << e << ", 2^" << m << " points, t " << t;
      }
    }
  }
  // The first two dimensions: a (0, 2)-sequence, every elementary interval of area 2^-m
  // holding one of the first 2^m points.
  const SobolSequence two(2);
  std::vector<std::uint32_t> x;
  std::vector<std::uint32_t> y;
  for (std::uint64_t n = 0; n < (std::uint64_t{1} << 14); ++n) {
    x.push_back(two.Word(n, 0));
    y.push_back(two.Word(n, 1));
  }
  for (int m = 1; m <= 14; ++m)
    EXPECT_TRUE(FillsElementaryIntervals(x, y, m, m)) << "2^" << m << " points";
}

TEST(SobolSequence, NoPointRepeatsAndSteppingFollowsTheDefinition) {
  const std::size_t dimensions = 40;
  const SobolSequence sequence(dimensions);
  std::vector<std::uint32_t> words(dimensions, 0u);
  std::set<std::vector<std::uint32_t>> seen;
  for (std::uint64_t n = 0; n < (std::uint64_t{1} << 14); ++n) {
    if (n > 0) sequence.Advance(n - 1, words);
    for (std::size_t d = 0; d < dimensions; ++d)
      ASSERT_EQ(words[d], sequence.Word(n, d)) << "point " << n << " dimension " << d;
    EXPECT_TRUE(seen.insert(words).second) << "point " << n;
  }
}

TEST(SobolSequence, RefusesDimensionsItDoesNotHave) {
  EXPECT_THROW(SobolSequence(0), std::invalid_argument);
  EXPECT_THROW(SobolSequence(SobolSequence::kMostDimensions + 1), std::invalid_argument);
  const SobolSequence sequence(1);
  std::vector<std::uint32_t> words(1, 0u);
  EXPECT_THROW(sequence.Advance(SobolSequence::kMostPoints - 1, words), std::out_of_range);
}

// The direction numbers of every dimension, digested (FNV-1a): every Sobol' design's points
// follow from them, on every front end alike. A change here changes every such design.
TEST(SobolSequence, DirectionNumbersArePinned) {
  const SobolSequence sequence(SobolSequence::kMostDimensions);
  std::uint64_t digest = 0xcbf29ce484222325ull;
  for (std::size_t d = 0; d < sequence.dimensions(); ++d) {
    for (int b = 1; b <= kBits; ++b) {
      digest ^= sequence.direction(d, b);
      digest *= 0x100000001b3ull;
    }
  }
  EXPECT_EQ(digest, 10743007900284901737ull);
}

}  // namespace
