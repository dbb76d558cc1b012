// Option values read through their settings' tables: the one reader of setting lists, on a
// table of cases over three small settings (names only, names and numbers, numbers only), and
// single values such as counts and seeds, each refused in one line naming the option.
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/common/option_values.h"
#include "common/job_set_settings.h"

namespace {

using namespace ct::cli;
using ct::Bound;
using ct::NamedValue;
using ct::NumberRange;
using ct::Setting;

// Carries no number, so a setting over it can be read by name alone, and the tests compare what is
// read with plain enumerators.
enum class Size { Small, Large };

// The order here is the order in which a refusal lists the names, so kSizesAllowed has to follow
// it.
constexpr std::array<NamedValue<Size>, 2> kSizeNames{
    {{"small", Size::Small}, {"large", Size::Large}}};
// No numbers are given, so a text such as '3' is refused like any unknown name.
constexpr Setting<Size> kSizes{
    .option = "--size", .field = "size", .names = kSizeNames, .standard = Size::Small};

constexpr std::array<NamedValue<double>, 2> kWeightNames{{{"light", 1.5}, {"heavy", 9.0}}};
// The low bound is closed and the high one open at infinity: '0' is taken, 'inf' is refused. The
// unit shows up in the messages only; an item that carries it, such as '3kg', is refused.
constexpr Setting<double> kWeights{
    .option = "--weight",
    .field = "weight",
    .names = kWeightNames,
    .standard = 9.0,
    .numbers = NumberRange{0.0, Bound::Closed, std::numeric_limits<double>::infinity(), Bound::Open,
                           "a number of kg >= 0"},
    .unit = "kg"};

// The bounds are the other way round from kWeights: 0 is out and 1 is in. Having no names also
// changes the refusal, which says "is out of range" even for a text like 'abc'.
constexpr Setting<double> kShares{
    .option = "--share",
    .field = "share",
    .names = {},
    .standard = 0.5,
    .numbers = NumberRange{0.0, Bound::Open, 1.0, Bound::Closed, "a share p with 0 < p <= 1"}};

// These three endings are spelled out by hand instead of being built from the tables, so a changed
// name, unit or number phrase in a table must be repeated here.
const std::string kSizesAllowed = "allowed: small, large, or a comma-separated list of them";
const std::string kWeightsAllowed =
    "allowed: light (1.5 kg), heavy (9 kg), a number of kg >= 0, or a comma-separated list of "
    "them";
const std::string kSharesAllowed =
    "allowed: a share p with 0 < p <= 1, or a comma-separated list of them";

TEST(ReadSettingList, NamesOnly) {
  EXPECT_EQ(ReadSettingList(kSizes, "small"), std::vector<Size>{Size::Small});
  // The values come back in the order given, not the table's. The parentheses around the vector
  // keep the comma in its braces from splitting the macro's arguments.
  EXPECT_EQ(ReadSettingList(kSizes, "large,small"), (std::vector<Size>{Size::Large, Size::Small}));
}

// The tools take the lists in the page's grammar: spaces and tabs around an item are let go.
TEST(ReadSettingList, SpacesAroundItemsAreLetGo) {
  EXPECT_EQ(ReadSettingList(kSizes, " large, small\t"),
            (std::vector<Size>{Size::Large, Size::Small}));
  EXPECT_EQ(ReadSettingList(kWeights, " 1"), std::vector<double>{1.0});
  // A single value is trimmed in the same way as a list item.
  EXPECT_EQ(ReadOptionValue(ct::kThreadsSetting, " 4 "), 4);
}

// Points to its setting so that one array can mix cases over kWeights and kShares.
struct NumberCase {
  const char* name;
  const Setting<double>* setting;
  const char* text;
  std::vector<double> values;
};

TEST(ReadSettingList, NamesAndNumbersInTheOrderGiven) {
  // Values are compared exactly, so '3.3' has to be read as the very double the literal 3.3 gives.
  // The two bound cases sit on a closed bound: 0 for a weight, 1 for a share.
  const NumberCase cases[] = {
      {"NamesGiveTheirValues", &kWeights, "heavy,light", {9.0, 1.5}},
      {"NamesAndNumbersMixed", &kWeights, "light,3.3,0", {1.5, 3.3, 0.0}},
      {"LowBoundClosed", &kWeights, "0", {0.0}},
      {"SignAndExponent", &kWeights, "+2.5,1e-2", {2.5, 0.01}},
      {"HighBoundClosed", &kShares, "1", {1.0}},
      {"NumbersOnly", &kShares, "0.2,0.15", {0.2, 0.15}},
  };
  for (const NumberCase& c : cases)
    EXPECT_EQ(ReadSettingList(*c.setting, c.text), c.values) << c.name;
}

// The message is a std::string because it is joined at run time with one of the endings above; the
// other two fields point to literals.
struct RefusalCase {
  const char* name;
  const char* text;
  std::string message;
};

// A template, so that the same check serves settings over Size and over double. The whole message
// is compared, hence a change of wording anywhere in it fails the case.
template <class Value>
void ExpectRefusals(const Setting<Value>& setting, const std::vector<RefusalCase>& cases) {
  for (const RefusalCase& c : cases) {
    try {
      ReadSettingList(setting, c.text);
      // Reached only when nothing was thrown. It records the failure and lets the loop go on to
      // the remaining cases.
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const UsageError& error) {
      EXPECT_EQ(error.what(), c.message) << c.name;
    }
  }
}

TEST(ReadSettingList, RefusesNamingTheOptionTheItemAndEverythingAllowed) {
  // A fault in the list's form quotes the whole text, while an unknown or repeated item is quoted
  // alone, without the spaces around it. The literal for the unprintable byte is cut in two
  // because the 'a' after \x7f is a hexadecimal digit and would otherwise be read as part of the
  // escape.
  ExpectRefusals(
      kSizes,
      {
          {"Unknown", "small,medium", "--size: 'medium' is not allowed; " + kSizesAllowed},
          {"NumberWhereNoneIsTaken", "3", "--size: '3' is not allowed; " + kSizesAllowed},
          {"NameCaseMatters", "Small", "--size: 'Small' is not allowed; " + kSizesAllowed},
          {"Empty", "", "--size: '' is not a list; " + kSizesAllowed},
          {"EmptyItem", "small,,large", "--size: 'small,,large' is not a list; " + kSizesAllowed},
          {"BlankItem", "small, ,large", "--size: 'small, ,large' is not a list; " + kSizesAllowed},
          {"TrailingComma", "small,", "--size: 'small,' is not a list; " + kSizesAllowed},
          // A value given twice would run its combinations twice.
          {"NameTwice", "small,large,small",
           "--size: 'small' is given twice; " + kSizesAllowed + ", each once"},
          {"NameTwiceSpaced", "large, large",
           "--size: 'large' is given twice; " + kSizesAllowed + ", each once"},
          {"NotPrintable",
           "sm\x7f"
           "all",
           "--size: 'sm\\x7fall' is not allowed; " + kSizesAllowed},
      });
  // Repeats are found by value, not by spelling: 'heavy' is 9.0, so the later '9' is the same
  // weight and the message quotes both spellings. When both are spelled alike, as in
  // 'small,large,small', the message leaves out the "as ... first" part.
  ExpectRefusals(
      kWeights,
      {
          {"Negative", "-1", "--weight: '-1' is not allowed; " + kWeightsAllowed},
          {"Infinite", "inf", "--weight: 'inf' is not allowed; " + kWeightsAllowed},
          {"NotANumber", "nan", "--weight: 'nan' is not allowed; " + kWeightsAllowed},
          {"Hexadecimal", "0x1", "--weight: '0x1' is not allowed; " + kWeightsAllowed},
          {"SpaceInside", "1 2", "--weight: '1 2' is not allowed; " + kWeightsAllowed},
          {"Unit", "3kg", "--weight: '3kg' is not allowed; " + kWeightsAllowed},
          {"NameAndItsNumber", "heavy,light,9",
           "--weight: '9' is given twice, as 'heavy' first; " + kWeightsAllowed + ", each once"},
          {"NumberTwoWays", "1e0,1.0",
           "--weight: '1.0' is given twice, as '1e0' first; " + kWeightsAllowed + ", each once"},
      });
  // In '0.5,0' the first item is fine and the second lies on the open bound, so only '0' is
  // quoted.
  ExpectRefusals(kShares,
                 {
                     {"LowBoundOpen", "0.5,0", "--share: '0' is out of range; " + kSharesAllowed},
                     {"AboveHigh", "1.5", "--share: '1.5' is out of range; " + kSharesAllowed},
                     {"Text", "abc", "--share: 'abc' is out of range; " + kSharesAllowed},
                 });
}

// A single value, such as a count or a seed, is refused by its table's own line.
TEST(ReadOptionValue, RefusesWithTheTablesLine) {
  // This is 2^64 - 1, the largest seed; a reader going through a signed integer or a double could
  // not return it exactly.
  EXPECT_EQ(ReadOptionValue(ct::kSeedSetting, "18446744073709551615"),
            std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(ReadOptionValue(ct::kThreadsSetting, "1024"), 1024);
  struct Case {
    const char* text;
    const char* message;
  };
  // The '-1' case guards against a conversion that wraps it round to the largest seed. The
  // messages have no "comma-separated list" ending, as one value is expected.
  const Case cases[] = {
      {"", "--seed: '' is not allowed; allowed: a whole number from 0 to 18446744073709551615"},
      {"-1", "--seed: '-1' is not allowed; allowed: a whole number from 0 to 18446744073709551615"},
  };
  for (const Case& c : cases) {
    try {
      ReadOptionValue(ct::kSeedSetting, c.text);
      ADD_FAILURE() << c.text << ": accepted";
    } catch (const UsageError& error) {
      // Both sides are C strings, so EXPECT_EQ would compare their addresses instead of their
      // characters.
      EXPECT_STREQ(error.what(), c.message);
    }
  }
  // With 1024 accepted above, this fixes the exact upper limit of the thread count.
  EXPECT_THROW(ReadOptionValue(ct::kThreadsSetting, "1025"), UsageError);
}

}  // namespace
