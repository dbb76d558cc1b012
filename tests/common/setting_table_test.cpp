// Settings read through their tables, on three small tables (names only; names with a unit and
// numbers besides; numbers only) and whole numbers with limits: what each takes, the names and
// values it shows, and the one line that refuses a value. Decimals are read the same way on
// every front end: checked here against the C++ library's own from_chars.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/setting_table.h"

namespace {

using namespace ct;

enum class Size { Small, Large };

// The first caption differs from its name only in case, and a caption is not read: "small" is
// taken, "Small" refused.
constexpr std::array<NamedValue<Size>, 2> kSizeNames{
    {{"small", Size::Small, "Small"}, {"large", Size::Large}}};
// Without .numbers the setting takes names alone, so "3" is refused.
constexpr Setting<Size> kSizes{
    .option = "--size", .field = "size", .names = kSizeNames, .standard = Size::Large};

constexpr std::array<NamedValue<double>, 2> kWeightNames{{{"light", 1.5}, {"heavy", 9.0}}};
// The closed bound lets 0 in; the open one at infinity admits every finite weight above it but
// keeps "inf" out.
constexpr Setting<double> kWeights{
    .option = "--weight",
    .field = "weight",
    .names = kWeightNames,
    .standard = 9.0,
    .numbers = NumberRange{0.0, Bound::Closed, std::numeric_limits<double>::infinity(), Bound::Open,
                           "a number of kg >= 0"},
    .unit = "kg"};

// The bounds are the other way round here: 0 is refused and 1 is taken. With the final true, the
// allowed text ends in the standard value as an example, "e.g. 0.25".
constexpr Setting<double> kShares{.option = "--share",
                                  .field = "share",
                                  .names = {},
                                  .standard = 0.25,
                                  .numbers = NumberRange{0.0, Bound::Open, 1.0, Bound::Closed,
                                                         "a share p with 0 < p <= 1", true}};

// Low and high limit come before the standard value, and both limits are themselves allowed.
constexpr WholeSetting<int> kCounts{"--count", "count", 1, 5, 3};

TEST(Setting, ReadsItsNamesAndTheNumbersInItsRange) {
  EXPECT_EQ(kSizes.Read("small"), Size::Small);
  EXPECT_EQ(kSizes.Read("large"), Size::Large);
  EXPECT_EQ(kWeights.Read("light"), 1.5);
  EXPECT_EQ(kWeights.Read("0"), 0.0);
  EXPECT_EQ(kWeights.Read("+2.5"), 2.5);
  EXPECT_EQ(kShares.Read("1"), 1.0);
  EXPECT_EQ(kShares.Read("1e-2"), 0.01);
  // Names must match exactly, in case and without blanks around them.
  for (const char* refused : {"Small", "", "3", " small"})
    EXPECT_FALSE(kSizes.Read(refused)) << refused;
  // The unit is only for showing: "3kg" is refused although 3 is in range.
  for (const char* refused : {"-1", "inf", "nan", "Light", "3kg"})
    EXPECT_FALSE(kWeights.Read(refused)) << refused;
  for (const char* refused : {"0", "1.5", "abc"})
    EXPECT_FALSE(kShares.Read(refused)) << refused;
}

TEST(Setting, ShowsItsNamesValuesAndStandard) {
  EXPECT_EQ(kSizes.Allowed(), "small, large");
  // A named number is shown with its value and unit, so the reader sees what "light" stands for;
  // the range's description follows the names.
  EXPECT_EQ(kWeights.Allowed(), "light (1.5 kg), heavy (9 kg), a number of kg >= 0");
  EXPECT_EQ(kShares.Allowed(), "a share p with 0 < p <= 1, e.g. 0.25");
  EXPECT_EQ(kSizes.NamesJoined("|"), "small|large");
  EXPECT_EQ(kSizes.NamesInWords(), "small or large");
  EXPECT_EQ(kWeights.NameOf(9.0), "heavy");
  // 3.3 is a valid weight, but no name has that value.
  EXPECT_EQ(kWeights.NameOf(3.3), "?");
  EXPECT_EQ(kSizes.StandardText(), "large");
  EXPECT_EQ(kShares.StandardText(), "0.25");
  EXPECT_EQ(kCounts.StandardText(), "3");
}

// Values and captions come from the same table in the same order, so an item's index in a window
// picks its value. Reordering the table moves both together.
TEST(Setting, AWindowsItemsStandForItsNamesInOrder) {
  constexpr auto values = ValuesOf(kSizeNames);
  constexpr auto captions = CaptionsOf(kSizeNames);
  static_assert(values[0] == Size::Small && values[1] == Size::Large);
  EXPECT_EQ(captions[0], "Small");
  EXPECT_EQ(captions[1], "large") << "the name where no caption is given";
}

// The item a window selects at start is the standard value's place among the names.
TEST(Setting, AWindowSelectsTheItemOfItsStandardValue) {
  static_assert(kSizes.StandardIndex() == 1);
  static_assert(kWeights.StandardIndex() == 1);
  // The same names with the first one's value as standard: the index follows the value, not the
  // table.
  constexpr Setting<double> kLightWeights{
      .option = "--weight", .field = "weight", .names = kWeightNames, .standard = 1.5};
  EXPECT_EQ(kLightWeights.StandardIndex(), 0);
  EXPECT_EQ(kShares.StandardIndex(), -1) << "a standard value without a name has no item";
}

// The first argument opens the line, so the same setting can answer for an option such as "--size"
// or a field such as "weight".
TEST(Setting, RefusesInOneLineNamingWhoWasGivenTheTextAndEverythingAllowed) {
  EXPECT_EQ(kSizes.Refusal("--size", "medium"),
            "--size: 'medium' is not allowed; allowed: small, large");
  EXPECT_EQ(kWeights.Refusal("weight", "-1"),
            "weight: '-1' is not allowed; allowed: light (1.5 kg), heavy (9 kg), a number of kg "
            ">= 0");
  // A number outside this numbers-only setting is called out of range, whereas the -1 given to
  // kWeights, which has names too, is "not allowed".
  EXPECT_EQ(kShares.Refusal("--share", "0"),
            "--share: '0' is out of range; allowed: a share p with 0 < p <= 1, e.g. 0.25");
  EXPECT_EQ(kCounts.Refusal("--count", ""),
            "--count: '' is not allowed; allowed: a whole number from 1 to 5");
}

// A share given as a percentage reads back from the text it is shown by, however 100 times
// it rounds: the shortest such text.
TEST(PercentSetting, ReadsAndShowsSharesAsPercentages) {
  // The value kept is the share, not the percentage: "15%" reads as 0.15. The percent sign is
  // required, and the open bounds refuse both 0% and 100%.
  constexpr Setting<double> kShare{
      .option = "--share",
      .field = "share",
      .names = {},
      .standard = 0.1,
      .numbers = NumberRange{0.0, Bound::Open, 1.0, Bound::Open, "a percentage"},
      .form = NumberForm::Percent};
  EXPECT_EQ(kShare.Read("15%"), 0.15);
  EXPECT_EQ(kShare.Read("12.5%"), 0.125);
  EXPECT_FALSE(kShare.Read("0.15"));
  EXPECT_FALSE(kShare.Read("100%"));
  EXPECT_FALSE(kShare.Read("%"));
  EXPECT_FALSE(kShare.WritesNumbers());
  // Every share read from a percentage, however many digits it has.
  std::vector<std::string> percentages = {"33.333333333333336%", "0.001%", "99.99%"};
  // A linear congruential generator with a fixed start gives the same texts on every run; its
  // unsigned arithmetic wraps modulo 2^64, which is well defined.
  std::uint64_t state = 12345;
  for (int i = 1; i <= 2000; ++i) {
    // For i = 250 this is "50.250%", whose last zero the shown text can drop.
    percentages.push_back(std::to_string(i % 100) + "." + std::to_string(i) + "%");
    state = state * 6364136223846793005u + 1442695040888963407u;
    char printed[40];
    // The shift leaves 53 bits, which divided by 2^53 give a fraction in [0, 1), so the percentage
    // starts at 0. Seventeen significant digits are enough to tell any two doubles apart.
    std::snprintf(printed, sizeof printed, "%.17g%%",
                  100.0 * static_cast<double>(state >> 11) / 9007199254740992.0);
    percentages.emplace_back(printed);
  }
  for (const std::string& given : percentages) {
    const std::optional<double> share = kShare.Read(given);
    if (!share) continue;  // 0% itself
    const std::string text = kShare.TextOf(*share);
    // The shown text must give back the very same double, not merely a near one. The given text
    // already does so, which is why the shortest one can't be longer.
    ASSERT_EQ(kShare.Read(text), share) << given << " shown as " << text;
    EXPECT_LE(text.size(), given.size()) << given;
  }
  EXPECT_EQ(kShare.TextOf(0.15), "15%");
  // In doubles 100 * 0.07 is 7.000000000000001, so multiplying and printing all digits would not
  // give "7%".
  EXPECT_EQ(kShare.TextOf(0.07), "7%");
  EXPECT_EQ(kShare.TextOf(0.125), "12.5%");
}

// A fixed number of numbers parted by '/', or a name for them.
TEST(ListSetting, ReadsItsCountOfNumbersInRangeThatPassItsCheck) {
  using Three = ListSetting<int, 3>;
  // The value has one slot more than the count: slot 0 stays 0 and the numbers fill slots 1 to 3,
  // so "1/2/3" is kept as {0, 1, 2, 3}.
  static constexpr std::array<NamedValue<Three::ValueType>, 1> kNames{{{"even", {0, 2, 2, 2}}}};
  // Each number must lie within low and high, and .together then judges them as a whole: 1/2/3
  // adds up to 6 and passes.
  constexpr Three kThree{
      .option = "--three",
      .field = "three",
      .names = kNames,
      .standard = {0, 2, 2, 2},
      .low = 1,
      .high = 4,
      .description = "3 counts from 1 to 4 adding up to 6",
      .together = [](const Three::ValueType& v) { return v[1] + v[2] + v[3] == 6; }};
  EXPECT_EQ(kThree.Read("even"), (Three::ValueType{0, 2, 2, 2}));
  EXPECT_EQ(kThree.Read("1/2/3"), (Three::ValueType{0, 1, 2, 3}));
  // A value that has a name is shown by it, not as "2/2/2".
  EXPECT_EQ(kThree.TextOf({0, 2, 2, 2}), "even");
  EXPECT_EQ(kThree.TextOf({0, 1, 2, 3}), "1/2/3");
  // 1/1/1 is in range but adds up to 3; 0/3/3 and 5/1/0 add up to 6 but leave the range. The
  // others have the wrong count, an empty part or a sign.
  for (const char* text :
       {"1/2", "1/2/3/0", "0/3/3", "1/1/1", "1/2/+3", "1//3", "1/2/3/", "", "5/1/0"})
    EXPECT_FALSE(kThree.Read(text)) << text;
  EXPECT_EQ(kThree.Refusal("--three", "1/1/1"),
            "--three: '1/1/1' is not allowed; allowed: even, 3 counts from 1 to 4 adding up to 6");
}

TEST(WholeSetting, TakesDigitsWithinItsLimits) {
  EXPECT_EQ(kCounts.Read("1"), 1);
  EXPECT_EQ(kCounts.Read("5"), 5);
  // Whole numbers take no sign, so "+2" is refused here although kWeights reads "+2.5". The last
  // text is too large for 64 bits and must be refused, not wrapped into the range.
  for (const char* refused : {"0", "6", "-1", "+2", "2x", "", "1.0", " 1", "99999999999999999999"})
    EXPECT_FALSE(kCounts.Read(refused)) << refused;
  // Only the standard value changes in the returned setting; the limits stay.
  EXPECT_EQ(kCounts.WithStandard(4).standard, 4);
  EXPECT_EQ(kCounts.WithStandard(4).high, 5);
}

TEST(ReadDigits, EveryUnsigned64BitNumberAndNothingElse) {
  EXPECT_EQ(ReadDigits("0"), 0u);
  // This is 2^64 - 1, the largest value; the next number up is among the refused texts.
  EXPECT_EQ(ReadDigits("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
  // 2^53 + 1 has no double of its own, so reading by way of a double would lose its last digit.
  EXPECT_EQ(ReadDigits("9007199254740993"), 9007199254740993ull);
  for (const char* refused :
       {"", "18446744073709551616", "-1", "+1", " 1", "1 ", "12a", "1.0", "1e3", "0x10"})
    EXPECT_FALSE(ReadDigits(refused)) << '"' << refused << '"';
}

// What std::from_chars makes of the text after one leading '+', as the tools read numbers
// natively: finite values it reads in full.
std::optional<double> ByFromChars(const std::string& text) {
  // std::from_chars takes no leading plus, so one is skipped here. "++1" still fails on the
  // second, while "+-1" reads as -1.
  const char* begin = text.data() + (!text.empty() && text.front() == '+' ? 1 : 0);
  const char* end = text.data() + text.size();
  double value = 0.0;
  const auto [stop, error] = std::from_chars(begin, end, value);
  // Stopping short of the end refuses trailing text such as "1 " or "1,5". from_chars itself
  // accepts "inf" and "nan", so finiteness needs its own check.
  if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// Every form, and every edge of the doubles: tiny numbers that still read as one (subnormal)
// and those too small to be told from 0, numbers too large, and what strtod alone would take.
TEST(ReadDecimal, TakesWhatFromCharsTakes) {
  const char* texts[] = {"0.15",
                         "4.58",
                         "+2.5",
                         "1e-2",
                         ".5",
                         "5.",
                         "-0",
                         "+-1",
                         "00012",
                         "1E+5",
                         "1.e5",
                         "0e-999",
                         "1e-310",
                         "4.9e-324",
                         "2e-324",
                         "1e-400",
                         "1e308",
                         "1e309",
                         "1.7976931348623157e308",
                         "1.7976931348623159e308",
                         "2.2250738585072011e-308",
                         "",
                         "-",
                         "+",
                         ".",
                         "e5",
                         ".e5",
                         "1e",
                         "1e+",
                         "1_0",
                         "0x1",
                         "0x1p-1074",
                         "inf",
                         "-inf",
                         "infinity",
                         "nan",
                         "NAN",
                         " 1",
                         "1 ",
                         "1,5",
                         "--1",
                         "++1",
                         "1e5.5",
                         "0.1.2",
                         "12345678901234567890123456789",
                         "0.30000000000000004"};
  // The expected result comes from the reference, so a new text needs only a line in the list.
  // Whether a number was read is compared first, since the values exist only when both read one.
  for (const char* text : texts) {
    const std::optional<double> expected = ByFromChars(text);
    const std::optional<double> read = ReadDecimal(text);
    ASSERT_EQ(read.has_value(), expected.has_value()) << '"' << text << '"';
    if (read) {
      EXPECT_EQ(*read, *expected) << text;
      // -0 and 0 compare equal, so only the sign bit tells whether "-0" kept its sign.
      EXPECT_EQ(std::signbit(*read), std::signbit(*expected)) << text;
    }
  }
}

}  // namespace
