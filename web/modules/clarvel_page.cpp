/*
 * Connects the Clarvel window's controller to a timer driven by wake-ups from outside, and
 * describes its charts and figures from the controller's current model and selected shape.
 */
#include "web/modules/clarvel_page.h"

#include "organisation/ui/clarvel_layout.h"
#include "organisation/ui/organisation_chart_descriptions.h"

namespace ct::web {

ClarvelPage::ClarvelPage(WindowPort& window, WakeUps& wakeUps, TextRasterizer* text,
                         std::optional<std::uint64_t> seed)
    : timer1_(organisation::ClarvelLayout().timers.front()),
      timer_(timer1_, wakeUps, pause_),
      control_(window, timer_, pause_, text, seed) {}

void ClarvelPage::wokenUp() {
  // A wake-up becomes a tick only if the timer accepts it; otherwise the controller hears nothing.
  if (timer_.wokenUp()) control_.handle(Tick(timer1_.name));
}

std::vector<ChartDescription> ClarvelPage::describeCharts() const {
  return organisation::DescribeClarvelCharts(control_.model(), control_.selectedShape());
}

std::vector<PresenterFigure> ClarvelPage::presenterFigures() const {
  return ClarvelFigures(control_.model(), control_.selectedShape());
}

}  // namespace ct::web
