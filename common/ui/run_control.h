// What every program's run control is to the front ends, and what the three programs do
// alike. A front end hands every event of its window to one entry point (handle), makes the
// window (FormCreate), keeps the charts told of the window's outer size and the screen's
// scale, and shows each paint box's picture. All three windows close on End and end a
// completed job with the same line in the log. Each program's run control is a state machine
// of its own: an enum of states, one function that enters a state, its transitions as data
// (transitions.h), and a table of the window's events and the handlers named after their
// control and event (BitBtn1Click, ...), which only the transitions call.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "common/ui/canvas.h"
#include "common/ui/chart_set.h"
#include "common/ui/lesson.h"
#include "common/ui/window_event.h"
#include "common/ui/window_layout.h"
#include "common/ui/window_port.h"

namespace ct {

class RunControl {
 public:
  virtual ~RunControl() = default;
  RunControl(const RunControl&) = delete;
  RunControl& operator=(const RunControl&) = delete;

  // The one entry point for the window's events. Enter presses the button the focus gives
  // it (WindowLayout::enterButton) as a click would. A click, a tick or a slice reaches its
  // handler only where the run control's state takes it: no front end clicks a disabled
  // button or ticks a stopped timer, so a state that does not take an event makes it do
  // nothing.
  void handle(const WindowEvent& event);
  // The window's creation: the controls' initial states and the charts.
  virtual void FormCreate() = 0;
  // Whether the state now takes the event: a lesson's controls beside the window are enabled
  // where it does.
  virtual bool takes(const WindowEvent& event) const = 0;
  // The actions a lesson's controls offer beside the window, and the unit its pace holds.
  virtual LessonActions lessonActions() const = 0;
  // The pace picked last (lesson.h): the milliseconds a period is held, 0 the program's own.
  int pace() const { return pace_; }

  const WindowLayout& layout() const { return layout_; }
  // The window's current outer size; the charts' clearing rectangle reaches to it.
  void setWindowSize(int outerWidth, int outerHeight);
  // Device pixels per box pixel of the screen that shows the window's charts.
  void setScale(double scale);
  // The picture a paint box shows; null for a name that is not a paint box.
  const Canvas* canvas(std::string_view paintBox) const;

 protected:
  // `charts` is the program's chart set, a member of the program's run control: it is only
  // kept here, and used once the run control is made.
  RunControl(const WindowLayout& layout, WindowPort& window, ChartSet& charts);

  // A click, a tick or a slice, handed on by handle.
  virtual void dispatch(const WindowEvent& event) = 0;
  // End: closes the window, which ends the program.
  void BitBtn2Click();
  // The end line of a completed job, below the log's earlier lines.
  void EndOfJob();
  // Every chart box shows its picture now, in the order of the chart set.
  void repaintCharts();
  WindowPort& window() const { return window_; }
  // A pace picked: kept for the program's job to follow.
  void PacePicked(int milliseconds) { pace_ = milliseconds; }

 private:
  const WindowLayout& layout_;
  WindowPort& window_;
  ChartSet& charts_;
  int pace_ = kOwnPace;
};

// A window event and the handler named after its control and the event.
template <class Control>
struct EventHandler {
  WindowEvent event;
  void (Control::*handler)();
};

// Runs the handler a program's table gives the event; an event without one does nothing.
template <class Control, std::size_t N>
void RunHandler(Control& control, const std::array<EventHandler<Control>, N>& handlers,
                const WindowEvent& event) {
  for (const EventHandler<Control>& entry : handlers) {
    if (entry.event.isLike(event)) {
      (control.*entry.handler)();
      return;
    }
  }
}

}  // namespace ct
