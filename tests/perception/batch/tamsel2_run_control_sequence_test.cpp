// Tamsel2's run control under long seeded random sequences of input: Start (the whole job in
// its handler), the job in slices of random size as a front end that returns to its event
// loop runs it (and started afresh in the middle), distribution and rate picks also between
// slices, repaints and resizes, and End. After every step: the counters show the periods run
// so far and never go back within a job, a job ends exactly once, with its end line, "1000"
// runs and period 5, and with the averages the model gives for the settings at its start,
// whatever was picked meanwhile; an ended job stays ended; End closes.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "common/random_source.h"
#include "perception/batch/batch_job.h"
#include "perception/batch/tamsel2_run_control.h"
#include "perception/ui/chart_sizes.h"
#include "perception/ui/perception_layout.h"
#include "tests/support/block_text_rasterizer.h"
#include "tests/support/fake_window.h"

namespace ct::perception {
namespace {

using ct::testing::BlockTextRasterizer;
using ct::testing::FakeWindow;
using ct::testing::RecordingPause;

constexpr std::uint64_t kSeed = 77;
constexpr std::int64_t kPeriodsPerJob = batch::kRunsPerJob * kPeriodsPerRun;

class Tamsel2RunControlSequence {
 public:
  explicit Tamsel2RunControlSequence(std::uint64_t seed) : choices_(seed) { control_.FormCreate(); }

  ::testing::AssertionResult Step() {
    const std::uint32_t roll = choices_.below(100);
    if (roll < 2) return WholeJob();
    if (roll < 8) return StartSlices();
    if (roll < 14) {
      window_.select("DistPop", static_cast<int>(choices_.below(3)));
      control_.DistPopClick();
      return Check("distribution pick");
    }
    if (roll < 20) {
      window_.select("OutRate", static_cast<int>(choices_.below(4)));
      return Check("rate pick");
    }
    if (roll < 25) return Repaint();
    if (roll < 26) {
      // End is rare, so that sequences are long; it must close the window at once.
      if (choices_.below(20) != 0) return Check("no End");
      control_.BitBtn2Click();
      closed_ = true;
      if (window_.closed != 1) return ::testing::AssertionFailure() << "End did not close";
      return ::testing::AssertionSuccess();
    }
    return Slice();
  }

  // Runs the job in progress to its end in slices.
  ::testing::AssertionResult Finish() {
    for (int slice = 0; slice < 10'000 && running_; ++slice) {
      const ::testing::AssertionResult result = Slice();
      if (!result) return result;
    }
    if (running_) return ::testing::AssertionFailure() << "a job that does not end";
    return ::testing::AssertionSuccess();
  }

  bool Closed() const { return closed_; }
  int Jobs() const { return endLines_; }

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

  ::testing::AssertionResult WholeJob() {
    const PerceptionSettings settings = control_.settings();
    control_.BitBtn1Click();
    running_ = false;
    ++endLines_;
    return Ended(settings, "Start");
  }

  ::testing::AssertionResult StartSlices() {
    settingsAtStart_ = control_.settings();
    control_.StartJob();
    running_ = true;
    periods_ = 0;
    return Check("slices started");
  }

  ::testing::AssertionResult Slice() {
    // Mostly small slices, now and then a large one.
    const std::int64_t periods =
        choices_.below(10) == 0 ? choices_.below(3000) : choices_.below(40);
    const JobProgress progress = control_.AdvanceJob(periods);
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

  ::testing::AssertionResult Repaint() {
    if (choices_.below(2) == 0)
      control_.setWindowSize(300 + static_cast<int>(choices_.below(700)),
                             200 + static_cast<int>(choices_.below(600)));
    const ct::Canvas* process = control_.canvas("GraphProcess");
    if (process == nullptr || process->width() != kGraphProcessWidth)
      return ::testing::AssertionFailure() << "the process chart lost its picture";
    return Check("repaint");
  }

  // The counters of a job in slices show the periods run so far; the log has one line per
  // ended job.
  ::testing::AssertionResult Check(const char* step) {
    std::ostringstream wrong;
    if (running_) {
      const batch::BatchJobState& state = control_.state();
      const std::int64_t shown = (state.RunNo - 1) * kPeriodsPerRun + state.PeriodNo;
      if (periods_ > 0 && shown != periods_) wrong << "counters at " << shown << "; ";
      if (periods_ > 0 && (window_.text("Edit2") != std::to_string(state.RunNo) ||
                           window_.text("Edit1") != std::to_string(state.PeriodNo)))
        wrong << "Edit1 and Edit2 do not show the period just run; ";
      if (state.RunNo < lastRun_ && periods_ > 0) wrong << "the run counter went back; ";
      lastRun_ = periods_ > 0 ? state.RunNo : 0;
    }
    if (static_cast<int>(window_.lines.size()) != endLines_) wrong << "end lines; ";
    if (window_.text("Edit2") == "0") wrong << "the run counter shows 0; ";
    if (window_.closed != (closed_ ? 1 : 0)) wrong << "closed without End; ";
    if (wrong.str().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "after " << step << ": " << wrong.str();
  }

  ct::RandomSource choices_;
  FakeWindow window_{Tamsel2Layout()};
  RecordingPause pause_;
  BlockTextRasterizer text_;
  Tamsel2RunControl control_{window_, pause_, &text_, kSeed};
  std::map<std::pair<double, PopulationDistribution>, std::unique_ptr<batch::BatchJobState>>
      modelJobs_;
  PerceptionSettings settingsAtStart_;
  bool running_ = false;
  std::int64_t periods_ = 0;
  std::int32_t lastRun_ = 0;
  int endLines_ = 0;
  bool closed_ = false;
};

TEST(Tamsel2RunControlSequences, CountEndAndAverageAsTheModelAfterEveryStep) {
  constexpr int kSequences = 8;
  constexpr int kSteps = 1500;
  int jobs = 0;
  for (std::uint64_t seed = 1; seed <= kSequences; ++seed) {
    SCOPED_TRACE(::testing::Message() << "sequence " << seed);
    auto sequence = std::make_unique<Tamsel2RunControlSequence>(seed);
    for (int step = 0; step < kSteps && !sequence->Closed(); ++step)
      ASSERT_TRUE(sequence->Step()) << "step " << step;
    ASSERT_TRUE(sequence->Finish());
    jobs += sequence->Jobs();
  }
  EXPECT_GT(jobs, 2 * kSequences) << "the sequences end too few jobs to say much";
}

// Found by the sequences: a front end whose time for a frame is up may ask for an empty
// slice right after the start, which then showed run 0 and period 0.
TEST(Tamsel2RunControlSequences, AnEmptyFirstSliceShowsNoRunZero) {
  FakeWindow window{Tamsel2Layout()};
  RecordingPause pause;
  Tamsel2RunControl control{window, pause, nullptr, kSeed};
  control.FormCreate();
  control.StartJob();
  EXPECT_FALSE(control.AdvanceJob(0).ended);
  EXPECT_EQ(window.text("Edit2"), "");
  EXPECT_EQ(window.text("Edit1"), "");
  control.AdvanceJob(1);
  EXPECT_EQ(window.text("Edit2"), "1");
  EXPECT_EQ(window.text("Edit1"), "1");
}

}  // namespace
}  // namespace ct::perception
