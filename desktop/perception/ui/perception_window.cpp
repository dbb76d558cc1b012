#include "desktop/perception/ui/perception_window.h"

namespace ct::perception {

TForm1::TForm1(const WindowLayout& layout, const RunControlMaker& makeRunControl, Pause* pause,
               QWidget* parent)
    : DesktopWindow(layout, parent) {
  control_ = makeRunControl(*this, pause != nullptr ? *pause : busyPause_, textRasterizer());
  showCanvases([this](std::string_view box) { return control_->canvas(box); });
  // The job runs inside Start's handler: input made meanwhile waits in the queue.
  onClick("BitBtn1", [this] { control_->BitBtn1Click(); });
  onClick("BitBtn2", [this] { control_->BitBtn2Click(); });
  onClick("DistPop", [this] { control_->DistPopClick(); });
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

}  // namespace ct::perception
