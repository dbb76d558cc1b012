// A page's window timer and its pause. The browser gives wake-ups after a delay
// (setTimeout); the timer keeps its interval and on/off state as a window timer does and
// asks for the next wake-up. A pause made during a tick (Clarvel's speed pause) cannot
// block the page, so it is kept and added to the time before the next tick: the job goes at
// the desktop's pace while the page stays responsive.
#pragma once

#include "common/ui/busy_pause.h"
#include "common/ui/window_layout.h"
#include "common/ui/window_port.h"

namespace ct::web {

// What the page's timer asks of the browser: one wake-up after a delay, replacing any that
// is due, or none.
class WakeUps {
 public:
  virtual ~WakeUps() = default;
  virtual void wakeAfter(double milliseconds) = 0;
  virtual void cancelWakeUp() = 0;
};

// Pauses are not waited for where they are made: their length is kept for the timer.
class DeferredPause final : public Pause {
 public:
  void wait(const PauseSteps& steps) override;
  // The pauses made since the last call, in milliseconds; none are kept after it.
  double take();

 private:
  double pendingMilliseconds_ = 0.0;
};

class PageTimer final : public Timer {
 public:
  // As laid out: its interval, and running if the layout enables it.
  PageTimer(const TimerLayout& layout, WakeUps& wakeUps, DeferredPause& pause);

  void setInterval(int milliseconds) override;
  // Switched on, the next tick comes a whole interval later, after any pause made since the
  // last tick; switched off, none comes.
  void setEnabled(bool enabled) override;
  bool enabled() const { return enabled_; }
  int interval() const { return interval_; }

  // The browser's wake-up came. True when it is a tick: the timer is on; the next wake-up is
  // then asked for an interval later, before the tick runs (a tick that switches the timer
  // off or on again replaces it).
  bool wokenUp();

 private:
  WakeUps& wakeUps_;
  DeferredPause& pause_;
  int interval_;
  bool enabled_ = false;
};

}  // namespace ct::web
