/*
 * Checks the steps of a period on a staffed organisation, first one at a time with scripted draws,
 * then promotion and hiring against plain slot-by-slot versions, then whole jobs from fixed seeds.
 * The steps share one Organisation and run in the order NextPeriod, Turnover, Promote, Recruit,
 * Measure: leavers make vacancies, promotion moves them down, hiring fills them and measuring
 * decides whether the job is finished. Slots count from 1 at the top level down to 1424 at the
 * bottom, so the candidates for a vacancy stand at higher slot numbers. Employee numbers up to
 * 1424 mark the first staff, and hires get the numbers after that.
 */
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "common/random_source.h"
#include "organisation/model/clarvel_job.h"
#include "organisation/model/period.h"
#include "organisation/model/staffing.h"
#include "tests/support/scripted_source.h"

namespace {

using namespace ct::organisation;

// Scores are compared exactly, so even a rounding difference between two ways of reaching a record
// counts as a mismatch.
bool SameRecord(const TEmployee& a, const TEmployee& b) {
  return a.EmployeeNo == b.EmployeeNo && a.Occupied == b.Occupied && a.Female == b.Female &&
         a.Score == b.Score && a.Level == b.Level;
}

// A pyramid ("5%") staffed from a fixed seed: the starting point of most cases.
class PeriodCycleTest : public testing::Test {
 protected:
  void SetUp() override {
    ct::RandomSource source(2024);
    StartClarvelJob(org, OrganisationSettings{}, source);  // pyramid, "5%"
  }

  // Vacant slots are skipped because a leaver's number stays in the record. The result 0 means not
  // found, since slots start at 1.
  int FindEmployee(int employeeNo) const {
    for (int slot = 1; slot <= kSlots; ++slot) {
      if (org.Staff[slot].Occupied && org.Staff[slot].EmployeeNo == employeeNo) return slot;
    }
    return 0;
  }

  // Each test gets its own fixture object, so changes made to the staff in one case don't reach
  // the next.
  Organisation org;
};

TEST_F(PeriodCycleTest, NobodyLeavingChangesNoSlot) {
  Measure(org);
  const Organisation before = org;
  ct::testing::ScriptedSource noLeavers({});
  for (int slot = 1; slot <= kSlots; ++slot)
    noLeavers.addUniform(0.15);  // not below 0.15
  NextPeriod(org);
  Turnover(org, noLeavers);
  Promote(org);
  ct::testing::ScriptedSource nothingToHire({});
  Recruit(org, nothingToHire);
  Measure(org);
  // Turnover takes one draw for each slot, and a draw equal to the chance keeps the employee. With
  // no vacancy, Recruit must not touch its source.
  EXPECT_EQ(noLeavers.uniformsDrawn(), static_cast<std::size_t>(kSlots));
  EXPECT_EQ(nothingToHire.uniformsDrawn(), 0u);
  EXPECT_EQ(org.PeriodNo, 1);
  EXPECT_EQ(org.HireCount, before.HireCount);
  EXPECT_EQ(org.ReplacedCount, 0);
  for (int slot = 1; slot <= kSlots; ++slot) {
    ASSERT_TRUE(SameRecord(org.Staff[slot], before.Staff[slot])) << "slot " << slot;
  }
  EXPECT_EQ(org.FemaleCount, before.FemaleCount);
}

// 0.1499 is below the leave chance of 0.15 and 0.5 is not, so slot 7 alone becomes vacant. Its old
// number stays, so Occupied is what tells a vacancy from a filled slot.
TEST_F(PeriodCycleTest, TurnoverMarksSlotsBelowTheChanceVacantAndKeepsTheirRecords) {
  ct::testing::ScriptedSource source({});
  for (int slot = 1; slot <= kSlots; ++slot)
    source.addUniform(slot == 7 ? 0.1499 : 0.5);
  const TEmployee before = org.Staff[7];
  Turnover(org, source);
  EXPECT_FALSE(org.Staff[7].Occupied);
  EXPECT_EQ(org.Staff[7].EmployeeNo, before.EmployeeNo);
  EXPECT_TRUE(org.Staff[8].Occupied);
}

TEST_F(PeriodCycleTest, LevelTwoVacancyTakesBestOfLevelOneAndAHireFillsLevelOne) {
  const TEmployee best = org.Staff[925];  // level 1 is sorted: its first slot is its best
  org.Staff[600].Occupied = false;        // a leaver on level 2 (slots 575..924)
  Promote(org);
  EXPECT_EQ(org.Staff[600].EmployeeNo, best.EmployeeNo);
  EXPECT_EQ(org.Staff[600].Score, best.Score);
  EXPECT_EQ(org.Staff[600].Female, best.Female);
  EXPECT_EQ(org.Staff[600].Level, 2);
  // Unlike a leaver's slot, the slot a promoted employee came from is cleared, number and level
  // included.
  EXPECT_FALSE(org.Staff[925].Occupied);
  EXPECT_EQ(org.Staff[925].EmployeeNo, 0);
  EXPECT_EQ(org.Staff[925].Level, 0);

  // The hire: normal draws (0.75, 0.5) then the sex draw 0.25, a woman.
  ct::testing::ScriptedSource source({0.75, 0.5, 0.25});
  // The draws 0.75 and 0.5 map to 0.5 and 0 on the range -1 to 1, with a sum of squares of 0.25.
  // The score is then about 50 + 10 * 1.665 = 66.65.
  Recruit(org, source);
  EXPECT_EQ(source.uniformsLeft(), 0u);
  EXPECT_EQ(org.HireCount, kSlots + 1);
  // The hire is looked up by number because Recruit sorts the level after filling it, so she need
  // not stand in slot 925.
  const int slot = FindEmployee(kSlots + 1);
  ASSERT_GE(slot, 925);
  const TEmployee& hire = org.Staff[slot];
  EXPECT_TRUE(hire.Female);
  EXPECT_EQ(hire.Level, 1);
  EXPECT_DOUBLE_EQ(hire.Score, 50.0 + 10.0 * 0.5 * std::sqrt(-2.0 * std::log(0.25) / 0.25));
}

TEST_F(PeriodCycleTest, HiredManCarriesTheBonus) {
  org.Staff[1424].Occupied = false;
  // The first two draws map to 0 and -1, whose squares add up to 1. The logarithm of 1 is 0, so
  // nothing is added to the mean of 50. A sex draw of exactly 0.5 is not below 0.5, hence a man.
  ct::testing::ScriptedSource source({0.5, 0.0, 0.5});  // score exactly 50, then a man
  Recruit(org, source);
  const TEmployee& hire = org.Staff[FindEmployee(kSlots + 1)];
  EXPECT_FALSE(hire.Female);
  EXPECT_DOUBLE_EQ(hire.Score, 50.0 + 4.58);
}

TEST_F(PeriodCycleTest, PromotionSkipsAnEmptyLevel) {
  const TEmployee bestOfSix = org.Staff[51];
  org.Staff[3].Occupied = false;  // level 8
  for (int slot = 11; slot <= 50; ++slot)
    org.Staff[slot].Occupied = false;  // all of level 7
  // The search for slot 3 starts after slot 10, passes the vacant slots 11 to 50 and stops at 51,
  // so that employee rises two levels at once.
  Promote(org);
  EXPECT_EQ(org.Staff[3].EmployeeNo, bestOfSix.EmployeeNo);
  EXPECT_EQ(org.Staff[3].Level, 8);
  EXPECT_EQ(org.Staff[3].Score, bestOfSix.Score);
  // Level 7 is then refilled from the rest of level 6, in order.
  EXPECT_EQ(org.Staff[11].EmployeeNo != 0, true);
  EXPECT_EQ(org.Staff[11].Level, 7);
}

TEST_F(PeriodCycleTest, VacanciesStayWhenNobodyIsLeftBelow) {
  for (int slot = 925; slot <= kSlots; ++slot)
    org.Staff[slot].Occupied = false;  // level 1 gone
  // The search starts below level 2, at slot 925. Colleagues in slots 901 to 924 are not moved up,
  // and the vacancy is left for hiring.
  org.Staff[900].Occupied = false;     // a level 2 vacancy with nobody below
  Promote(org);
  EXPECT_FALSE(org.Staff[900].Occupied);
}

TEST_F(PeriodCycleTest, FinishedOnlyWhenNoFirstStaffMemberIsLeft) {
  for (int slot = 1; slot <= kSlots; ++slot)
    org.Staff[slot].EmployeeNo = kSlots + slot;
  org.Staff[1000].EmployeeNo = 17;  // one member of the first staff remains
  Measure(org);
  EXPECT_EQ(org.ReplacedCount, kSlots - 1);
  EXPECT_FALSE(org.Finished);
  // Any number above 1424 counts as replaced. The second Measure must count afresh rather than add
  // to the 1423 found before.
  org.Staff[1000].EmployeeNo = 5000;
  Measure(org);
  EXPECT_EQ(org.ReplacedCount, kSlots);
  EXPECT_TRUE(org.Finished);
}

TEST_F(PeriodCycleTest, MeasureCountsWomenAndAveragesScoresPerLevel) {
  Measure(org);
  for (int level = 1; level <= kLevels; ++level) {
    const SlotRange range = LevelSlots(org, level);
    double sum = 0.0;
    for (int slot = range.first; slot <= range.last; ++slot)
      sum += org.Staff[slot].Score;
    // The first staff is half women on every level, and all the pyramid's level sizes are even,
    // for example 74 / 2 = 37.
    EXPECT_EQ(org.FemaleCount[level], org.LevelSize[level] / 2);
    EXPECT_NEAR(org.MeanScore[level], sum / org.LevelSize[level], 1e-9);
  }
}

TEST_F(PeriodCycleTest, ShapeChangeUsesNewRangesWhileRecordsKeepTheirLevel) {
  // Level 8 now covers slots 1 to 178 instead of 1 to 10, but a record there, such as one from old
  // level 6, keeps its level until it is promoted.
  SelectShape(org, Shape::Rectangle);  // picked between two periods
  ct::RandomSource source(11);
  SimulatePeriod(org, source);
  int carriedOtherLevel = 0;
  std::array<int, kLevels + 1> women{};
  std::array<double, kLevels + 1> scores{};
  for (int level = 1; level <= kLevels; ++level) {
    const SlotRange range = LevelSlots(org, level);
    ASSERT_EQ(range.last - range.first + 1, 178);
    for (int slot = range.first; slot <= range.last; ++slot) {
      const TEmployee& e = org.Staff[slot];
      ASSERT_TRUE(e.Occupied);
      if (e.EmployeeNo > kSlots) {
        EXPECT_EQ(e.Level, level) << "a hire stands where hired";
      }
      carriedOtherLevel += e.Level != level;
      if (slot > range.first) {
        EXPECT_GE(org.Staff[slot - 1].Score, e.Score);
      }
      // Counts and score sums go by the level in the record, not by the slot's range, while the
      // mean is divided by the level's size of 178.
      women[e.Level] += e.Female;
      scores[e.Level] += e.Score;
    }
  }
  EXPECT_GT(carriedOtherLevel, 0);
  for (int level = 1; level <= kLevels; ++level) {
    EXPECT_EQ(org.FemaleCount[level], women[level]);
    EXPECT_NEAR(org.MeanScore[level], scores[level] / 178.0, 1e-9);
  }
}

// Promotion and hiring step for step as the model states them: a scan position that moves
// on one slot at a time, at least once for each vacancy, and a hire for each vacant slot
// met in slot order. The model's steps must leave the same organisation.
void PromoteByScan(Organisation& org) {
  // The levels go from the top down because filling one leaves vacancies below it, which the later
  // passes then fill.
  for (int level = kLevels; level >= 2; --level) {
    const SlotRange range = LevelSlots(org, level);
    int p = range.last;
    for (int s = range.first; s <= range.last; ++s) {
      if (org.Staff[s].Occupied) continue;
      // The position is not reset between vacancies, as the slots already passed are empty or
      // cleared. The bound is tested before the slot is read, so a position beyond the last slot
      // is never used as an index.
      do {
        ++p;
      } while (p <= kSlots && !org.Staff[p].Occupied);
      if (p > kSlots) continue;
      org.Staff[s] = org.Staff[p];
      // The copied record still has its old level, so the level is set after the copy and before
      // the source slot is cleared.
      org.Staff[s].Level = static_cast<std::uint8_t>(level);
      ClearSlot(org, p);
    }
  }
}

template <class Source>
void RecruitByScan(Organisation& org, Source& source) {
  // Numbers and draws are handed out in this order, so another order of levels or slots would give
  // the same vacancies different people.
  for (int level = kLevels; level >= 1; --level) {
    const SlotRange range = LevelSlots(org, level);
    for (int s = range.first; s <= range.last; ++s) {
      TEmployee& slot = org.Staff[s];
      if (slot.Occupied) continue;
      ++org.HireCount;
      slot.EmployeeNo = org.HireCount;
      slot.Occupied = true;
      // The score is drawn before the sex, and the bonus is added after both. Swapping the draws
      // would shift every later value taken from the source.
      slot.Score = normal(source, 50.0, 10.0);
      slot.Level = static_cast<std::uint8_t>(level);
      slot.Female = source.uniform() < 0.5;
      if (!slot.Female) slot.Score += org.Bias;
    }
    // Sorting waits until the level is full. It also runs when nobody was hired, since promotion
    // may have put records out of order.
    reorderingByExchange(org, level);
  }
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct VacancyPattern {
  const char* name;
  double leaveChance;
  int emptyLevel;  // 0 for none
};

// The fixture supplies the same seeded staff for every pattern, so the cases differ only in who is
// made vacant.
class FillingVacancies : public PeriodCycleTest,
                         public testing::WithParamInterface<VacancyPattern> {};

TEST_P(FillingVacancies, PromoteAndRecruitLeaveWhatTheSlotByScanStepsLeave) {
  const VacancyPattern& pattern = GetParam();
  ct::RandomSource leaving(7);
  for (int slot = 1; slot <= kSlots; ++slot) {
    // Leavers are marked directly, so that the pattern's own chance applies and not the one stored
    // in the organisation.
    if (leaving.uniform() < pattern.leaveChance) org.Staff[slot].Occupied = false;
  }
  if (pattern.emptyLevel != 0) {
    const SlotRange range = LevelSlots(org, pattern.emptyLevel);
    for (int slot = range.first; slot <= range.last; ++slot)
      org.Staff[slot].Occupied = false;
  }
  Organisation byScan = org;
  const Organisation beforePromotion = org;
  Promote(org);
  PromoteByScan(byScan);
  for (int slot = 1; slot <= kSlots; ++slot) {
    ASSERT_TRUE(SameRecord(org.Staff[slot], byScan.Staff[slot]))
        << "after promotion, slot " << slot;
    // The slots that promotion gave another occupant are marked as newcomers, and only those.
    const TEmployee& before = beforePromotion.Staff[slot];
    // A slot can be occupied before and after and still have changed hands: slot 11 may lose its
    // employee to level 8 and be refilled from level 6. Comparing the numbers catches that.
    const bool filled = org.Staff[slot].Occupied &&
                        (!before.Occupied || before.EmployeeNo != org.Staff[slot].EmployeeNo);
    ASSERT_EQ(org.Newcomer[slot], filled) << "slot " << slot;
  }
  ct::RandomSource hiring(8);
  ct::RandomSource hiringByScan(8);
  Recruit(org, hiring);
  RecruitByScan(byScan, hiringByScan);
  EXPECT_EQ(org.HireCount, byScan.HireCount);
  for (int slot = 1; slot <= kSlots; ++slot) {
    ASSERT_TRUE(SameRecord(org.Staff[slot], byScan.Staff[slot])) << "after hiring, slot " << slot;
    ASSERT_FALSE(org.Newcomer[slot]) << "slot " << slot << " still marked after reordering";
  }
  // Equal next values show that both ways of hiring left their sources at the same position.
  EXPECT_EQ(hiring.uniform(), hiringByScan.uniform()) << "a different number of draws";
}

// AlmostAll leaves about 43 of 1424 people, so promotion runs out of candidates. BottomGone makes
// hires start on level 2 or above, and Nobody checks that full levels stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Patterns, FillingVacancies,
    testing::Values(VacancyPattern{"Typical", 0.15, 0}, VacancyPattern{"Heavy", 0.6, 0},
                    VacancyPattern{"LevelSevenGone", 0.15, 7},
                    VacancyPattern{"BottomGone", 0.15, 1}, VacancyPattern{"AlmostAll", 0.97, 0},
                    VacancyPattern{"Nobody", 0.0, 0}),
    [](const testing::TestParamInfo<VacancyPattern>& info) { return info.param.name; });

TEST(WholeJob, FinishesAfterThePeriodInWhichTheLastFirstStaffMemberLeft) {
  for (const Shape shape : {Shape::Pyramid, Shape::Rectangle}) {
    Organisation org;
    ct::RandomSource source(shape == Shape::Pyramid ? 77 : 78);
    StartClarvelJob(org, {LevelSizesOf(shape), kOnePercentBias, kStandardLeaveChance}, source);
    int lastHire = org.HireCount;
    while (!org.Finished) {
      // With a leave chance of 0.15, fewer than one of the first 1424 is expected to remain after
      // about 45 periods, so this limit only ends a loop that would not stop.
      ASSERT_LT(org.PeriodNo, 1000) << "job never finished";
      SimulatePeriod(org, source);
      bool firstStaffLeft = false;
      for (int slot = 1; slot <= kSlots; ++slot) {
        ASSERT_TRUE(org.Staff[slot].Occupied);
        firstStaffLeft = firstStaffLeft || org.Staff[slot].EmployeeNo <= kSlots;
      }
      // The flag must turn true in the same period in which the last of the first staff is gone,
      // neither earlier nor later.
      ASSERT_EQ(org.Finished, !firstStaffLeft) << "period " << org.PeriodNo;
      ASSERT_GT(org.HireCount, lastHire);
      lastHire = org.HireCount;
    }
    EXPECT_GT(org.PeriodNo, 10);
  }
}

TEST(WholeJob, BiasLowersTheWomensShareAtTheTopOfThePyramid) {
  // One source runs through all the jobs; seeding it again inside the loop would repeat the same
  // job 30 times.
  ct::RandomSource source(31337);
  double topShare = 0.0, bottomShare = 0.0;
  constexpr int kJobs = 30;
  for (int job = 0; job < kJobs; ++job) {
    Organisation org;
    RunClarvelJob(org, OrganisationSettings{}, source);
    topShare += double(org.FemaleCount[8]) / org.LevelSize[8];
    bottomShare += double(org.FemaleCount[1]) / org.LevelSize[1];
  }
  // The top level has 10 slots, so one person shifts a single job's share by 0.1. The average over
  // 30 jobs is steady enough to ask for a gap of more than 0.1.
  EXPECT_LT(topShare / kJobs, bottomShare / kJobs - 0.1);
}

}  // namespace
