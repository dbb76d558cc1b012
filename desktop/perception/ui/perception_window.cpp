#include "desktop/perception/ui/perception_window.h"

namespace ct::perception {

TForm1::TForm1(const WindowLayout& layout, const RunControlMaker& makeRunControl, Pause* pause,
               QWidget* parent)
    : ProgramWindow(layout, parent) {
  // The job runs inside Start's handler: input made meanwhile waits in the queue.
  start(makeRunControl(*this, pause != nullptr ? *pause : busyPause_, textRasterizer()));
}

TForm1::~TForm1() = default;

}  // namespace ct::perception
