/*
 * Builds the simulator's Qt widgets and runs the job from their signals. Construction makes the
 * widgets and charts first, because the tab order and the opening screen both need them. Start has
 * StartJob set up model_ and starts Timer1; each timeout then takes model_ through one period,
 * redraws two of the charts and restarts the timer, until the model reports that it has finished.
 * Stop and Go merely switch the timer and the buttons, so model_ and random_ carry the job across
 * a halt.
 */
#include "organisation/ui/clarvel_window.h"

#include <array>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "common/busy_pause.h"
#include "common/button_pictures.h"
#include "common/colours.h"
#include "common/font_faces.h"
#include "common/paint_box.h"
#include "common/window_controls.h"
#include "organisation/model/period.h"
#include "organisation/model/staffing.h"

namespace ct::organisation {

namespace {

// What the radio items stand for, in item order.
constexpr std::array kOrgFormShapes{Shape::Pyramid, Shape::Rectangle};
// Must keep the order of the Discrimination captions in buildControls, since the item index
// selects the entry. Item 1 is chosen there, so a job started with the controls untouched runs
// with kFivePercentBias.
constexpr std::array kDiscriminationBiases{kOnePercentBias, kFivePercentBias};

constexpr int kOuterWidth = 642;
constexpr int kOuterHeight = 559;

const QString kGothicP = QStringLiteral("ＭＳ Ｐゴシック");
const QString kGothic = QStringLiteral("ＭＳ ゴシック");

QFont F1() {
  return windowsFont(kGothicP, 13, true);
}
QFont F2() {
  return windowsFont(kGothic, 13, true);
}
QFont F3() {
  return windowsFont(kGothic, 13, true);
}

}  // namespace

TForm1::TForm1(SpeedPauseSteps pause, QWidget* parent) : ProgramWindow(parent), pause_(pause) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Clarvel"));
  setOuterGeometry(167, 112, kOuterWidth, kOuterHeight);
  Timer1.setInterval(100);  // as laid out; FormCreate sets the running interval
  connect(&Timer1, &QTimer::timeout, this, &TForm1::timer1timer);
  buildControls();
  setTabOrder();
  FormCreate();
}

// Members are destroyed before the QWidget base deletes the child widgets, so charts_ is gone
// while the paint boxes whose canvases it was given still exist.
TForm1::~TForm1() = default;

void TForm1::buildControls() {
  OrgMap = new PaintBox(kChartWidth, kChartHeight, this);
  OrgMap->setObjectName(QStringLiteral("OrgMap"));
  OrgMap->move(59, 82);
  ScoreMap = new PaintBox(kChartWidth, kChartHeight, this);
  ScoreMap->setObjectName(QStringLiteral("ScoreMap"));
  ScoreMap->move(336, 298);
  MFMap = new PaintBox(kChartWidth, kChartHeight, this);
  MFMap->setObjectName(QStringLiteral("MFMap"));
  MFMap->move(336, 82);
  charts_ =
      std::make_unique<OrganisationCharts>(OrgMap->canvas(), MFMap->canvas(), ScoreMap->canvas());

  Label1 = makeStaticText(this, QStringLiteral("Period"), {216, 296, 42, 13}, F1(), clNavy,
                          clCaptionText);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label2 = makeStaticText(this, QStringLiteral("N perlaced"), {192, 320, 69, 13}, F1(), clNavy,
                          clCaptionText);
  Label2->setObjectName(QStringLiteral("Label2"));

  // Qt stacks siblings in creation order, so the panel has to be made before the buttons, Edit3
  // and the speed bar, or it would cover them. The radio groups are its children and take panel
  // coordinates: OrgForm at (8, 8) appears at (64, 368) in the window.
  Panel1 = makePanel(this, {56, 360, 257, 145}, clScrollBar, true);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  OrgForm = new RadioGroup(QStringLiteral("OrgForm"),
                           {QStringLiteral("Pyramid"), QStringLiteral("Rectangle")}, 1, Panel1);
  OrgForm->setObjectName(QStringLiteral("OrgForm"));
  OrgForm->setGeometry(8, 8, 120, 50);
  OrgForm->setFont(F1());
  setTextColour(OrgForm, clNavy);
  setBackgroundColour(OrgForm, clScrollBar);
  // Selected before the signal is connected, so building the group cannot run OrgFormClick. An
  // item must be selected from here on, because selectedShape and setTabOrder use the index
  // unchecked.
  OrgForm->setItemIndex(0);
  connect(OrgForm, &RadioGroup::itemClicked, this, &TForm1::OrgFormClick);
  Discrimination = new RadioGroup(QStringLiteral("Discrimination"),
                                  {QStringLiteral("1%"), QStringLiteral("5%")}, 2, Panel1);
  Discrimination->setObjectName(QStringLiteral("Discrimination"));
  Discrimination->setGeometry(8, 64, 120, 50);
  Discrimination->setFont(F2());
  setTextColour(Discrimination, clNavy);
  setBackgroundColour(Discrimination, clBtnFace);
  Discrimination->setItemIndex(1);

  // The buttons, status field, speed label and scroll bar lie over the panel's area.
  BitBtn1 = makeButton(this, QStringLiteral("Start"), {200, 400, 75, 23}, F3(), clBlack,
                       startButtonIcon());
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
  StopButton = makeButton(this, QStringLiteral("Stop"), {200, 424, 41, 23}, F1(), clNavy);
  StopButton->setObjectName(QStringLiteral("StopButton"));
  connect(StopButton, &QPushButton::clicked, this, &TForm1::StopButtonClick);
  GoButton = makeButton(this, QStringLiteral("Go"), {248, 424, 25, 23}, F1(), clWindowText);
  GoButton->setObjectName(QStringLiteral("GoButton"));
  connect(GoButton, &QPushButton::clicked, this, &TForm1::GoButtonClick);
  BitBtn2 =
      makeButton(this, QStringLiteral("End"), {200, 448, 75, 23}, F3(), clBlack, endButtonIcon());
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  setDefaultButton(BitBtn2);
  connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);

  Edit3 = new QLineEdit(this);
  Edit3->setObjectName(QStringLiteral("Edit3"));
  Edit3->setGeometry(192, 376, 89, 21);
  Edit3->setFont(F1());
  setTextColour(Edit3, clNavy);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setGeometry(56, 288, 129, 65);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setGeometry(272, 296, 40, 20);
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit2->setGeometry(272, 320, 41, 20);

  ScrollBar1 = new QScrollBar(Qt::Horizontal, this);
  ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
  ScrollBar1->setGeometry(176, 480, 121, 16);
  ScrollBar1->setRange(0, 100);
  ScrollBar1->setSingleStep(1);
  ScrollBar1->setPageStep(25);
  ScrollBar1->setValue(50);
  ScrollBar1->setFocusPolicy(Qt::StrongFocus);
  StaticText3 =
      makeStaticText(this, QStringLiteral("Adjust Speed"), {96, 480, 72, 16}, windowDefaultFont(),
                     clWindowText, clGradientActiveCaption, Bevel::Raised);
  StaticText3->setObjectName(QStringLiteral("StaticText3"));

  StaticText1 = makeStaticText(
      this, QStringLiteral("Simulation: Male-female differences in Organizations"),
      {29, 10, 554, 31}, windowsFont(QStringLiteral("Arial Black"), 19, false), clNavy, clInfoBk);
  StaticText1->setObjectName(QStringLiteral("StaticText1"));
  StaticText2 =
      makeStaticText(this, QStringLiteral("demo version"), {480, 48, 100, 24},
                     windowsFont(QStringLiteral("Arial Black"), 13, false, true), clNavy, clInfoBk);
  StaticText2->setObjectName(QStringLiteral("StaticText2"));
}

// Each call places its second widget right after its first, so the calls form a chain in which
// every pair starts with the widget that ended the one before; reordering them changes the result.
// A radio group is represented by the button of the item selected at the time of the call.
void TForm1::setTabOrder() {
  // Tab order: Start, End, the panel (Discrimination, then OrgForm), Edit1, Memo1, Stop,
  // the speed bar, Edit2, Go, Edit3.
  QWidget::setTabOrder(BitBtn1, BitBtn2);
  QWidget::setTabOrder(BitBtn2, Discrimination->itemButton(Discrimination->itemIndex()));
  QWidget::setTabOrder(Discrimination->itemButton(Discrimination->itemIndex()),
                       OrgForm->itemButton(OrgForm->itemIndex()));
  QWidget::setTabOrder(OrgForm->itemButton(OrgForm->itemIndex()), Edit1);
  QWidget::setTabOrder(Edit1, Memo1);
  QWidget::setTabOrder(Memo1, StopButton);
  QWidget::setTabOrder(StopButton, ScrollBar1);
  QWidget::setTabOrder(ScrollBar1, Edit2);
  QWidget::setTabOrder(Edit2, GoButton);
  QWidget::setTabOrder(GoButton, Edit3);
}

// charts_ is null until buildControls has run, and the constructor sets the window's geometry
// before that, hence the check. A size reported that early is not lost, because FormCreate passes
// the current one on.
void TForm1::outerSizeChanged(QSize outer) {
  if (charts_) charts_->setWindowSize(outer.width(), outer.height());
}

void TForm1::FormCreate() {
  GoButton->setEnabled(false);
  Timer1.stop();
  Timer1.setInterval(50);
  const QSize outer = outerSize();
  charts_->setWindowSize(outer.width(), outer.height());
  charts_->InitialScreen(selectedShape());
  presentCharts();
}

// Starting the timer first does not let a period run on the old job: the timeout arrives through
// the event loop, after this handler has returned and initialize has set up the model.
void TForm1::BitBtn1Click() {
  Timer1.start();
  BitBtn2->setEnabled(false);
  BitBtn1->setEnabled(false);
  GoButton->setEnabled(false);
  initialize();
  setStatus(QStringLiteral("simulating"));
}

// The radio groups are read here through settings, so a change of Discrimination during a job
// waits for the next Start, whereas OrgFormClick applies a new shape at once. The reseeding must
// come before StartJob, which is handed the generator.
void TForm1::initialize() {
  appendLog(QStringLiteral("Start of Job"));
  charts_->ClearScoreMap();
  ScoreMap->present();
  random_.reseedFromClock();
  StartJob(model_, settings(), random_);
}

void TForm1::timer1timer() {
  SimOnePeriod();
}

// Runs one whole period on model_, whose steps build on each other and must keep this order. The
// timer is off meanwhile, so the interval is counted from the end of the speed pause and not from
// the start of the period. OrgMap is not presented, as the shape chart is redrawn by OrgFormClick.
void TForm1::SimOnePeriod() {
  Timer1.stop();
  NextPeriod(model_);
  showCounter(Edit1, model_.PeriodNo);
  Turnover(model_, random_);
  Promote(model_);
  Recruit(model_, random_);
  Measure(model_);
  showCounter(Edit2, model_.ReplacedCount);
  charts_->UpdateCharts(model_);
  MFMap->present();
  ScoreMap->present();
  SpeedDelay();
  // The restart has to precede the check: FinishJob stops the timer again, and with the two lines
  // swapped a completed job would go on ticking.
  Timer1.start();
  if (model_.Finished) FinishJob();
}

// The further right the bar, the shorter the pause. At the initial position 50, n is 50, which
// with the standard steps makes 50 x 1000 countdowns of 5000 steps, or 250,000,000 steps; at 100,
// n is 0 and the pause is skipped. The bar is read anew each period, so a move acts during a
// running job.
void TForm1::SpeedDelay() {
  const int n = 100 - ScrollBar1->value();
  if (n <= 0) return;
  busyCountdown(n, pause_.middle, pause_.inner);
}

void TForm1::FinishJob() {
  Timer1.stop();
  BitBtn2->setEnabled(true);
  BitBtn1->setEnabled(true);
  setStatus(QStringLiteral("completed"));
  appendLog(QStringLiteral("Normal End of Job"));
}

void TForm1::StopButtonClick() {
  Timer1.stop();
  BitBtn2->setEnabled(true);
  BitBtn1->setEnabled(true);
  // Before the first period there is nothing to resume, so Go keeps its state. Its enabling
  // outlasts later stops and resumes, until BitBtn1Click disables it.
  if (model_.PeriodNo > 0) GoButton->setEnabled(true);
  setStatus(QStringLiteral("stop"));
}

// Neither reseeds nor touches the model, so the job continues from the period and the random
// sequence where Stop left them.
void TForm1::GoButtonClick() {
  Timer1.start();
  BitBtn2->setEnabled(false);
  BitBtn1->setEnabled(false);
  setStatus(QStringLiteral("simulating"));
}

void TForm1::BitBtn2Click() {
  close();
}

void TForm1::OrgFormClick() {
  // The sizes in force change at once, also during a job, and the shape chart follows.
  const Shape shape = selectedShape();
  SelectShape(model_, shape);
  charts_->DrawOrgMap(shape);
  OrgMap->present();
}

// The index must be 0 or 1. The cast would turn a negative index, meaning no selection, into a
// huge one outside the array.
Shape TForm1::selectedShape() const {
  return kOrgFormShapes[static_cast<std::size_t>(OrgForm->itemIndex())];
}

// The leave chance has no control in the window and is the same for every job.
OrganisationSettings TForm1::settings() const {
  return {selectedShape(),
          kDiscriminationBiases[static_cast<std::size_t>(Discrimination->itemIndex())],
          kStandardLeaveChance};
}

// setText only schedules a paint for the next return to the event loop. The repaint draws at once,
// so the figure shows while the rest of the period and the speed pause are still running.
void TForm1::showCounter(QLineEdit* edit, int value) {
  edit->setText(QString::number(value));
  edit->repaint();
}

void TForm1::setStatus(const QString& text) {
  Edit3->setText(text);
  Edit3->repaint();
}

void TForm1::appendLog(const QString& line) {
  Memo1->appendPlainText(line);
}

// Used for the opening screen, where all three charts are new; later steps present just the boxes
// they have changed.
void TForm1::presentCharts() {
  OrgMap->present();
  MFMap->present();
  ScoreMap->present();
}

}  // namespace ct::organisation
