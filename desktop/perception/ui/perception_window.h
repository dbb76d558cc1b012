// The one window of Tamsel2 and Tamsel1 on the desktop: its controls built from the
// program's layout, and the program's run control that every click is handed to. The
// class and control names are the window's own (TForm1, BitBtn1, Edit1, ...).
#pragma once

#include <functional>
#include <memory>

#include "common/ui/busy_pause.h"
#include "common/ui/text_rasterizer.h"
#include "common/ui/window_layout.h"
#include "common/ui/window_port.h"
#include "desktop/common/program_window.h"
#include "perception/ui/perception_run_control.h"

namespace ct::perception {

// Makes a program's run control for the window it drives.
using RunControlMaker = std::function<std::unique_ptr<PerceptionRunControl>(
    WindowPort& window, Pause& pause, TextRasterizer* text)>;

class TForm1 : public ProgramWindow<PerceptionRunControl> {
  Q_OBJECT

 public:
  // The program pauses by counting; tests pass a pause of their own.
  TForm1(const WindowLayout& layout, const RunControlMaker& makeRunControl, Pause* pause = nullptr,
         QWidget* parent = nullptr);
  ~TForm1() override;

 private:
  BusyPause busyPause_;
};

}  // namespace ct::perception
