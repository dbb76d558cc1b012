// The fast reordering must leave every level exactly as the exchange sort does: the same
// record in every slot, vacancies and their stale contents included, whatever the scores
// and whatever the newcomer marks say.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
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
  SomeInfinite,
  OneApart,   // distinct, many only a few units in the last place apart
  WideRange,  // both signs, magnitudes from 1e-300 to 1e300: keys far apart
};

// Which slots are marked as newcomers, that is, as holding records that came in since the
// level was last reordered.
enum class Marks {
  None,        // none: the fast sort must find out that the levels are not in order
  Random,      // random slots, whatever the order
  Newcomers,   // every level put in order first, then new records put into some slots,
               // as promotion and hiring do, and those slots marked
  NewInOrder,  // the same, with the new records themselves in order, as promoted ones are
  MissedSome,  // the same as Newcomers, with a few of the new records left unmarked
};

struct Case {
  std::string name;
  Scores scores;
  double vacancyChance;
  Marks marks = Marks::None;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class ReorderingEquivalence : public testing::TestWithParam<Case> {};

double DrawScore(Scores scores, int slot, ct::RandomSource& source) {
  switch (scores) {
    case Scores::DistinctNearlySorted:
      return source.uniform() < 0.1 ? 20.0 + 60.0 * source.uniform()
                                    : 100.0 - 0.05 * slot + 1e-9 * source.uniform();
    case Scores::DistinctShuffled:
      return 100.0 * source.uniform();
    case Scores::ManyTies:
      return 40.0 + 10.0 * source.below(3);
    case Scores::FewTies:
      return source.uniform() < 0.02 ? 55.5 : 100.0 * source.uniform();
    case Scores::SomeNaN:
      return source.uniform() < 0.01 ? std::nan("") : 100.0 * source.uniform();
    case Scores::SignedZeros:
      return source.below(2) == 0 ? 0.0 : (source.below(2) == 0 ? -0.0 : 1.0);
    case Scores::SomeInfinite: {
      constexpr double kInfinity = std::numeric_limits<double>::infinity();
      const double u = source.uniform();
      return u < 0.01 ? kInfinity : (u < 0.02 ? -kInfinity : 100.0 * source.uniform());
    }
    case Scores::WideRange: {
      const double magnitude =
          std::ldexp(1.0 + source.uniform(), static_cast<int>(source.below(2000)) - 1000);
      return source.below(2) == 0 ? magnitude : -magnitude;
    }
    case Scores::OneApart: {
      // Distinct for every slot, within a few thousand units in the last place of 50.
      const auto steps = static_cast<std::uint64_t>((7 * slot + source.below(2)) % 8192);
      return std::bit_cast<double>(std::bit_cast<std::uint64_t>(50.0) + steps);
    }
  }
  return 0.0;
}

// Fills every slot of the organisation: records numbered in slot order, some vacant (with
// stale fields left in them, as Turnover leaves them), scores and marks as the case asks.
void FillLevels(Organisation& org, const Case& c, ct::RandomSource& source) {
  for (int slot = 1; slot <= kSlots; ++slot) {
    TEmployee& record = org.Staff[slot];
    record.EmployeeNo = slot;
    record.Female = source.below(2) == 1;
    record.Level = static_cast<std::uint8_t>(1 + source.below(kLevels));
    record.Occupied = source.uniform() >= c.vacancyChance;
    record.Score = DrawScore(c.scores, slot, source);
    org.Newcomer[slot] = c.marks == Marks::Random && source.below(2) == 1;
  }
  if (c.marks == Marks::None || c.marks == Marks::Random) return;
  for (int level = 1; level <= kLevels; ++level)
    reorderingByExchange(org, level);
  double promoted = 100.0;  // new records in order: each below the one before
  for (int slot = 1; slot <= kSlots; ++slot) {
    if (source.uniform() >= 0.4) continue;
    TEmployee& record = org.Staff[slot];
    record.EmployeeNo = kSlots + slot;
    if (c.marks == Marks::NewInOrder) {
      promoted -= 0.05 * source.uniform();
      record.Score = promoted;
    } else {
      record.Score = DrawScore(c.scores, slot, source);
    }
    org.Newcomer[slot] = c.marks != Marks::MissedSome || source.uniform() >= 0.05;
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
    testing::Values(
        Case{"DistinctNearlySorted", Scores::DistinctNearlySorted, 0.15},
        Case{"DistinctShuffled", Scores::DistinctShuffled, 0.3},
        Case{"DistinctNoVacancy", Scores::DistinctShuffled, 0.0},
        Case{"ManyTies", Scores::ManyTies, 0.2}, Case{"FewTies", Scores::FewTies, 0.15},
        Case{"SignedZeros", Scores::SignedZeros, 0.1}, Case{"SomeNaN", Scores::SomeNaN, 0.1},
        Case{"SomeInfinite", Scores::SomeInfinite, 0.1}, Case{"OneApart", Scores::OneApart, 0.1},
        Case{"MostlyVacant", Scores::ManyTies, 0.95},
        Case{"RandomMarks", Scores::DistinctShuffled, 0.1, Marks::Random},
        Case{"RandomMarksNoVacancy", Scores::DistinctShuffled, 0.0, Marks::Random},
        Case{"NewcomersShuffled", Scores::DistinctShuffled, 0.0, Marks::Newcomers},
        Case{"NewcomersShuffledVacancies", Scores::DistinctShuffled, 0.1, Marks::Newcomers},
        Case{"NewcomersInOrder", Scores::DistinctShuffled, 0.0, Marks::NewInOrder},
        Case{"NewcomersInOrderVacancies", Scores::DistinctShuffled, 0.2, Marks::NewInOrder},
        Case{"NewcomersTiedWithOthers", Scores::FewTies, 0.0, Marks::Newcomers},
        Case{"NewcomersManyTies", Scores::ManyTies, 0.0, Marks::Newcomers},
        Case{"NewcomersSignedZeros", Scores::SignedZeros, 0.0, Marks::Newcomers},
        Case{"NewcomersNaN", Scores::SomeNaN, 0.0, Marks::Newcomers},
        Case{"NewcomersInfinite", Scores::SomeInfinite, 0.0, Marks::Newcomers},
        Case{"NewcomersOneApart", Scores::OneApart, 0.0, Marks::Newcomers},
        Case{"NewcomersWideRange", Scores::WideRange, 0.0, Marks::Newcomers},
        Case{"NewcomersWideRangeVacancies", Scores::WideRange, 0.1, Marks::Newcomers},
        Case{"NewcomersPartlyUnmarked", Scores::DistinctShuffled, 0.0, Marks::MissedSome}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// After a level is reordered none of its slots counts as a newcomer; other levels keep
// their marks.
TEST(Reordering, ClearsTheNewcomerMarksOfItsLevelOnly) {
  ct::RandomSource source(3);
  Organisation org;
  org.LevelSize = PyramidSizes;
  FillLevels(org, Case{"", Scores::DistinctShuffled, 0.0, Marks::Newcomers}, source);
  for (int slot = 1; slot <= kSlots; ++slot)
    org.Newcomer[slot] = true;
  reordering(org, 7);  // slots 11..50
  for (int slot = 1; slot <= kSlots; ++slot)
    ASSERT_EQ(org.Newcomer[slot], slot < 11 || slot > 50) << "slot " << slot;
}

// 0.0 and -0.0 are equal scores, so their order is the exchange sort's: here it moves 3.0
// past the 0.0 and leaves the -0.0 in front of it.
TEST(Reordering, SignedZerosAmongNewcomersKeepTheExchangeSortsOrder) {
  Organisation fast;
  fast.LevelSize = {0, 1420, 0, 0, 0, 0, 0, 0, 4};  // level 8 is slots 1..4
  const double scores[] = {5.0, 0.0, -0.0, 3.0};
  for (int slot = 1; slot <= 4; ++slot) {
    fast.Staff[slot] = {
        .Score = scores[slot - 1], .EmployeeNo = slot, .Occupied = true, .Level = 8};
    fast.Newcomer[slot] = slot > 1;
  }
  Organisation literal = fast;
  reordering(fast, 8);
  reorderingByExchange(literal, 8);
  EXPECT_EQ(literal.Staff[3].EmployeeNo, 3);  // the -0.0
  EXPECT_EQ(literal.Staff[4].EmployeeNo, 2);  // the 0.0
  for (int slot = 1; slot <= 4; ++slot)
    EXPECT_TRUE(SameRecord(fast.Staff[slot], literal.Staff[slot])) << "slot " << slot;
}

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
    const OrganisationSettings settings{LevelSizesOf(shape), kFivePercentBias,
                                        kStandardLeaveChance};
    StartClarvelJob<FastReordering>(fast, settings, fastSource);
    StartClarvelJob<ExchangeReordering>(literal, settings, literalSource);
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

// The window lets the user pick another shape between two periods: the levels' ranges move,
// so the records outside the newcomer marks no longer stand in order within them.
TEST(Reordering, ShapeChangesDuringAJobAreTheSameWithEitherSort) {
  ct::RandomSource fastSource(101);
  ct::RandomSource literalSource(101);
  Organisation fast;
  Organisation literal;
  const OrganisationSettings settings{LevelSizesOf(Shape::Pyramid), kOnePercentBias,
                                      kStandardLeaveChance};
  StartClarvelJob<FastReordering>(fast, settings, fastSource);
  StartClarvelJob<ExchangeReordering>(literal, settings, literalSource);
  for (int period = 1; period <= 12; ++period) {
    if (period % 4 == 0) {
      const Shape shape = period % 8 == 0 ? Shape::Pyramid : Shape::Rectangle;
      SelectShape(fast, shape);
      SelectShape(literal, shape);
    }
    SimulatePeriod<FastReordering>(fast, fastSource);
    SimulatePeriod<ExchangeReordering>(literal, literalSource);
    for (int slot = 1; slot <= kSlots; ++slot) {
      ASSERT_TRUE(SameRecord(fast.Staff[slot], literal.Staff[slot]))
          << "period " << period << ", slot " << slot;
    }
    ASSERT_EQ(fast.MeanScore, literal.MeanScore) << "period " << period;
  }
}

}  // namespace
