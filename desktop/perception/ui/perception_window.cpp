/*
 * Runs a job in slices: eventTaken starts a single-shot timer when an event leaves a job to
 * advance, and nextSlice advances it and rearms the timer.
 */
#include "desktop/perception/ui/perception_window.h"

#include <QApplication>
#include <QEvent>

namespace ct::perception {

TForm1::TForm1(const WindowLayout& layout, const RunControlMaker& makeRunControl, Pause* pause,
               QWidget* parent)
    : ProgramWindow(layout, parent), pause_(pause != nullptr ? pause : &busyPause_) {
  slices_.setSingleShot(true);
  connect(&slices_, &QTimer::timeout, this, [this] { nextSlice(); });
  // The job runs inside Start's handler: input made meanwhile waits in the queue.
  start(makeRunControl(*this, *pause_, textRasterizer()));
  // Installed after start, since the filter uses the run control.
  qApp->installEventFilter(this);
}

TForm1::~TForm1() {
  qApp->removeEventFilter(this);
}

// A job left to advance goes on at the next turn of the event loop.
void TForm1::eventTaken() {
  // A timer already running is left alone, so an event between slices doesn't cut a paced wait
  // short.
  if (runControl().jobToAdvance() && !slices_.isActive()) slices_.start(0);
  if (!runControl().jobToAdvance()) slices_.stop();
}

void TForm1::nextSlice() {
  // Calling handle directly bypasses eventTaken, which would start the timer before the wait is
  // known.
  runControl().handle(Advance(kAllPeriods));
  if (!runControl().jobToAdvance()) return;
  const JobProgress& progress = runControl().jobProgress();
  // A paced wait of 500 is spent on the event loop; the other pause is waited out here.
  if (progress.pacedWait > 0) {
    slices_.start(progress.pacedWait);
    return;
  }
  if (!progress.pause.empty()) pause_->wait(progress.pause);
  slices_.start(0);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (!runControl().jobInProgress()) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      break;
    default:
      return false;
  }
  // Walking up the parents also catches input to nested controls.
  for (auto* widget = qobject_cast<QWidget*>(watched); widget != nullptr;
       widget = widget->parentWidget()) {
    if (widget == this) return true;
  }
  return false;
}

}  // namespace ct::perception
