// Paces how often a running job puts its drawing on the screen. A job draws every step
// into the chart images at once, but showing them costs far more than drawing them, and
// a screen shows no more than one picture per display frame anyway: showing each of
// Tamsel2's 5000 periods would make the job take many times as long and show nothing
// more. So a job shows its progress at most once per frame, and always at its end.
#pragma once

#include <QElapsedTimer>

namespace ct::perception {

class FramePacer {
 public:
  // About one frame of a 60 Hz display.
  static constexpr qint64 kFrameNanoseconds = 16'000'000;

  // True when nothing has been shown yet or a frame has passed since the last showing.
  bool frameDue() const {
    return !lastShown_.isValid() || lastShown_.nsecsElapsed() >= kFrameNanoseconds;
  }
  void shown() { lastShown_.start(); }

 private:
  QElapsedTimer lastShown_;
};

}  // namespace ct::perception
