// The one window of Tamsel2 and Tamsel1: the option controls, Start and End, the run and
// period counters, the job log and the three charts. Both programs share this layout and
// differ only in a few controls (WindowVariant); each supplies the job its Start button
// runs. The class and control names are the window's own (TForm1, BitBtn1, Edit1, ...).
#pragma once

#include <cstdint>
#include <memory>

#include "common/program_window.h"

#include "perception/model/settings.h"
#include "perception/ui/frame_pacer.h"
#include "perception/ui/perception_charts.h"
#include "perception/ui/perception_job.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ct {
class PaintBox;
class RadioGroup;
}  // namespace ct

namespace ct::perception {

// Tamsel2 counts runs and periods and calls itself by name; Tamsel1 counts periods only,
// with its counter further up, and calls itself the demo version.
enum class WindowVariant { Tamsel2, Tamsel1 };

class TForm1 : public ProgramWindow {
  Q_OBJECT

 public:
  TForm1(WindowVariant variant, PerceptionJob& job, QWidget* parent = nullptr);
  ~TForm1() override;

  WindowVariant variant() const { return variant_; }

  // Handlers, named after the control and the event.
  void FormCreate();
  void DistPopClick();
  void BitBtn1Click();
  void BitBtn2Click();

  // The job and the charts.
  void RunSimulation();
  void DrawGraphPop(std::uint8_t Index);  // 0 bell, 1 skew, 2 bimodal
  void ClearGraphPerception();
  void ClearGraphProcess();
  void EndOfJob();

  // What a running job reads, draws into and counts with.
  PerceptionSettings settings() const;
  PerceptionCharts& charts() { return *charts_; }
  // Run counter in Edit2 (Tamsel2 only; Tamsel1 has none) and period counter in Edit1.
  void ShowRunCounter(std::int32_t runNo);
  void ShowPeriodCounter(std::int32_t periodNo);
  // Puts the job's charts and counters on the screen if a display frame has passed
  // since they were last shown.
  void PresentProgress();
  // Puts them on the screen now: at the end of a job, and before a pause.
  void PresentNow();

 protected:
  void outerSizeChanged(QSize outer) override;

 private:
  void buildControls();
  void setTabOrder();

  WindowVariant variant_;
  PerceptionJob& job_;
  FramePacer pacer_;

  PaintBox* GraphPop = nullptr;
  PaintBox* GraphPerception = nullptr;
  PaintBox* GraphProcess = nullptr;
  std::unique_ptr<PerceptionCharts> charts_;
  QLabel* StaticText1 = nullptr;
  QLabel* StaticText2 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QWidget* Panel1 = nullptr;
  RadioGroup* DistPop = nullptr;
  RadioGroup* OutRate = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* Edit1 = nullptr;
};

}  // namespace ct::perception
