// The factor of the 95 % intervals, t(0.975, df), against the printed tables to their last
// digit, and on the 2^-30 grid that gives every front end the same bits.
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "common/statistics/t_quantile.h"

namespace {

using ct::statistics::TQuantile975;

TEST(TQuantile975, IsTheTablesValue) {
  struct Case {
    std::int64_t df;
    double table;  // four decimals, as the tables print it
  };
  const Case cases[] = {{1, 12.7062}, {2, 4.3027},   {4, 2.7764},      {9, 2.2622},
                        {29, 2.0452}, {199, 1.9720}, {100000, 1.9600}, {100000000, 1.9600}};
  for (const Case& c : cases)
    EXPECT_NEAR(TQuantile975(c.df), c.table, 5e-5) << "df " << c.df;
}

TEST(TQuantile975, LiesOnTheGridAndFallsWithTheDegreesOfFreedom) {
  double previous = TQuantile975(1);
  for (std::int64_t df = 2; df <= 2000; ++df) {
    const double t = TQuantile975(df);
    EXPECT_EQ(t * 0x1p30, std::nearbyint(t * 0x1p30)) << "df " << df;
    EXPECT_LE(t, previous) << "df " << df;
    previous = t;
  }
}

}  // namespace
