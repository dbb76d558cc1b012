// The progress of a job set: jobs weighed by the periods they are expected to run, a running
// job counting its periods up to almost all of what is expected of it, and durations said
// as a person would.
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "cli/common/progress.h"

namespace {

using namespace ct::cli;

TEST(WorkProgress, WeighsJobsByTheirExpectedPeriodsAndCountsRunningOnes) {
  WorkProgress progress({10.0, 30.0}, 2);
  EXPECT_EQ(progress.TaskCount(), 2);
  EXPECT_EQ(progress.Fraction(), 0.0);
  progress.TaskStarted(0, 0);
  for (int period = 0; period < 5; ++period)
    progress.PeriodDone(0);
  EXPECT_DOUBLE_EQ(progress.Fraction(), 5.0 / 40.0);
  progress.TaskStarted(1, 1);
  for (int period = 0; period < 50; ++period)  // longer than expected: not done until it ends
    progress.PeriodDone(1);
  EXPECT_DOUBLE_EQ(progress.Fraction(), (5.0 + 0.99 * 30.0) / 40.0);
  progress.TaskDone(0);
  EXPECT_EQ(progress.TasksDone(), 1);
  EXPECT_DOUBLE_EQ(progress.Fraction(), (10.0 + 0.99 * 30.0) / 40.0);
  progress.TaskDone(1);
  EXPECT_EQ(progress.TasksDone(), 2);
  EXPECT_DOUBLE_EQ(progress.Fraction(), 1.0);
}

TEST(RoughDuration, SecondsThenMinutesThenHours) {
  struct Case {
    long long seconds;
    const char* text;
  };
  const Case cases[] = {{0, "0 s"},    {59, "59 s"},     {60, "1 min"},       {89, "1 min"},
                        {90, "2 min"}, {3569, "59 min"}, {3600, "1 h 0 min"}, {7500, "2 h 5 min"}};
  for (const Case& c : cases)
    EXPECT_EQ(RoughDuration(std::chrono::seconds(c.seconds)), c.text) << c.seconds;
}

}  // namespace
