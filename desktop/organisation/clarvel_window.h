// Clarvel's one window on the desktop: its controls built from the layout, the timer, and
// the run control that every click and tick is handed to. The class and control names are
// the window's own (TForm1, BitBtn1, Edit1, ...).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "common/ui/busy_pause.h"
#include "desktop/common/program_window.h"
#include "desktop/common/qt_timer.h"
#include "organisation/ui/clarvel_run_control.h"

namespace ct::organisation {

class TForm1 : public ProgramWindow<ClarvelRunControl> {
  Q_OBJECT

 public:
  // The program pauses by counting and seeds from the clock; tests pass a pause of their
  // own and a seed.
  explicit TForm1(Pause* pause = nullptr, std::optional<std::uint64_t> seed = std::nullopt,
                  QWidget* parent = nullptr);
  ~TForm1() override;

  const Organisation& model() const { return runControl().model(); }
  bool timerEnabled() const { return Timer1_->isActive(); }

 private:
  BusyPause busyPause_;
  std::unique_ptr<QtTimer> Timer1_;
};

}  // namespace ct::organisation
