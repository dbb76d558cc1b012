/*
 * Sends each tick of the layout's first timer through forward, the way clicks go.
 */
#include "desktop/organisation/clarvel_window.h"

#include "organisation/ui/clarvel_layout.h"

namespace ct::organisation {

TForm1::TForm1(Pause* pause, std::optional<std::uint64_t> seed, QWidget* parent)
    : ProgramWindow(ClarvelLayout(), parent) {
  const TimerLayout& timer1 = ClarvelLayout().timers.front();
  Timer1_ = std::make_unique<QtTimer>(timer1, [this, tick = Tick(timer1.name)] { forward(tick); });
  // The timer has to exist by now, because the run control is given a reference to it.
  start(std::make_unique<ClarvelRunControl>(*this, *Timer1_, pause != nullptr ? *pause : busyPause_,
                                            textRasterizer(), seed));
}

TForm1::~TForm1() = default;

}  // namespace ct::organisation
