#include "desktop/perception/ui/perception_window.h"

namespace ct::perception {

TForm1::TForm1(const WindowLayout& layout, const RunControlMaker& makeRunControl, Pause* pause,
               QWidget* parent)
    : ProgramWindow(layout, parent) {
  // The job runs inside Start's handler: input made meanwhile waits in the queue.
  onClick("BitBtn1", [this] { runControl().BitBtn1Click(); });
  onClick("BitBtn2", [this] { runControl().BitBtn2Click(); });
  onClick("DistPop", [this] { runControl().DistPopClick(); });
  start(makeRunControl(*this, pause != nullptr ? *pause : busyPause_, textRasterizer()));
}

TForm1::~TForm1() = default;

}  // namespace ct::perception
