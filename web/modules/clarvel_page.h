// Clarvel's window in a page: every period is a tick of its timer, which the page's wake-ups
// give; the speed pause lengthens the wait for the next tick instead of blocking the page.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "common/ui/text_rasterizer.h"
#include "common/ui/window_layout.h"
#include "common/ui/window_port.h"
#include "organisation/ui/clarvel_run_control.h"
#include "web/modules/page_program.h"
#include "web/modules/page_timer.h"

namespace ct::web {

class ClarvelPage final : public PageProgram {
 public:
  ClarvelPage(WindowPort& window, WakeUps& wakeUps, TextRasterizer* text,
              std::optional<std::uint64_t> seed);

  void wokenUp() override;
  std::vector<ChartDescription> describeCharts() const override;
  std::vector<PresenterFigure> presenterFigures() const override;

 private:
  RunControl& control() override { return control_; }
  const RunControl& control() const override { return control_; }

  const TimerLayout& timer1_;
  DeferredPause pause_;
  PageTimer timer_;
  organisation::ClarvelRunControl control_;
};

}  // namespace ct::web
