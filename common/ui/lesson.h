// What a lesson adds beside a program's window, chosen with a page's controls or the desktop's
// menu and keys: the actions a class follows a job by (each an event of the run control, named
// as the controls beside the window show it), and a pace a class can follow beside the
// program's own: how long each period (Tamsel2's: each run) is held on the screen before the
// next, kept in a page's address. The program's own pace is the one its
// window has: Clarvel's timer and speed bar, Tamsel1's counted pause, Tamsel2's none. A teaching
// pace waits by the clock, never by counting, so that the window's front end stays free to
// take a Hold or a Step meanwhile.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "common/setting_table.h"
#include "common/ui/window_event.h"

namespace ct {

// Milliseconds a period is held at each pace; 0 is the program's own.
inline constexpr std::array<NamedValue<int>, 6> kPaceNames{{
    {"own", 0, "its own"},
    {"0.5s", 500, "0.5 s"},
    {"1s", 1000, "1 s"},
    {"2s", 2000, "2 s"},
    {"3s", 3000, "3 s"},
    {"5s", 5000, "5 s"},
}};
inline constexpr int kOwnPace = 0;
inline constexpr Setting<int> kPaceSetting{
    .option = "--pace", .field = "pace", .names = kPaceNames, .standard = kOwnPace};

// The pace that follows one (`slower`) or comes before it in the table, or the same where
// there is none; the desktop's keys step through the paces with it.
constexpr int NextPace(int milliseconds, bool slower) {
  for (std::size_t i = 0; i < kPaceNames.size(); ++i) {
    if (kPaceNames[i].value != milliseconds) continue;
    if (slower) return i + 1 < kPaceNames.size() ? kPaceNames[i + 1].value : milliseconds;
    return i > 0 ? kPaceNames[i - 1].value : milliseconds;
  }
  return kOwnPace;
}

// An action beside the window: the event it hands the run control, its caption, and what it
// does in a few words (a tooltip, the desktop's menu).
struct LessonAction {
  WindowEvent event;
  std::string_view caption;
  std::string_view does;
};

// A program's actions, and what it calls the unit a pace holds: "period", or Tamsel2's "run".
struct LessonActions {
  std::span<const LessonAction> actions;
  std::string_view paceUnit;
};

}  // namespace ct
