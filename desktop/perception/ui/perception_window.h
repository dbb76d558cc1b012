// The one window of Tamsel2 and Tamsel1 on the desktop: its controls built from the
// program's layout, and the program's run control that every click is handed to. The
// class and control names are the window's own (TForm1, BitBtn1, Edit1, ...). A job at the
// program's own pace runs inside Start's handler, as the programs always did; a job a
// lesson's Step, Hold or teaching pace takes in hand goes slice by slice on the event loop,
// the window's own controls taking no input meanwhile, so that the lesson's keys and menu
// reach it between two slices.
#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QTimer>

#include "common/ui/busy_pause.h"
#include "common/ui/text_rasterizer.h"
#include "common/ui/window_layout.h"
#include "common/ui/window_port.h"
#include "desktop/common/program_window.h"
#include "perception/ui/perception_run_control.h"

class QEvent;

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

 protected:
  void eventTaken() override;
  // While a job goes slice by slice, no click or key reaches the window's own controls.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The job's next slice, then the wait it asks for before the one after it.
  void nextSlice();

  BusyPause busyPause_;
  Pause* pause_;
  QTimer slices_;
};

}  // namespace ct::perception
