/*
 * Keeps a running sum of pauses beside the timer's interval and state. Asking for a wake-up
 * empties the sum, so a pause is counted in one request only.
 */
#include "web/modules/page_timer.h"

#include "web/modules/page_timing.h"

namespace ct::web {

void DeferredPause::wait(const PauseSteps& steps) {
  pendingMilliseconds_ += PauseMilliseconds(steps);
}

double DeferredPause::take() {
  const double milliseconds = pendingMilliseconds_;
  pendingMilliseconds_ = 0.0;
  return milliseconds;
}

PageTimer::PageTimer(const TimerLayout& layout, WakeUps& wakeUps, DeferredPause& pause)
    : wakeUps_(wakeUps), pause_(pause), interval_(layout.interval) {
  if (layout.enabled) setEnabled(true);
}

// A window timer's interval starts afresh when it changes while the timer runs.
void PageTimer::setInterval(int milliseconds) {
  interval_ = milliseconds;
  if (enabled_) setEnabled(true);
}

void PageTimer::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (enabled) {
    wakeUps_.wakeAfter(static_cast<double>(interval_) + pause_.take());
  } else {
    wakeUps_.cancelWakeUp();
  }
}

bool PageTimer::wokenUp() {
  // A wake-up that comes while the timer is off is dropped, and a kept pause stays for the next
  // start.
  if (!enabled_) return false;
  // With an interval of 50 ms and a kept pause of 100 ms, this asks for 150 ms.
  wakeUps_.wakeAfter(static_cast<double>(interval_) + pause_.take());
  return true;
}

}  // namespace ct::web
