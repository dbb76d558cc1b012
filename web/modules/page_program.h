// One program's window in a page: the program's run control on the window, wake-ups and
// text rasterizer the page supplies, and the page's events handed to the run control's one
// entry point. Clarvel's job runs on its timer (clarvel_page.h); a perception job, which the
// desktop runs inside Start's handler, is only begun by Start here and advanced by the page a
// slice at a time, each slice an event of its own followed by the pause the job asks for, so
// the page can show the job's progress and keep its input blocked until the end
// (perception_page.h). The programs are found by name in page_programs.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/ui/canvas.h"
#include "common/ui/chart_description.h"
#include "common/ui/run_control.h"
#include "common/ui/window_event.h"
#include "common/ui/window_layout.h"
#include "web/modules/presenter_figures.h"

namespace ct::web {

// Where a perception job stands after a slice: ended, held (until a Continue or a Step), or
// going on after a pause.
struct JobSlice {
  bool ended = true;
  bool held = false;
  double pauseMilliseconds = 0.0;  // 0: the next slice may follow at once
};

// What Enter did: whether it was a button's key (elsewhere, in the log, the page keeps it as
// a new line), and whether it began a job the page must advance.
struct EnterPressed {
  bool pressedAButton = false;
  bool beganJob = false;
};

class PageProgram {
 public:
  virtual ~PageProgram() = default;

  const WindowLayout& layout() const { return control().layout(); }
  void formCreate() { control().FormCreate(); }
  // A click on a button or on an item of a radio group. True when it left a job that the
  // page must advance with advanceJob (one begun, or gone on with), until it ends or holds.
  bool click(std::string_view controlName) { return hand(Click(controlName)); }
  // Enter with the focus on a control (empty: on none).
  EnterPressed enter(std::string_view focused);
  // An action beside the window, by its place among the program's lesson actions; true as a
  // click's. An action the state does not take does nothing.
  bool lessonAction(std::size_t index);
  // Whether the state now takes each lesson action, in their order.
  std::vector<bool> lessonActionsTaken() const;
  // A pace picked beside the window (lesson.h), as a click's.
  bool pacePicked(int milliseconds) { return hand(PacePicked(milliseconds)); }
  int pace() const { return control().pace(); }
  // The wake-up a timer asked for has come.
  virtual void wokenUp() {}
  // The next slice of the job begun by a click, at most `periods` periods, handed to the run
  // control as an event; with no job in progress it is not taken, and the job stands ended.
  virtual JobSlice advanceJob(std::int64_t) { return {}; }
  // The picture a paint box shows; null for a name that is not a paint box.
  const Canvas* canvas(std::string_view paintBox) const { return control().canvas(paintBox); }
  // Device pixels per box pixel of the screen that shows the page.
  void setScale(double scale) { control().setScale(scale); }
  // What each chart shows now, in the order of the window's paint boxes.
  virtual std::vector<ChartDescription> describeCharts() const = 0;
  // The job's numbers as a presenter view plots them.
  virtual std::vector<PresenterFigure> presenterFigures() const = 0;

 protected:
  virtual RunControl& control() = 0;
  virtual const RunControl& control() const = 0;
  // A job that the page advances in slices is to be advanced now: begun, and not held.
  virtual bool jobToAdvance() const { return false; }

 private:
  // True when the event left a job in slices to advance.
  bool hand(const WindowEvent& event);
};

}  // namespace ct::web
