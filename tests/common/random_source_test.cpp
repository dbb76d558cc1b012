/*
 * Checks the range, resolution, repeatability and mean of a seeded generator's draws. Each test
 * makes its own sources from fixed seeds, so the statistical checks see the same draws on every
 * run.
 */
#include "common/random_source.h"

#include <cmath>
#include <set>

#include <gtest/gtest.h>

namespace {

TEST(RandomSource, UniformIsAMultipleOfTwoToTheMinus32InUnitInterval) {
  ct::RandomSource source(12345);
  for (int i = 0; i < 100000; ++i) {
    const double u = source.uniform();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    // Scaling by a power of two is exact in a double, so a fraction here can only come from the
    // draw.
    const double scaled = u * 0x1p32;
    ASSERT_EQ(scaled, std::floor(scaled)) << "draw " << i << " has more than 32 bits";
  }
}

TEST(RandomSource, BelowStaysInRangeAndReachesEveryValue) {
  ct::RandomSource source(7);
  std::set<std::uint32_t> seen;
  for (int i = 0; i < 10000; ++i) {
    const std::uint32_t k = source.below(20);
    ASSERT_LT(k, 20u);
    seen.insert(k);
  }
  // Each value is expected about 500 times in 10000 draws.
  EXPECT_EQ(seen.size(), 20u);
  EXPECT_EQ(source.below(1), 0u);
}

TEST(RandomSource, SameSeedSameSequenceOtherSeedOtherSequence) {
  ct::RandomSource a(42), b(42), c(43);
  int differences = 0;
  for (int i = 0; i < 100; ++i) {
    const double x = a.uniform();
    EXPECT_EQ(x, b.uniform());
    differences += x != c.uniform();
  }
  EXPECT_GT(differences, 90);
  a.reseed(42);
  b.reseed(42);
  EXPECT_EQ(a.below(1000), b.below(1000));
}

TEST(RandomSource, MeanOfManyDrawsIsNearOneHalf) {
  ct::RandomSource source(2024);
  double sum = 0.0;
  constexpr int kDraws = 200000;
  for (int i = 0; i < kDraws; ++i)
    sum += source.uniform();
  // The standard error is about 0.289 / sqrt(200000) = 0.00065, so the tolerance is over seven of
  // them.
  EXPECT_NEAR(sum / kDraws, 0.5, 0.005);
}

}  // namespace
