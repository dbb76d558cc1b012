// A perception window in a page, Tamsel2's or Tamsel1's: Start begins the job, which the page
// then advances a slice at a time, each slice an Advance event through the run control's one
// entry point, so it too passes the state's guard. A slice never waits inside the job: the
// pause it asks for is returned to the page, which waits it out before the next slice. A job
// held beside the window takes no slice until a Continue or a Step goes on with it.
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

#include "common/ui/busy_pause.h"
#include "common/ui/text_rasterizer.h"
#include "common/ui/window_port.h"
#include "perception/ui/perception_chart_descriptions.h"
#include "perception/ui/perception_run_control.h"
#include "perception/ui/tamsel1_run_control.h"
#include "perception/ui/tamsel2_run_control.h"
#include "web/modules/page_program.h"
#include "web/modules/page_timing.h"

namespace ct::web {

template <class Control>
class PerceptionPage final : public PageProgram {
 public:
  PerceptionPage(WindowPort& window, TextRasterizer* text, std::optional<std::uint64_t> seed)
      : control_(window, pause_, text, seed, perception::JobPacing::SlicedByFrontEnd) {}

  JobSlice advanceJob(std::int64_t periods) override {
    control_.handle(Advance(periods));
    const perception::JobProgress& progress = control_.jobProgress();
    const bool ended = !control_.jobInProgress();
    const bool held = !ended && !control_.jobToAdvance();
    const double wait = progress.pacedWait > 0 ? progress.pacedWait
                                               : PauseMilliseconds(progress.pause);
    return {ended, held, ended || held ? 0.0 : wait};
  }

  std::vector<PresenterFigure> presenterFigures() const override {
    const perception::PopulationDistribution shown = control_.settings().distribution;
    if constexpr (std::is_same_v<Control, perception::Tamsel2RunControl>) {
      return Tamsel2Figures(control_.state(), shown);
    } else {
      return Tamsel1Figures(control_.state(), shown);
    }
  }

  std::vector<ChartDescription> describeCharts() const override {
    const perception::PopulationDistribution shown = control_.settings().distribution;
    if constexpr (std::is_same_v<Control, perception::Tamsel2RunControl>) {
      return perception::DescribeTamsel2Charts(control_.state(), shown);
    } else {
      return perception::DescribePerceptionCharts(control_.state(), shown);
    }
  }

 private:
  // A job advanced by the page makes no pause of its own.
  class NoPause final : public Pause {
   public:
    void wait(const PauseSteps&) override {}
  };

  RunControl& control() override { return control_; }
  const RunControl& control() const override { return control_; }
  bool jobToAdvance() const override { return control_.jobToAdvance(); }

  NoPause pause_;
  Control control_;
};

using Tamsel2Page = PerceptionPage<perception::Tamsel2RunControl>;
using Tamsel1Page = PerceptionPage<perception::Tamsel1RunControl>;

}  // namespace ct::web
