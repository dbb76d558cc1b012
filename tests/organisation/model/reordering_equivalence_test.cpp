// The fast reordering must leave every level exactly as the exchange sort does: the same
// record in every slot, vacancies and their stale contents included, whatever the scores.
#include <cmath>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "common/random_source.h"
#include "organisation/model/period.h"
#include "organisation/model/reordering.h"
#include "organisation/model/staffing.h"

namespace {

using namespace ct::organisation;

bool SameRecord(const TEmployee& a, const TEmployee& b) {
  return a.EmployeeNo == b.EmployeeNo && a.Occupied == b.Occupied && a.Female == b.Female &&
         std::signbit(a.Score) == std::signbit(b.Score) &&
         (a.Score == b.Score || (std::isnan(a.Score) && std::isnan(b.Score))) && a.Level == b.Level;
}

// How the scores of a generated level look.
enum class Scores {
  DistinctNearlySorted,  // descending, then a few hires dropped into vacancies
  DistinctShuffled,
  ManyTies,     // drawn from three values
  FewTies,      // distinct except for one repeated value
  SignedZeros,  // 0.0 and -0.0 compare equal
  SomeNaN,      // compare false with everything
};

struct Case {
  std::string name;
  Scores scores;
  double vacancyChance;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class ReorderingEquivalence : public testing::TestWithParam<Case> {};

// Fills every slot of the organisation: records numbered in slot order, some vacant (with
// stale fields left in them, as Turnover leaves them), scores as the case asks.
void FillLevels(Organisation& org, const Case& c, ct::RandomSource& source) {
  for (int slot = 1; slot <= kSlots; ++slot) {
    TEmployee& record = org.Staff[slot];
    record.EmployeeNo = slot;
    record.Female = source.below(2) == 1;
    record.Level = static_cast<std::uint8_t>(1 + source.below(kLevels));
    record.Occupied = source.uniform() >= c.vacancyChance;
    switch (c.scores) {
      case Scores::DistinctNearlySorted:
        record.Score = source.uniform() < 0.1 ? 20.0 + 60.0 * source.uniform()
                                              : 100.0 - 0.05 * slot + 1e-9 * source.uniform();
        break;
      case Scores::DistinctShuffled:
        record.Score = 100.0 * source.uniform();
        break;
      case Scores::ManyTies:
        record.Score = 40.0 + 10.0 * source.below(3);
        break;
      case Scores::FewTies:
        record.Score = source.uniform() < 0.02 ? 55.5 : 100.0 * source.uniform();
        break;
      case Scores::SomeNaN:
        record.Score = source.uniform() < 0.01 ? std::nan("") : 100.0 * source.uniform();
        break;
      case Scores::SignedZeros:
        record.Score = source.below(2) == 0 ? 0.0 : (source.below(2) == 0 ? -0.0 : 1.0);
        break;
    }
  }
}

TEST_P(ReorderingEquivalence, SameRecordInEverySlotAsTheExchangeSort) {
  const Case& c = GetParam();
  ct::RandomSource source(20240611);
  for (int trial = 0; trial < 40; ++trial) {
    Organisation fast;
    fast.LevelSize = trial % 2 == 0 ? PyramidSizes : RectangleSizes;
    FillLevels(fast, c, source);
    Organisation literal = fast;
    for (int level = kLevels; level >= 1; --level) {
      reordering(fast, level);
      reorderingByExchange(literal, level);
    }
    for (int slot = 1; slot <= kSlots; ++slot) {
      ASSERT_TRUE(SameRecord(fast.Staff[slot], literal.Staff[slot]))
          << "trial " << trial << ", slot " << slot << ": fast has employee "
          << fast.Staff[slot].EmployeeNo << ", exchange sort " << literal.Staff[slot].EmployeeNo;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ReorderingEquivalence,
    testing::Values(Case{"DistinctNearlySorted", Scores::DistinctNearlySorted, 0.15},
                    Case{"DistinctShuffled", Scores::DistinctShuffled, 0.3},
                    Case{"DistinctNoVacancy", Scores::DistinctShuffled, 0.0},
                    Case{"ManyTies", Scores::ManyTies, 0.2}, Case{"FewTies", Scores::FewTies, 0.15},
                    Case{"SignedZeros", Scores::SignedZeros, 0.1},
                    Case{"SomeNaN", Scores::SomeNaN, 0.1},
                    Case{"MostlyVacant", Scores::ManyTies, 0.95}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// A level's range under other sizes: empty, one slot, and the whole staff.
TEST(Reordering, UnusualLevelSizesMatchTheExchangeSort) {
  ct::RandomSource source(7);
  const LevelTable shapes[] = {{0, 1424, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 1, 0, 2, 3, 1417, 0}};
  for (const LevelTable& sizes : shapes) {
    Organisation fast;
    fast.LevelSize = sizes;
    FillLevels(fast, Case{"", Scores::FewTies, 0.1}, source);
    Organisation literal = fast;
    for (int level = 1; level <= kLevels; ++level) {
      reordering(fast, level);
      reorderingByExchange(literal, level);
    }
    for (int slot = 1; slot <= kSlots; ++slot)
      ASSERT_TRUE(SameRecord(fast.Staff[slot], literal.Staff[slot])) << "slot " << slot;
  }
}

// Whole jobs with either sort, from the same seed: the same organisation after every
// period, so the sort policy changes nothing but the time taken.
TEST(Reordering, WholeJobIsTheSameWithEitherSort) {
  for (const Shape shape : {Shape::Pyramid, Shape::Rectangle}) {
    const std::uint64_t seed = shape == Shape::Pyramid ? 99 : 100;
    ct::RandomSource fastSource(seed);
    ct::RandomSource literalSource(seed);
    Organisation fast;
    Organisation literal;
    const OrganisationSettings settings{shape, kFivePercentBias, kStandardLeaveChance};
    StartJob<FastReordering>(fast, settings, fastSource);
    StartJob<ExchangeReordering>(literal, settings, literalSource);
    while (!fast.Finished) {
      ASSERT_LT(fast.PeriodNo, 1000);
      SimulatePeriod<FastReordering>(fast, fastSource);
      SimulatePeriod<ExchangeReordering>(literal, literalSource);
      ASSERT_EQ(fast.Finished, literal.Finished);
      for (int slot = 1; slot <= kSlots; ++slot) {
        ASSERT_TRUE(SameRecord(fast.Staff[slot], literal.Staff[slot]))
            << "period " << fast.PeriodNo << ", slot " << slot;
      }
    }
    EXPECT_EQ(fast.HireCount, literal.HireCount);
  }
}

}  // namespace
