// A window timer on Qt's event loop for a run control.
#pragma once

#include <functional>

#include <QTimer>

#include "common/ui/window_layout.h"
#include "common/ui/window_port.h"

namespace ct {

class QtTimer final : public Timer {
 public:
  // Made as laid out: its interval, and running if the layout enables it.
  QtTimer(const TimerLayout& layout, std::function<void()> tick) {
    timer_.setInterval(layout.interval);
    QObject::connect(&timer_, &QTimer::timeout, std::move(tick));
    if (layout.enabled) timer_.start();
  }

  void setInterval(int milliseconds) override { timer_.setInterval(milliseconds); }
  void setEnabled(bool enabled) override {
    if (enabled) {
      timer_.start();
    } else {
      timer_.stop();
    }
  }
  bool isActive() const { return timer_.isActive(); }

 private:
  QTimer timer_;
};

}  // namespace ct
