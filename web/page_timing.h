// How long a page waits where a desktop window counts a pause. The windows' pauses are so
// many empty countdown steps (busy_pause.h); a page must return to the browser's event loop
// instead of counting, so it waits the time those steps take natively: on the project's
// 2-core machine busyCountdown runs 0.34 to 0.50 ns per step (50 million steps, release
// build), 0.4 ns is taken. Clarvel's speed pause at the bar's starting position (250 million
// steps) so lasts 100 ms, and Tamsel1's pause after a period (500 million steps) 200 ms.
#pragma once

#include "common/ui/busy_pause.h"

namespace ct::web {

inline constexpr double kPauseNanosecondsPerStep = 0.4;

inline double PauseMilliseconds(const PauseSteps& steps) {
  if (steps.empty()) return 0.0;
  return static_cast<double>(steps.total()) * kPauseNanosecondsPerStep * 1e-6;
}

}  // namespace ct::web
