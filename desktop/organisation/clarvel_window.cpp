#include "desktop/organisation/clarvel_window.h"

#include "organisation/ui/clarvel_layout.h"

namespace ct::organisation {

TForm1::TForm1(Pause* pause, std::optional<std::uint64_t> seed, QWidget* parent)
    : DesktopWindow(ClarvelLayout(), parent) {
  Timer1_ = std::make_unique<QtTimer>(ClarvelLayout().timers.front(),
                                      [this] { control_->timer1timer(); });
  control_ = std::make_unique<ClarvelRunControl>(
      *this, *Timer1_, pause != nullptr ? *pause : busyPause_, textRasterizer(), seed);
  showCanvases([this](std::string_view box) { return control_->canvas(box); });
  onClick("BitBtn1", [this] { control_->BitBtn1Click(); });
  onClick("StopButton", [this] { control_->StopButtonClick(); });
  onClick("GoButton", [this] { control_->GoButtonClick(); });
  onClick("BitBtn2", [this] { control_->BitBtn2Click(); });
  onClick("OrgForm", [this] { control_->OrgFormClick(); });
  outerSizeChanged(outerSize());
  followScreenScale();
  control_->FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::outerSizeChanged(QSize outer) {
  if (control_) control_->setWindowSize(outer.width(), outer.height());
}

void TForm1::chartScaleChanged(int scale) {
  if (control_) control_->setScale(scale);
}

}  // namespace ct::organisation
