// Numbers in the browser module's replies: the fewest digits that read back as the same
// double, laid out as JavaScript's String(x) lays them out.
#include "web/shortest_number.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace ct::web {
namespace {

struct NumberCase {
  const char* name;
  double value;
  const char* text;
};

class ShortestTextTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ShortestTextTest, WritesWhatJavaScriptWrites) {
  EXPECT_EQ(ShortestText(GetParam().value).view(), GetParam().text);
}

// Each text is what String(value) gives in a browser.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ShortestTextTest,
    ::testing::Values(
        NumberCase{"zero", 0.0, "0"}, NumberCase{"negativeZero", -0.0, "-0"},
        NumberCase{"fivePercentBias", 4.58, "4.58"}, NumberCase{"wholeScore", 50.0, "50"},
        NumberCase{"tenth", 0.1, "0.1"},
        NumberCase{"sumOfTenthAndFifth", 0.1 + 0.2, "0.30000000000000004"},
        NumberCase{"negative", -2.5, "-2.5"},
        NumberCase{"meanScore", 43.52374843175644, "43.52374843175644"},
        NumberCase{"largestPlain", 1e20, "100000000000000000000"},
        NumberCase{"smallestExponentAbove", 1e21, "1e+21"},
        NumberCase{"smallestPlain", 0.000001, "0.000001"},
        NumberCase{"largestExponentBelow", 1e-7, "1e-7"},
        NumberCase{"digitsWithExponent", 1.25e-7, "1.25e-7"},
        NumberCase{"smallPlainDigits", 0.0000123, "0.0000123"},
        NumberCase{"largest", std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        NumberCase{"smallestSubnormal", std::numeric_limits<double>::denorm_min(), "5e-324"},
        NumberCase{"twoToFiftyThree", 9007199254740992.0, "9007199254740992"}),
    [](const ::testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

TEST(ShortestText, InfinitiesAndNanHaveNoText) {
  EXPECT_EQ(ShortestText(std::numeric_limits<double>::infinity()).length, 0u);
  EXPECT_EQ(ShortestText(-std::numeric_limits<double>::infinity()).length, 0u);
  EXPECT_EQ(ShortestText(std::numeric_limits<double>::quiet_NaN()).length, 0u);
}

// The digits of a text without the sign, the point, the exponent, leading zeros and the
// trailing zeros of a whole number.
int SignificantDigits(const std::string& text) {
  std::string digits;
  for (const char c : text.substr(0, text.find('e')))
    if (c >= '0' && c <= '9') digits += c;
  digits.erase(0, digits.find_first_not_of('0'));
  if (text.find_first_of(".e") == std::string::npos) digits.erase(digits.find_last_not_of('0') + 1);
  return static_cast<int>(digits.size());
}

// Any finite double, from seeded random bit patterns across the whole range: the text reads
// back as the very same bits, with no more than 17 significant digits.
TEST(ShortestText, EveryFiniteDoubleReadsBackExactly) {
  std::mt19937_64 bits(20240611);
  int checked = 0;
  while (checked < 5000) {
    const double value = std::bit_cast<double>(bits());
    if (!std::isfinite(value)) continue;
    ++checked;
    const std::string text(ShortestText(value).view());
    const double back = std::strtod(text.c_str(), nullptr);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(value)) << text;
    ASSERT_LE(SignificantDigits(text), 17) << text;
  }
}

// Shortest: a decimal of at most 15 significant digits always survives the trip through a
// double of normal range, so the text of that double needs no more digits than it had.
TEST(ShortestText, NeedsNoMoreDigitsThanTheDecimalItWasReadFrom) {
  std::mt19937_64 draws(7);
  for (int i = 0; i < 20000; ++i) {
    const int digits = 1 + static_cast<int>(draws() % 15);
    std::string decimal;
    for (int d = 0; d < digits; ++d)
      decimal += static_cast<char>('1' + draws() % 9);  // no zeros: every digit is significant
    decimal += 'e';
    decimal += std::to_string(static_cast<int>(draws() % 561) - 280);
    const double value = std::strtod(decimal.c_str(), nullptr);
    const std::string text(ShortestText(value).view());
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), value) << decimal << " -> " << text;
    ASSERT_LE(SignificantDigits(text), digits) << decimal << " -> " << text;
  }
}

}  // namespace
}  // namespace ct::web
