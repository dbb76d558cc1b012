#include "desktop/organisation/clarvel_window.h"

#include "organisation/ui/clarvel_layout.h"

namespace ct::organisation {

TForm1::TForm1(Pause* pause, std::optional<std::uint64_t> seed, QWidget* parent)
    : ProgramWindow(ClarvelLayout(), parent) {
  Timer1_ = std::make_unique<QtTimer>(ClarvelLayout().timers.front(),
                                      [this] { runControl().timer1timer(); });
  onClick("BitBtn1", [this] { runControl().BitBtn1Click(); });
  onClick("StopButton", [this] { runControl().StopButtonClick(); });
  onClick("GoButton", [this] { runControl().GoButtonClick(); });
  onClick("BitBtn2", [this] { runControl().BitBtn2Click(); });
  onClick("OrgForm", [this] { runControl().OrgFormClick(); });
  start(std::make_unique<ClarvelRunControl>(*this, *Timer1_, pause != nullptr ? *pause : busyPause_,
                                            textRasterizer(), seed));
}

TForm1::~TForm1() = default;

}  // namespace ct::organisation
