// Tamsel2's run control under long seeded random sequences of input: Start (the whole job in
// its handler), or the job in slices of random size as a front end that returns to its event
// loop runs it (with Start, distribution picks and End during the job, which it does not
// take), rate picks also between slices, repaints and resizes, and End. After every step: the
// counters show the periods run so far and never go back within a job, a job ends exactly
// once, with its end line, "1000" runs and period 5, and with the averages the model gives
// for the settings at its start, whatever was picked meanwhile; an ended job stays ended; End
// closes.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "common/random_source.h"
#include "common/ui/window_event.h"
#include "perception/model/tamsel2_job.h"
#include "perception/ui/perception_layout.h"
#include "perception/ui/tamsel2_run_control.h"
#include "tests/perception/run_control_sequence.h"
#include "tests/support/fake_window.h"

namespace ct::perception {
namespace {

using ct::testing::FakeWindow;
using ct::testing::RecordingPause;

constexpr std::uint64_t kSeed = 77;
constexpr std::int64_t kPeriodsPerJob = batch::kRunsPerJob * kPeriodsPerRun;

class Tamsel2RunControlSequence final : public testing::RunControlSequence<Tamsel2RunControl> {
 public:
  Tamsel2RunControlSequence(std::uint64_t seed, JobPacing pacing)
      : RunControlSequence(Tamsel2Layout(), seed, kSeed, pacing) {}

 private:
  // The averages of the model's own job for these settings and the run control's seed.
  const batch::BatchJobState& ModelJob(const PerceptionSettings& settings) {
    const auto key = std::make_pair(settings.outgroupRate, settings.distribution);
    auto& job = modelJobs_[key];
    if (!job) {
      job = std::make_unique<batch::BatchJobState>();
      ct::RandomSource source(kSeed);
      batch::RunBatchJob(*job, settings, batch::kRunsPerJob, source);
    }
    return *job;
  }

  ::testing::AssertionResult WholeJob() override {
    const PerceptionSettings settings = control_.settings();
    control_.handle(Click("BitBtn1"));
    running_ = false;
    ++endLines_;
    return Ended(settings, "Start");
  }

  ::testing::AssertionResult Slice() override {
    // Mostly small slices, now and then a large one or an empty one (a front end whose time
    // for the frame is up).
    const std::uint32_t size = choices_.below(10);
    const std::int64_t periods = size == 0   ? choices_.below(3000)
                                 : size == 1 ? 0
                                             : 1 + choices_.below(40);
    control_.handle(Advance(periods));
    const JobProgress& progress = control_.jobProgress();
    if (!progress.pause.empty()) return ::testing::AssertionFailure() << "Tamsel2 paused";
    if (!running_) {
      if (!progress.ended) return ::testing::AssertionFailure() << "no job, yet not ended";
      return Check("slice after the end");
    }
    periods_ = std::min(periods_ + periods, kPeriodsPerJob);
    if (progress.ended != (periods_ == kPeriodsPerJob))
      return ::testing::AssertionFailure() << "ended after " << periods_ << " periods";
    if (!progress.ended) return Check("slice");
    running_ = false;
    ++endLines_;
    return Ended(settingsAtStart_, "last slice");
  }

  ::testing::AssertionResult Ended(const PerceptionSettings& settings, const char* step) {
    const batch::BatchJobState& expected = ModelJob(settings);
    if (control_.state().TotalM != expected.TotalM ||
        control_.state().TotalVar != expected.TotalVar ||
        control_.state().ValidRuns != expected.ValidRuns)
      return ::testing::AssertionFailure() << step << ": the averages are not the model's";
    if (window_.text("Edit2") != "1000" || window_.text("Edit1") != "5")
      return ::testing::AssertionFailure() << step << ": the counters do not show the end";
    return Check(step);
  }

  // The counters of a job in slices show the periods run so far and never go back; the run
  // counter never shows 0.
  ::testing::AssertionResult Check(const char* step) override {
    std::ostringstream wrong;
    if (running_ && periods_ > 0) {
      const batch::BatchJobState& state = control_.state();
      const std::int64_t shown = (state.RunNo - 1) * kPeriodsPerRun + state.PeriodNo;
      if (shown != periods_) wrong << "counters at " << shown << "; ";
      if (window_.text("Edit2") != std::to_string(state.RunNo) ||
          window_.text("Edit1") != std::to_string(state.PeriodNo))
        wrong << "Edit1 and Edit2 do not show the period just run; ";
      if (state.RunNo < lastRun_) wrong << "the run counter went back; ";
      lastRun_ = state.RunNo;
    } else {
      lastRun_ = 0;
    }
    if (window_.text("Edit2") == "0") wrong << "the run counter shows 0; ";
    if (!wrong.str().empty())
      return ::testing::AssertionFailure() << "after " << step << ": " << wrong.str();
    return CheckWindow(step);
  }

  std::map<std::pair<double, PopulationDistribution>, std::unique_ptr<batch::BatchJobState>>
      modelJobs_;
  std::int32_t lastRun_ = 0;
};

TEST(Tamsel2RunControlSequences, CountEndAndAverageAsTheModelAfterEveryStep) {
  constexpr int kSequences = 8;
  constexpr int kSteps = 1500;
  int jobs = 0;
  for (std::uint64_t seed = 1; seed <= kSequences; ++seed) {
    SCOPED_TRACE(::testing::Message() << "sequence " << seed);
    const bool whole = seed % 2 == 1;
    auto sequence = std::make_unique<Tamsel2RunControlSequence>(
        seed, whole ? JobPacing::WholeInStart : JobPacing::SlicedByFrontEnd);
    for (int step = 0; step < kSteps && !sequence->Closed(); ++step)
      ASSERT_TRUE(sequence->Step(whole ? 2 : 6)) << "step " << step;
    ASSERT_TRUE(sequence->Finish(10'000));
    jobs += sequence->Jobs();
  }
  EXPECT_GT(jobs, 2 * kSequences) << "the sequences end too few jobs to say much";
}

// Found by the sequences: a front end whose time for a frame is up may ask for an empty
// slice right after the start, which then showed run 0 and period 0.
TEST(Tamsel2RunControlSequences, AnEmptyFirstSliceShowsNoRunZero) {
  FakeWindow window{Tamsel2Layout()};
  RecordingPause pause;
  Tamsel2RunControl control{window, pause, nullptr, kSeed, JobPacing::SlicedByFrontEnd};
  control.FormCreate();
  control.handle(Click("BitBtn1"));
  control.handle(Advance(0));
  EXPECT_FALSE(control.jobProgress().ended);
  EXPECT_EQ(window.text("Edit2"), "");
  EXPECT_EQ(window.text("Edit1"), "");
  control.handle(Advance(1));
  EXPECT_EQ(window.text("Edit2"), "1");
  EXPECT_EQ(window.text("Edit1"), "1");
}

}  // namespace
}  // namespace ct::perception
