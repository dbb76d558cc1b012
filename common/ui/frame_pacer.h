// Paces how often a running job puts its drawing on the screen. A job draws every step into
// the chart pictures at once, but showing them costs far more than drawing them, and a
// screen shows no more than one picture per display frame anyway: showing each of Tamsel2's
// 5000 periods would make the job take many times as long and show nothing more. So a job
// shows its progress at most once per frame, and always at its end.
#pragma once

#include <chrono>
#include <optional>

namespace ct {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  // About one frame of a 60 Hz display.
  static constexpr Clock::duration kFrame = std::chrono::milliseconds(16);

  // True when nothing has been shown yet or a frame has passed since the last showing.
  bool frameDue() const { return !lastShown_ || Clock::now() - *lastShown_ >= kFrame; }
  void shown() { lastShown_ = Clock::now(); }

 private:
  std::optional<Clock::time_point> lastShown_;
};

}  // namespace ct
