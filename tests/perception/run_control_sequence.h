// What the random input sequences of both perception run controls share: the window, the
// seeded choices, and the steps that are the same for Tamsel2 and Tamsel1 (Start, distribution
// and rate picks, repaints and resizes, End), all handed to the run control's one entry point
// as a front end hands them, beside each program's own: Start's whole job, and one slice of a
// job a front end advances. A sequence runs its jobs whole inside Start, as the desktop does,
// or in slices, as a page does; in slices, Start, a distribution pick and End come during
// jobs too, where the run control must not take them. After every step the program's checks
// run.
#pragma once

#include <cstdint>

#include <gtest/gtest.h>

#include "common/random_source.h"
#include "common/ui/image.h"
#include "common/ui/window_event.h"
#include "perception/ui/chart_sizes.h"
#include "perception/ui/perception_run_control.h"
#include "tests/support/block_text_rasterizer.h"
#include "tests/support/fake_window.h"

namespace ct::perception::testing {

template <class Control>
class RunControlSequence {
 public:
  RunControlSequence(const WindowLayout& layout, std::uint64_t choices, std::uint64_t jobSeed,
                     JobPacing pacing)
      : choices_(choices),
        window_(layout),
        control_(window_, pause_, &text_, jobSeed, pacing),
        pacing_(pacing) {
    control_.FormCreate();
  }
  virtual ~RunControlSequence() = default;

  // One step, drawn by the percentage given for Start; picks, repaints and End take their own
  // share, slices the rest.
  ::testing::AssertionResult Step(std::uint32_t starts) {
    const std::uint32_t roll = choices_.below(100);
    if (roll < starts) return pacing_ == JobPacing::WholeInStart ? WholeJob() : StartSlices();
    const std::uint32_t rest = roll - starts;
    if (rest < 6) return PickDistribution();
    if (rest < 12) {
      window_.select("OutRate", static_cast<int>(choices_.below(4)));
      return Check("rate pick");
    }
    if (rest < 17) return Repaint();
    if (rest < 18) return End();
    return Slice();
  }

  // Runs the job in progress to its end in slices.
  ::testing::AssertionResult Finish(int mostSlices) {
    for (int slice = 0; slice < mostSlices && running_; ++slice) {
      const ::testing::AssertionResult result = Slice();
      if (!result) return result;
    }
    if (running_) return ::testing::AssertionFailure() << "a job that does not end";
    return ::testing::AssertionSuccess();
  }

  bool Closed() const { return closed_; }
  int Jobs() const { return endLines_; }

 protected:
  virtual ::testing::AssertionResult WholeJob() = 0;
  virtual ::testing::AssertionResult Slice() = 0;
  // The program's own checks, then CheckWindow.
  virtual ::testing::AssertionResult Check(const char* step) = 0;

  // One end line per ended job, and closed only by End.
  ::testing::AssertionResult CheckWindow(const char* step) const {
    if (static_cast<int>(window_.lines.size()) != endLines_)
      return ::testing::AssertionFailure() << "after " << step << ": end lines";
    if (window_.closed != (closed_ ? 1 : 0))
      return ::testing::AssertionFailure() << "after " << step << ": closed without End";
    return ::testing::AssertionSuccess();
  }

  ct::RandomSource choices_;
  ct::testing::FakeWindow window_;
  ct::testing::RecordingPause pause_;
  ct::testing::BlockTextRasterizer text_;
  Control control_;
  JobPacing pacing_;
  bool running_ = false;  // a job in slices is in progress
  PerceptionSettings settingsAtStart_;
  std::int64_t periods_ = 0;  // of the job in slices
  int endLines_ = 0;

 private:
  // A job in slices begins and reads the settings now; Start during a job is not taken, and
  // the job goes on as it was.
  ::testing::AssertionResult StartSlices() {
    if (running_) {
      control_.handle(Click("BitBtn1"));
      return Check("Start during a job");
    }
    settingsAtStart_ = control_.settings();
    control_.handle(Click("BitBtn1"));
    running_ = true;
    periods_ = 0;
    return Check("slices started");
  }

  // The population chart follows the item picked, except during a job, which takes no click.
  ::testing::AssertionResult PickDistribution() {
    const Image before = control_.canvas("GraphPop")->image();
    window_.select("DistPop", static_cast<int>(choices_.below(3)));
    control_.handle(Click("DistPop"));
    if (running_ && control_.canvas("GraphPop")->image() != before)
      return ::testing::AssertionFailure() << "a distribution pick taken during a job";
    return Check("distribution pick");
  }

  // A repaint or a resize shows the retained pictures; it changes no state.
  ::testing::AssertionResult Repaint() {
    if (choices_.below(2) == 0)
      control_.setWindowSize(300 + static_cast<int>(choices_.below(700)),
                             200 + static_cast<int>(choices_.below(600)));
    const ct::Canvas* process = control_.canvas("GraphProcess");
    const ct::Canvas* perception = control_.canvas("GraphPerception");
    if (process == nullptr || process->width() != kGraphProcessWidth || perception == nullptr ||
        perception->width() != kGraphPerceptionWidth)
      return ::testing::AssertionFailure() << "a chart lost its picture";
    return Check("repaint");
  }

  // End is rare, so that sequences are long; it must close the window at once, except during
  // a job, which takes no click.
  ::testing::AssertionResult End() {
    if (choices_.below(20) != 0) return Check("no End");
    control_.handle(Click("BitBtn2"));
    closed_ = !running_;
    return CheckWindow(running_ ? "End during a job" : "End");
  }

  bool closed_ = false;
};

}  // namespace ct::perception::testing
