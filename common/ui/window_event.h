// What a window hands its run control, by the names its layout gives: a click on a button or
// on an item of a radio group, the Enter key with the focus on a control, a tick of a timer,
// or, from a front end that advances a job begun by Start itself, its turn to run a slice of
// the job. Beside the window, a lesson's controls (a page's, the desktop's menu and keys) hand
// it a Step (one period, Tamsel2's one run, then hold), a Hold and a Continue of a perception
// job, and a pace picked (lesson_pace.h).
#pragma once

#include <cstdint>
#include <string_view>

namespace ct {

struct WindowEvent {
  enum class Kind { Click, EnterKey, Tick, Advance, Step, Hold, Continue, Pace };
  Kind kind = Kind::Click;
  std::string_view source{};  // the control clicked, the control with the focus, the timer
  std::int64_t periods = 0;   // Advance: the most periods the slice may run
  int milliseconds = 0;       // Pace: how long a period is held; 0 the program's own pace

  friend bool operator==(const WindowEvent&, const WindowEvent&) = default;

  // The same kind from the same source: the event a handler or a transition is written for,
  // whatever the size of a slice or the pace picked.
  constexpr bool isLike(const WindowEvent& other) const {
    return kind == other.kind && source == other.source;
  }
};

constexpr WindowEvent Click(std::string_view control) {
  return {WindowEvent::Kind::Click, control};
}
constexpr WindowEvent EnterKey(std::string_view focused) {
  return {WindowEvent::Kind::EnterKey, focused};
}
constexpr WindowEvent Tick(std::string_view timer) {
  return {WindowEvent::Kind::Tick, timer};
}
constexpr WindowEvent Advance(std::int64_t periods = 0) {
  return {WindowEvent::Kind::Advance, {}, periods};
}
constexpr WindowEvent StepPressed() {
  return {WindowEvent::Kind::Step};
}
constexpr WindowEvent HoldPressed() {
  return {WindowEvent::Kind::Hold};
}
constexpr WindowEvent ContinuePressed() {
  return {WindowEvent::Kind::Continue};
}
constexpr WindowEvent PacePicked(int milliseconds = 0) {
  return {WindowEvent::Kind::Pace, {}, 0, milliseconds};
}

}  // namespace ct
