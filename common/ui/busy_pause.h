// The programs' pauses are counted, not timed: so many empty countdown steps, whose length
// follows the speed of the processor. A run control says how many steps a pause has; the
// front end makes the pause (the desktop counts the steps down, as the programs always
// did; a front end that must not block may wait an equivalent time instead).
#pragma once

#include <cstdint>

namespace ct {

// outer x middle countdowns, each from `inner` to 0.
struct PauseSteps {
  std::int64_t outer = 0;
  std::int64_t middle = 0;
  std::int64_t inner = 0;

  std::int64_t total() const { return outer * middle * inner; }
  bool empty() const { return total() <= 0; }
  friend bool operator==(const PauseSteps&, const PauseSteps&) = default;
};

class Pause {
 public:
  virtual ~Pause() = default;
  // Returns when the pause is over; handles no input meanwhile.
  virtual void wait(const PauseSteps& steps) = 0;
};

// Counts every step down on a volatile counter, so the optimiser must really run them.
inline void busyCountdown(const PauseSteps& steps) {
  for (std::int64_t i = 0; i < steps.outer; ++i) {
    for (std::int64_t j = 0; j < steps.middle; ++j) {
      volatile std::int64_t counter = steps.inner;
      while (counter > 0)
        counter = counter - 1;
    }
  }
}

class BusyPause final : public Pause {
 public:
  void wait(const PauseSteps& steps) override { busyCountdown(steps); }
};

}  // namespace ct
