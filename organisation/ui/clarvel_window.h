// Clarvel's one window: the option controls, Start/Stop/Go/End, the counters, the job
// log and the three charts, and the run control that drives one period per timer tick.
// The class and control names are the window's own (TForm1, BitBtn1, Edit1, ...).
#pragma once

#include <memory>

#include <QTimer>
#include "common/program_window.h"

#include "common/random_source.h"
#include "organisation/model/organisation.h"
#include "organisation/model/settings.h"
#include "organisation/ui/organisation_charts.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;

namespace ct {
class PaintBox;
class RadioGroup;
}  // namespace ct

namespace ct::organisation {

// Size of the speed pause: (100 - position) x middle countdowns of `inner` steps each.
struct SpeedPauseSteps {
  std::int64_t middle = 1000;
  std::int64_t inner = 5000;
};

class TForm1 : public ProgramWindow {
  Q_OBJECT

 public:
  // The program uses the standard pause; only tests pass a shorter one.
  explicit TForm1(SpeedPauseSteps pause = {}, QWidget* parent = nullptr);
  ~TForm1() override;

  const Organisation& model() const { return model_; }
  bool timerEnabled() const { return Timer1.isActive(); }

  // Handlers, named after the control and the event.
  void FormCreate();
  void BitBtn1Click();
  void StopButtonClick();
  void GoButtonClick();
  void BitBtn2Click();
  void timer1timer();
  void OrgFormClick();

  // The job's steps.
  void initialize();
  void SimOnePeriod();
  void SpeedDelay();
  void FinishJob();

 protected:
  void outerSizeChanged(QSize outer) override;

 private:
  void buildControls();
  void setTabOrder();
  void showCounter(QLineEdit* edit, int value);
  void setStatus(const QString& text);
  Shape selectedShape() const;
  OrganisationSettings settings() const;
  void appendLog(const QString& line);
  void presentCharts();

  Organisation model_;
  RandomSource random_;
  SpeedPauseSteps pause_;
  QTimer Timer1;

  PaintBox* OrgMap = nullptr;
  PaintBox* ScoreMap = nullptr;
  PaintBox* MFMap = nullptr;
  std::unique_ptr<OrganisationCharts> charts_;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QWidget* Panel1 = nullptr;
  RadioGroup* OrgForm = nullptr;
  RadioGroup* Discrimination = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* StopButton = nullptr;
  QPushButton* GoButton = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QLineEdit* Edit3 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QScrollBar* ScrollBar1 = nullptr;
  QLabel* StaticText3 = nullptr;
  QLabel* StaticText1 = nullptr;
  QLabel* StaticText2 = nullptr;
};

}  // namespace ct::organisation
