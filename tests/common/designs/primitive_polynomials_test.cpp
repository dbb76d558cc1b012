// The primitive polynomials over GF(2): the search against the definition itself (the powers
// of x modulo the polynomial run through all 2^d - 1 non-zero remainders before coming back
// to 1), the well-known small ones, and the count of each degree, phi(2^d - 1) / d.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "common/designs/primitive_polynomials.h"

namespace {

using ct::designs::IsPrimitive;
using ct::designs::PolynomialDegree;
using ct::designs::PrimitivePolynomials;

// The number of steps of multiplying by x, modulo the polynomial, that bring 1 back to 1.
std::uint64_t OrderOfX(std::uint32_t polynomial) {
  const int degree = PolynomialDegree(polynomial);
  std::uint64_t remainder = 1;
  std::uint64_t steps = 0;
  do {
    remainder <<= 1;
    if ((remainder >> degree) & 1u) remainder ^= polynomial;
    ++steps;
  } while (remainder != 1 && steps <= (std::uint64_t{1} << degree));
  return steps;
}

std::uint64_t EulerPhi(std::uint64_t n) {
  std::uint64_t phi = n;
  for (std::uint64_t p = 2; p * p <= n; ++p) {
    if (n % p != 0) continue;
    while (n % p == 0)
      n /= p;
    phi -= phi / p;
  }
  if (n > 1) phi -= phi / n;
  return phi;
}

TEST(PrimitivePolynomials, AreThoseWhosePowersOfXRunThroughEveryRemainder) {
  for (std::uint32_t polynomial = 3; polynomial < (1u << 12); polynomial += 2) {
    const int degree = PolynomialDegree(polynomial);
    const bool full = OrderOfX(polynomial) == (std::uint64_t{1} << degree) - 1;
    EXPECT_EQ(IsPrimitive(polynomial), full) << "polynomial " << polynomial;
  }
}

TEST(PrimitivePolynomials, KnownSmallOnesAndImpostors) {
  struct Case {
    std::uint32_t polynomial;
    bool primitive;
  };
  const Case cases[] = {
      {0b11, true},        // x + 1
      {0b111, true},       // x^2 + x + 1
      {0b101, false},      // x^2 + 1 = (x + 1)^2
      {0b1011, true},      // x^3 + x + 1
      {0b1101, true},      // x^3 + x^2 + 1
      {0b10011, true},     // x^4 + x + 1
      {0b11111, false},    // x^4 + x^3 + x^2 + x + 1: irreducible, but x has order 5
      {0b1001001, false},  // x^6 + x^3 + 1: irreducible, but x has order 9
      {0b1000011, true},   // x^6 + x + 1
      {0b10, false},       // x: no constant term
      {0b1010, false},     // x^3 + x
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsPrimitive(c.polynomial), c.primitive) << "polynomial " << c.polynomial;
}

TEST(PrimitivePolynomials, ComeByDegreeInTheirCountsAndOrder) {
  const std::vector<std::uint32_t> found = PrimitivePolynomials(400);
  ASSERT_EQ(found.size(), 400u);
  EXPECT_EQ(found[0], 0b11u);
  EXPECT_EQ(found[1], 0b111u);
  EXPECT_EQ(found[2], 0b1011u);
  EXPECT_EQ(found[3], 0b1101u);
  std::vector<std::uint64_t> perDegree(32, 0);
  for (std::size_t i = 0; i < found.size(); ++i) {
    EXPECT_TRUE(IsPrimitive(found[i]));
    if (i > 0) {
      EXPECT_LT(found[i - 1], found[i]);
    }
    ++perDegree[static_cast<std::size_t>(PolynomialDegree(found[i]))];
  }
  // 400 reach into degree 12; every lower degree is complete.
  EXPECT_EQ(PolynomialDegree(found.back()), 12);
  for (int degree = 1; degree <= 11; ++degree)
    EXPECT_EQ(perDegree[static_cast<std::size_t>(degree)],
              EulerPhi((std::uint64_t{1} << degree) - 1) / static_cast<std::uint64_t>(degree))
        << "degree " << degree;
}

}  // namespace
