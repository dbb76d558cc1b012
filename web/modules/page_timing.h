// How long a page waits where a desktop window counts a pause. The windows' pauses are so
// many empty countdown steps (busy_pause.h); a page must return to the browser's event loop
// instead of counting, so it waits the time those steps take natively: on the project's
// 2-core machine busyCountdown ran 0.25 to 0.51 ns per step, mostly about 0.45 ns (35 runs of
// 50 million steps in a release build, other work sharing the cores), and 0.4 ns is taken.
// Clarvel's speed pause at the bar's starting position (250 million steps) so lasts 100 ms,
// and Tamsel1's pause after a period (500 million steps) 200 ms.
#pragma once

#include "common/ui/busy_pause.h"

namespace ct::web {

inline constexpr double kPauseNanosecondsPerStep = 0.4;

inline double PauseMilliseconds(const PauseSteps& steps) {
  if (steps.empty()) return 0.0;
  return static_cast<double>(steps.total()) * kPauseNanosecondsPerStep * 1e-6;
}

}  // namespace ct::web
