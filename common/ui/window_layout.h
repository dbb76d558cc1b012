// A window's layout as data: every control's kind, name, place, caption, items, font,
// colours and tab order, the window's title, place and size, its default button and its
// timers. Each program's layout is held once, here in the core; every front end builds its
// window from it, and the run controls name controls as it does.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "common/ui/colours.h"
#include "common/ui/font_faces.h"

namespace ct {

enum class ControlKind {
  PaintBox,
  Label,
  StaticText,
  Panel,
  RadioGroup,
  Button,
  Edit,
  Memo,
  ScrollBar
};

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A control's font; the face is the program's own name for it (font_faces.h maps it to an
// installed one), empty for the window's default font.
struct FontSpec {
  std::string_view face{};
  int pixelHeight = kDefaultFontPixels;
  bool bold = false;
  bool italic = false;
  Rgb colour = clWindowText;
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

inline constexpr FontSpec kWindowDefaultFont{};

// A raised frame one pixel wide, or two (outer and inner bevel).
enum class Bevel { None, Raised, RaisedOuterAndInner };
enum class Alignment { Left, Centre };
enum class ButtonPicture { None, CheckMark, OpenDoor };

struct ScrollRange {
  int minimum = 0;
  int maximum = 100;
  int position = 0;
  int smallStep = 1;
  int largeStep = 10;
};

struct ControlLayout {
  ControlKind kind = ControlKind::Label;
  std::string_view name{};
  Rect rect{};                                // in the parent's client area
  std::string_view parent{};                  // the panel that holds the control; empty: the window
  std::string_view caption{};                 // buttons, labels, static texts, radio groups
  std::span<const std::string_view> items{};  // radio groups, in item order
  int columns = 1;                            // radio groups: items fill columns top to bottom
  int selected = -1;                          // radio groups: the item selected at start
  FontSpec font = kWindowDefaultFont;
  std::optional<Rgb> background{};  // none: the parent's colour shows through
  Bevel bevel = Bevel::None;
  Alignment alignment = Alignment::Left;
  ButtonPicture picture = ButtonPicture::None;
  ScrollRange scroll{};      // scroll bars
  int tabOrder = -1;         // within the parent; -1: not reached by Tab
  std::string_view chart{};  // paint boxes: the chart's name in a saved picture's file name
};

// The frame a window's outer size includes around its client area, as both front ends take
// it: a 4 px border on each side and a 23 px title bar above the client area.
inline constexpr int kFrameBorder = 4;
inline constexpr int kTitleBarHeight = 23;
inline constexpr int kFrameWidth = 2 * kFrameBorder;
inline constexpr int kFrameHeight = kTitleBarHeight + 2 * kFrameBorder;

struct TimerLayout {
  std::string_view name{};
  int interval = 0;  // milliseconds
  bool enabled = false;
};

// A radio group whose items stand for the named values of a setting, item i for names[i]: the
// setting's field and names as its table gives them, so that a page's address can name the
// items chosen in the model's own words ("shape=rectangle").
struct RadioSetting {
  std::string_view radioGroup{};
  std::string_view field{};
  std::span<const std::string_view> names{};
};

struct WindowLayout {
  std::string_view program{};  // the program's name in saved pictures' file names
  std::string_view name{};
  std::string_view title{};
  Rect outer{};  // on the screen; width and height are the window's outer size
  Rgb colour = clBtnFace;
  std::string_view defaultButton{};           // the button that Enter clicks
  std::string_view initialFocus{};            // the control that has the focus at start
  std::span<const ControlLayout> controls{};  // in the order they are made: later ones on top
  std::span<const TimerLayout> timers{};
  std::span<const RadioSetting> settings{};  // the radio groups that stand for settings

  // The client area inside the window's frame.
  int clientWidth() const { return outer.width - kFrameWidth; }
  int clientHeight() const { return outer.height - kFrameHeight; }

  // The control of that name, or null.
  const ControlLayout* find(std::string_view controlName) const {
    for (const ControlLayout& control : controls) {
      if (control.name == controlName) return &control;
    }
    return nullptr;
  }

  // The controls Tab reaches, in order: the window's controls by their tab order, a panel's
  // own controls in theirs at the panel's place. Labels, static texts and paint boxes take
  // no focus; a radio group is one stop (at its selected item).
  std::vector<std::string_view> tabStops() const;

  // The button Enter presses while the focus is on a control: a focused button itself; none
  // in a memo, which takes Enter as a new line; the default button anywhere else.
  std::string_view enterButton(std::string_view focused) const;

  // The control's rectangle in the window's client area.
  Rect clientRect(const ControlLayout& control) const {
    Rect rect = control.rect;
    for (const ControlLayout* parent = find(control.parent); parent != nullptr;
         parent = find(parent->parent)) {
      rect.left += parent->rect.left;
      rect.top += parent->rect.top;
    }
    return rect;
  }
};

}  // namespace ct
