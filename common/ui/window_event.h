// What a window hands its run control, by the names its layout gives: a click on a button or
// on an item of a radio group, the Enter key with the focus on a control, or a tick of a
// timer.
#pragma once

#include <string_view>

namespace ct {

struct WindowEvent {
  enum class Kind { Click, EnterKey, Tick };
  Kind kind = Kind::Click;
  std::string_view source{};  // the control clicked, the control with the focus, the timer

  friend bool operator==(const WindowEvent&, const WindowEvent&) = default;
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

}  // namespace ct
