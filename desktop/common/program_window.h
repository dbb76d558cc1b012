// What the three programs' windows do alike with their run control: the window's events
// handed to it, its charts shown in the paint boxes, kept told of the window's outer size
// and of the screen's resolution, and the charts drawn as the window is made. A program's
// window makes its run control and calls start.
#pragma once

#include <memory>
#include <string_view>

#include "common/ui/window_event.h"
#include "common/ui/window_layout.h"
#include "desktop/common/desktop_window.h"

namespace ct {

template <class RunControl>
class ProgramWindow : public DesktopWindow {
 public:
  RunControl& runControl() { return *control_; }
  const RunControl& runControl() const { return *control_; }

 protected:
  explicit ProgramWindow(const WindowLayout& layout, QWidget* parent = nullptr)
      : DesktopWindow(layout, parent) {}

  void start(std::unique_ptr<RunControl> control) {
    control_ = std::move(control);
    showCanvases([this](std::string_view box) { return control_->canvas(box); });
    outerSizeChanged(outerSize());
    followScreenScale();
    control_->FormCreate();
  }

  void forward(const WindowEvent& event) override {
    if (control_) control_->handle(event);
  }
  void outerSizeChanged(QSize outer) override {
    if (control_) control_->setWindowSize(outer.width(), outer.height());
  }
  void chartScaleChanged(int scale) override {
    if (control_) control_->setScale(scale);
  }

 private:
  std::unique_ptr<RunControl> control_;
};

}  // namespace ct
