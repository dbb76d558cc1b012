// What a program's run control needs of its window, filled by each front end: reading the
// option controls, enabling controls, setting the counters and the log, showing a control
// at once (also while a job keeps the window from handling its messages), and closing.
// Controls are named as the window's layout names them.
#pragma once

#include <string_view>

namespace ct {

class WindowPort {
 public:
  virtual ~WindowPort() = default;

  // The selected item of a radio group, counted from 0; -1 when none is selected.
  virtual int itemIndex(std::string_view radioGroup) const = 0;
  virtual int position(std::string_view scrollBar) const = 0;
  virtual void setEnabled(std::string_view control, bool enabled) = 0;
  // An edit field's text; it reaches the screen at the control's next repaint.
  virtual void setText(std::string_view edit, std::string_view text) = 0;
  // Repaints an edit field, or a paint box from its chart's picture, now.
  virtual void repaintNow(std::string_view control) = 0;
  // A new last line of a memo.
  virtual void appendLine(std::string_view memo, std::string_view line) = 0;
  // Closes the window, which ends the program.
  virtual void close() = 0;
};

// A window timer: ticks every interval while enabled, through the window's message loop.
class Timer {
 public:
  virtual ~Timer() = default;
  virtual void setInterval(int milliseconds) = 0;
  // Switched on, the next tick comes a whole interval later; switched off, none comes.
  virtual void setEnabled(bool enabled) = 0;
};

}  // namespace ct
