/*
 * Finds a program's window layout by name and builds the page object that runs it, so that one
 * interface drives both kinds of program. Window events go through hand to the run control, and
 * its answer tells the page whether a job in slices has just begun. The page then calls advanceJob
 * until a slice reports the end. Clarvel moves on through wokenUp instead, one tick of its timer
 * at a time.
 */
#include "web/page_program.h"

#include <type_traits>

#include "organisation/ui/clarvel_layout.h"
#include "organisation/ui/clarvel_run_control.h"
#include "perception/batch/tamsel2_run_control.h"
#include "perception/single/tamsel1_run_control.h"
#include "perception/ui/perception_layout.h"
#include "web/page_timing.h"

namespace ct::web {

namespace {

using organisation::ClarvelLayout;
using organisation::ClarvelRunControl;
using perception::JobPacing;
using perception::PerceptionRunControl;
using perception::PerceptionState;

// Clarvel: every period is a tick of its timer; the speed pause lengthens the wait for the
// next tick instead of blocking the page.
class ClarvelPage final : public PageProgram {
 public:
  ClarvelPage(WindowPort& window, WakeUps& wakeUps, TextRasterizer* text,
              std::optional<std::uint64_t> seed)
      : timer1_(ClarvelLayout().timers.front()),
        timer_(timer1_, wakeUps, pause_),
        control_(window, timer_, pause_, text, seed) {}

  void wokenUp() override {
    // A wake-up the timer does not report as a tick stops here, so the run control sees ticks
    // only.
    if (timer_.wokenUp()) control_.handle(Tick(timer1_.name));
  }

  std::vector<ChartDescription> describeCharts() const override {
    return DescribeClarvelCharts(control_.model(), control_.selectedShape());
  }

 private:
  RunControl& control() override { return control_; }
  const RunControl& control() const override { return control_; }

  // Members are built in the order they are declared: timer_ takes timer1_ and pause_, and
  // control_ takes timer_ and pause_, so each must stay below what it uses. The reference needs a
  // layout with at least one timer, as front() has no meaning on an empty list.
  const TimerLayout& timer1_;
  DeferredPause pause_;
  PageTimer timer_;
  ClarvelRunControl control_;
};

// Tamsel2 and Tamsel1: Start begins the job, which the page then advances slice by slice.
template <class Control>
class PerceptionPage final : public PageProgram {
 public:
  explicit PerceptionPage(std::unique_ptr<Control> control) : control_(std::move(control)) {}

  std::vector<ChartDescription> describeCharts() const override {
    const perception::PopulationDistribution shown = control_->settings().distribution;
    // Only the branch that fits Control is compiled, so each state type has to suit its own
    // describing function and not the other.
    if constexpr (std::is_same_v<Control, perception::Tamsel2RunControl>) {
      return DescribeTamsel2Charts(control_->state(), shown);
    } else {
      return DescribePerceptionCharts(control_->state(), shown);
    }
  }

  JobSlice advanceJob(std::int64_t periods) override {
    const perception::JobProgress progress = control_->AdvanceJob(periods);
    // The pause comes back as a time for the page to wait before its next slice: 5 million steps
    // at 0.4 ns give 2 ms, and an empty pause gives 0.
    return {progress.ended, PauseMilliseconds(progress.pause)};
  }

 private:
  RunControl& control() override { return *control_; }
  const RunControl& control() const override { return *control_; }
  bool jobInSlices() const override {
    // The qualified call takes the base class's state(), even where Control declares one of its
    // own, because the comparison needs a PerceptionState.
    return control_->PerceptionRunControl::state() == PerceptionState::Running;
  }

  std::unique_ptr<Control> control_;
};

// A slice never waits inside the job: the pause it asks for is returned to the page.
class NoPause final : public Pause {
 public:
  void wait(const PauseSteps&) override {}
};

NoPause& SlicedJobPause() {
  // Being static, it outlives the run controls that are given a reference to it, and having no
  // state it can be shared by them.
  static NoPause pause;
  return pause;
}

}  // namespace

const WindowLayout* ProgramLayout(std::string_view program) {
  if (program == "clarvel") return &ClarvelLayout();
  if (program == "tamsel2") return &perception::Tamsel2Layout();
  if (program == "tamsel1") return &perception::Tamsel1Layout();
  return nullptr;
}

std::unique_ptr<PageProgram> PageProgram::Make(std::string_view program, WindowPort& window,
                                               WakeUps& wakeUps, TextRasterizer* text,
                                               std::optional<std::uint64_t> seed) {
  if (program == "clarvel") return std::make_unique<ClarvelPage>(window, wakeUps, text, seed);
  if (program == "tamsel2") {
    return std::make_unique<PerceptionPage<perception::Tamsel2RunControl>>(
        std::make_unique<perception::Tamsel2RunControl>(window, SlicedJobPause(), text, seed,
                                                        JobPacing::SlicedByFrontEnd));
  }
  if (program == "tamsel1") {
    return std::make_unique<PerceptionPage<perception::Tamsel1RunControl>>(
        std::make_unique<perception::Tamsel1RunControl>(window, SlicedJobPause(), text, seed,
                                                        JobPacing::SlicedByFrontEnd));
  }
  return nullptr;
}

EnterPressed PageProgram::enter(std::string_view focused) {
  const bool pressedAButton = !layout().enterButton(focused).empty();
  return {pressedAButton, hand(EnterKey(focused))};
}

// True only for the event that takes the page from no sliced job to a running one. An event during
// a running job finds before already true and returns false, so the page does not start a second
// round of slices for the same job.
bool PageProgram::hand(const WindowEvent& event) {
  const bool before = jobInSlices();
  control().handle(event);
  return !before && jobInSlices();
}

}  // namespace ct::web
