// Option values read from their text: the one parser of setting lists, on a table of cases
// over three small lists (names only, names and numbers, numbers only), and the counts and
// seeds the run options take.
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/common/option_values.h"

namespace {

using namespace ct::cli;

enum class Size { Small, Large };

constexpr std::array<NamedValue<Size>, 2> kSizeNames{
    {{"small", Size::Small}, {"large", Size::Large}}};
constexpr SettingList<Size> kSizes{"--size", kSizeNames};

constexpr std::array<NamedValue<double>, 2> kWeightNames{
    {{"light", 1.5, "1.5 kg"}, {"heavy", 9.0}}};
constexpr SettingList<double> kWeights{
    "--weight", kWeightNames,
    NumberRange{0.0, Bound::Closed, std::numeric_limits<double>::infinity(), Bound::Open,
                "a number of kg >= 0"}};

constexpr SettingList<double> kShares{
    "--share", {}, NumberRange{0.0, Bound::Open, 1.0, Bound::Closed, "a share p with 0 < p <= 1"}};

const std::string kSizesAllowed = "allowed: small, large, or a comma-separated list of them";
const std::string kWeightsAllowed =
    "allowed: light (1.5 kg), heavy, a number of kg >= 0, or a comma-separated list of them";
const std::string kSharesAllowed =
    "allowed: a share p with 0 < p <= 1, or a comma-separated list of them";

TEST(ParseSettingList, NamesOnly) {
  EXPECT_EQ(ParseSettingList(kSizes, "small"), std::vector<Size>{Size::Small});
  EXPECT_EQ(ParseSettingList(kSizes, "large,small,large"),
            (std::vector<Size>{Size::Large, Size::Small, Size::Large}));
}

struct NumberCase {
  const char* name;
  const SettingList<double>* list;
  const char* text;
  std::vector<double> values;
};

TEST(ParseSettingList, NamesAndNumbersInTheOrderGiven) {
  const NumberCase cases[] = {
      {"NamesGiveTheirValues", &kWeights, "heavy,light", {9.0, 1.5}},
      {"NamesAndNumbersMixed", &kWeights, "light,3.3,0", {1.5, 3.3, 0.0}},
      {"LowBoundClosed", &kWeights, "0", {0.0}},
      {"SignAndExponent", &kWeights, "+2.5,1e-2", {2.5, 0.01}},
      {"HighBoundClosed", &kShares, "1", {1.0}},
      {"NumbersOnly", &kShares, "0.2,0.15", {0.2, 0.15}},
  };
  for (const NumberCase& c : cases)
    EXPECT_EQ(ParseSettingList(*c.list, c.text), c.values) << c.name;
}

struct RefusalCase {
  const char* name;
  const char* text;
  std::string message;
};

template <class Value>
void ExpectRefusals(const SettingList<Value>& list, const std::vector<RefusalCase>& cases) {
  for (const RefusalCase& c : cases) {
    try {
      ParseSettingList(list, c.text);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const UsageError& error) {
      EXPECT_EQ(error.what(), c.message) << c.name;
    }
  }
}

TEST(ParseSettingList, RefusesNamingTheOptionTheItemAndEverythingAllowed) {
  ExpectRefusals(
      kSizes,
      {
          {"Unknown", "small,medium", "--size: 'medium' is not allowed; " + kSizesAllowed},
          {"NumberWhereNoneIsTaken", "3", "--size: '3' is not allowed; " + kSizesAllowed},
          {"NameCaseMatters", "Small", "--size: 'Small' is not allowed; " + kSizesAllowed},
          {"Empty", "", "--size: '' is not a list; " + kSizesAllowed},
          {"EmptyItem", "small,,large", "--size: 'small,,large' is not a list; " + kSizesAllowed},
          {"TrailingComma", "small,", "--size: 'small,' is not a list; " + kSizesAllowed},
      });
  ExpectRefusals(kWeights,
                 {
                     {"Negative", "-1", "--weight: '-1' is not allowed; " + kWeightsAllowed},
                     {"Infinite", "inf", "--weight: 'inf' is not allowed; " + kWeightsAllowed},
                     {"NotANumber", "nan", "--weight: 'nan' is not allowed; " + kWeightsAllowed},
                     {"Hexadecimal", "0x1", "--weight: '0x1' is not allowed; " + kWeightsAllowed},
                     {"LeadingSpace", " 1", "--weight: ' 1' is not allowed; " + kWeightsAllowed},
                     {"Unit", "3kg", "--weight: '3kg' is not allowed; " + kWeightsAllowed},
                 });
  ExpectRefusals(kShares,
                 {
                     {"LowBoundOpen", "0.5,0", "--share: '0' is out of range; " + kSharesAllowed},
                     {"AboveHigh", "1.5", "--share: '1.5' is out of range; " + kSharesAllowed},
                     {"Text", "abc", "--share: 'abc' is out of range; " + kSharesAllowed},
                 });
}

TEST(NamedValues, FindByNameAndNameByValue) {
  ASSERT_NE(FindNamed(kSizes.names, "large"), nullptr);
  EXPECT_EQ(*FindNamed(kSizes.names, "large"), Size::Large);
  EXPECT_EQ(FindNamed(kSizes.names, "huge"), nullptr);
  EXPECT_EQ(NameOf(kWeights.names, 9.0), "heavy");
  EXPECT_EQ(NameOf(kWeights.names, 3.3), "?");
}

TEST(ParseCount, FromOneToTheLimit) {
  EXPECT_EQ(ParseCount("--jobs", "1", 5), 1);
  EXPECT_EQ(ParseCount("--jobs", "5", 5), 5);
  for (const char* bad : {"0", "6", "-1", "+2", "2x", "", "1.0"})
    EXPECT_THROW(ParseCount("--jobs", bad, 5), UsageError) << bad;
}

TEST(ParseSeed, EveryUnsigned64BitNumber) {
  EXPECT_EQ(ParseSeed("0"), 0u);
  EXPECT_EQ(ParseSeed("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
  for (const char* bad : {"18446744073709551616", "-1", "abc", "", " 1"})
    EXPECT_THROW(ParseSeed(bad), UsageError) << bad;
}

}  // namespace
