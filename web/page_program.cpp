#include "web/page_program.h"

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
using perception::PerceptionRunControl;

// Clarvel: every period is a tick of its timer; the speed pause lengthens the wait for the
// next tick instead of blocking the page.
class ClarvelPage final : public PageProgram {
 public:
  ClarvelPage(WindowPort& window, WakeUps& wakeUps, TextRasterizer* text,
              std::optional<std::uint64_t> seed)
      : timer_(ClarvelLayout().timers.front(), wakeUps, pause_),
        control_(window, timer_, pause_, text, seed) {}

  const WindowLayout& layout() const override { return ClarvelLayout(); }
  void formCreate() override { control_.FormCreate(); }
  bool click(std::string_view control) override {
    if (control == "BitBtn1") control_.BitBtn1Click();
    if (control == "StopButton") control_.StopButtonClick();
    if (control == "GoButton") control_.GoButtonClick();
    if (control == "BitBtn2") control_.BitBtn2Click();
    if (control == "OrgForm") control_.OrgFormClick();
    return false;
  }
  void wokenUp() override {
    if (timer_.wokenUp()) control_.timer1timer();
  }
  JobSlice advanceJob(std::int64_t) override { return {}; }
  const Canvas* canvas(std::string_view paintBox) const override {
    return control_.canvas(paintBox);
  }
  void setScale(int scale) override { control_.setScale(scale); }

 private:
  DeferredPause pause_;
  PageTimer timer_;
  ClarvelRunControl control_;
};

// Tamsel2 and Tamsel1: Start begins the job, which the page then advances slice by slice.
class PerceptionPage final : public PageProgram {
 public:
  PerceptionPage(const WindowLayout& layout, std::unique_ptr<PerceptionRunControl> control)
      : layout_(layout), control_(std::move(control)) {}

  const WindowLayout& layout() const override { return layout_; }
  void formCreate() override { control_->FormCreate(); }
  bool click(std::string_view control) override {
    if (control == "BitBtn1") {
      control_->StartJob();
      return true;
    }
    if (control == "BitBtn2") control_->BitBtn2Click();
    if (control == "DistPop") control_->DistPopClick();
    return false;
  }
  JobSlice advanceJob(std::int64_t periods) override {
    const perception::JobProgress progress = control_->AdvanceJob(periods);
    return {progress.ended, PauseMilliseconds(progress.pause)};
  }
  const Canvas* canvas(std::string_view paintBox) const override {
    return control_->canvas(paintBox);
  }
  void setScale(int scale) override { control_->setScale(scale); }

 private:
  const WindowLayout& layout_;
  std::unique_ptr<PerceptionRunControl> control_;
};

// A slice never waits inside the job: the pause it asks for is returned to the page.
class NoPause final : public Pause {
 public:
  void wait(const PauseSteps&) override {}
};

NoPause& SlicedJobPause() {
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
    return std::make_unique<PerceptionPage>(
        perception::Tamsel2Layout(),
        std::make_unique<perception::Tamsel2RunControl>(window, SlicedJobPause(), text, seed));
  }
  if (program == "tamsel1") {
    return std::make_unique<PerceptionPage>(
        perception::Tamsel1Layout(),
        std::make_unique<perception::Tamsel1RunControl>(window, SlicedJobPause(), text, seed));
  }
  return nullptr;
}

}  // namespace ct::web
