// Numbers as the tools' files write them: the shortest text and fixed decimals, checked by
// hand, and the browser's way to the shortest text against to_chars over every power of two,
// the powers of ten and their neighbours, and seeded random doubles of every magnitude.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "common/number_text.h"

namespace {

using ct::FixedText;
using ct::ShortestText;
using ct::ShortestTextByPrintf;

TEST(NumberText, ShortestReadsBackAndFixedRounds) {
  EXPECT_EQ(ShortestText(0.15), "0.15");
  EXPECT_EQ(ShortestText(4.58), "4.58");
  EXPECT_EQ(ShortestText(3.0), "3");
  EXPECT_EQ(ShortestText(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(FixedText(2.0 / 3.0, 4), "0.6667");
  EXPECT_EQ(FixedText(17.5, 0), "18");  // halves to even
  EXPECT_EQ(FixedText(16.5, 0), "16");
  EXPECT_EQ(FixedText(-0.25, 1), "-0.2");
}

// A bias of any size gives mean scores of any size, and a merged file may hold any number:
// every digit is written.
TEST(NumberText, FixedHoldsTheLargestNumbers) {
  const std::string large = FixedText(1e300, 2);
  EXPECT_EQ(large.size(), 301u + 3u);
  EXPECT_EQ(large.substr(0, 4), "1000");
  EXPECT_EQ(large.substr(large.size() - 3), ".00");
  EXPECT_EQ(FixedText(-1.7976931348623157e308, 4).size(), 1u + 309u + 5u);
}

// Fixed or scientific, whichever is shorter; a whole number in fixed form has all its digits.
TEST(NumberText, ShortestByPrintfTakesTheShorterForm) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.0001, "1e-04"}, {0.001, "0.001"},        {250000.0, "250000"},
      {1e15, "1e+15"},   {1.234e23, "1.234e+23"}, {12345678901234567890.0, "12345678901234567168"},
      {-0.0, "-0"},      {5e-324, "5e-324"},      {0x1p-1017, "7.120236347223045e-307"}};
  for (const Case& c : cases)
    EXPECT_EQ(ShortestTextByPrintf(c.value), c.text) << c.text;
}

std::string ByToChars(double value) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

TEST(NumberText, ShortestByPrintfIsWhatToCharsWrites) {
  const auto expectSame = [](double value) {
    ASSERT_EQ(ShortestTextByPrintf(value), ByToChars(value)) << std::hexfloat << value;
  };
  for (int exponent = -1074; exponent <= 1023; ++exponent) {
    const double power = std::ldexp(1.0, exponent);
    expectSame(power);
    expectSame(-std::nextafter(power, 0.0));
    expectSame(std::nextafter(power, 2.0 * power));
  }
  for (int exponent = -323; exponent <= 308; ++exponent) {
    const double power = std::pow(10.0, exponent);
    expectSame(power);
    expectSame(std::nextafter(power, 0.0));
    expectSame(2.5 * power);
  }
  std::mt19937_64 bits(2024);
  for (int i = 0; i < 20'000; ++i) {
    const std::uint64_t pattern = bits();
    double value = 0.0;
    std::memcpy(&value, &pattern, sizeof value);
    if (std::isfinite(value)) expectSame(value);
  }
  std::uniform_real_distribution<double> scores(0.0, 100.0);
  for (int i = 0; i < 20'000; ++i)
    expectSame(scores(bits));
}

}  // namespace
