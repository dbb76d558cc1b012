// Tamsel1's run control under long seeded random sequences of input: Start (the whole job with
// its pauses in the handler), or the job in slices of random size (with Start, distribution
// picks and End during the job, which it does not take), rate picks also between slices,
// repaints and resizes, and End. After every step: a slice runs one period and asks for the
// period's pause, or none and asks for nothing; the period counter rises by one and never goes back
// within a job; a job ends exactly once, after its fifth period's pause, with its end line and the
// measures the model gives for the settings at its start; an ended job stays ended; End closes.
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/random_source.h"
#include "common/ui/window_event.h"
#include "perception/model/period.h"
#include "perception/model/run.h"
#include "perception/ui/perception_layout.h"
#include "perception/ui/tamsel1_run_control.h"
#include "tests/perception/run_control_sequence.h"

namespace ct::perception {
namespace {

constexpr std::uint64_t kSeed = 31;

class Tamsel1RunControlSequence final : public testing::RunControlSequence<Tamsel1RunControl> {
 public:
  Tamsel1RunControlSequence(std::uint64_t seed, JobPacing pacing)
      : RunControlSequence(Tamsel1Layout(), seed, kSeed, pacing) {}

 private:
  ::testing::AssertionResult WholeJob() override {
    const PerceptionSettings settings = control_.settings();
    pause_.pauses.clear();
    control_.handle(Click("BitBtn1"));
    running_ = false;
    ++endLines_;
    if (pause_.pauses != std::vector<PauseSteps>(5, kPeriodDelay))
      return ::testing::AssertionFailure() << "Start made " << pause_.pauses.size() << " pauses";
    return Ended(settings, "Start");
  }

  ::testing::AssertionResult Slice() override {
    const std::int64_t periods = choices_.below(4) == 0 ? 0 : 1 + choices_.below(20);
    control_.handle(Advance(periods));
    const JobProgress& progress = control_.jobProgress();
    if (!running_) {
      if (!progress.ended) return ::testing::AssertionFailure() << "no job, yet not ended";
      return Check("slice after the end");
    }
    if (periods_ == kPeriodsPerRun) {  // the fifth period's pause is over: the end
      if (!progress.ended || !progress.pause.empty())
        return ::testing::AssertionFailure() << "no end after the fifth period";
      running_ = false;
      ++endLines_;
      return Ended(settingsAtStart_, "last slice");
    }
    if (progress.ended) return ::testing::AssertionFailure() << "ended after " << periods_;
    if (periods == 0) {
      if (!progress.pause.empty()) return ::testing::AssertionFailure() << "an empty slice paused";
      return Check("empty slice");
    }
    ++periods_;  // one period a slice, however many are allowed
    if (progress.pause != kPeriodDelay)
      return ::testing::AssertionFailure() << "period " << periods_ << " without its pause";
    return Check("slice");
  }

  // The measures of one run of the model for these settings and the run control's seed.
  ::testing::AssertionResult Ended(const PerceptionSettings& settings, const char* step) {
    auto expected = std::make_unique<JobState>();
    ct::RandomSource source(kSeed);
    ReadSettings(*expected, settings);
    StartRun(*expected);
    for (int period = 1; period <= kPeriodsPerRun; ++period) {
      NextPeriod(*expected);
      SimulatePeriod(*expected, source);
    }
    if (control_.state().MeasureM != expected->MeasureM ||
        control_.state().Missing != expected->Missing)
      return ::testing::AssertionFailure() << step << ": the measures are not the model's";
    if (window_.text("Edit1") != "5")
      return ::testing::AssertionFailure() << step << ": the counter does not show period 5";
    return Check(step);
  }

  // The period counter of a job in slices shows the periods run so far; it never shows 0.
  ::testing::AssertionResult Check(const char* step) override {
    std::ostringstream wrong;
    if (running_ && periods_ > 0) {
      if (control_.state().PeriodNo != periods_) wrong << "period count; ";
      if (window_.text("Edit1") != std::to_string(periods_)) wrong << "Edit1; ";
    }
    if (window_.text("Edit1") == "0") wrong << "the period counter shows 0; ";
    if (!wrong.str().empty())
      return ::testing::AssertionFailure() << "after " << step << ": " << wrong.str();
    return CheckWindow(step);
  }
};

TEST(Tamsel1RunControlSequences, OnePeriodAPauseAndOneEndLineAJobAfterEveryStep) {
  constexpr int kSequences = 10;
  constexpr int kSteps = 1500;
  int jobs = 0;
  for (std::uint64_t seed = 1; seed <= kSequences; ++seed) {
    SCOPED_TRACE(::testing::Message() << "sequence " << seed);
    const bool whole = seed % 2 == 1;
    auto sequence = std::make_unique<Tamsel1RunControlSequence>(
        seed, whole ? JobPacing::WholeInStart : JobPacing::SlicedByFrontEnd);
    for (int step = 0; step < kSteps && !sequence->Closed(); ++step)
      ASSERT_TRUE(sequence->Step(whole ? 4 : 10)) << "step " << step;
    ASSERT_TRUE(sequence->Finish(100));
    jobs += sequence->Jobs();
  }
  EXPECT_GT(jobs, 5 * kSequences) << "the sequences end too few jobs to say much";
}

}  // namespace
}  // namespace ct::perception
