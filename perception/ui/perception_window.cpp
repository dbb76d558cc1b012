/*
 * Builds the program's window out of Qt widgets and connects its clicks to a job supplied from
 * outside. The constructor makes the controls, sets the tab order and draws the starting charts,
 * in that order, since each step uses what the one before made. A click on Start hands the window
 * itself to the job, which can read the options through settings(), draw through charts() and
 * report through the counters. Drawing goes to the canvases of three paint boxes and becomes
 * visible only when a box is updated or presented.
 */
#include "perception/ui/perception_window.h"

#include <array>
#include <optional>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/button_pictures.h"
#include "common/colours.h"
#include "common/font_faces.h"
#include "common/paint_box.h"
#include "common/window_controls.h"
#include "perception/ui/chart_sizes.h"

namespace ct::perception {

namespace {

// What the radio items stand for, in item order.
constexpr std::array kOutRateShares{0.05, 0.1, 0.2, 0.4};
// Paired by position with the captions bell, skew and bimodal that buildControls gives DistPop, so
// item 2 is Bimodal. Reordering one list alone would simulate another distribution than the one
// labelled.
constexpr std::array kDistPopDistributions{
    PopulationDistribution::Bell, PopulationDistribution::Skew, PopulationDistribution::Bimodal};

// Gives nullopt for an index outside the table, such as -1 or 3. The negative test comes before
// the cast, which would turn -1 into a huge unsigned index.
std::optional<PopulationDistribution> distributionOfItem(int item) {
  if (item < 0 || item >= static_cast<int>(kDistPopDistributions.size())) return std::nullopt;
  return kDistPopDistributions[static_cast<std::size_t>(item)];
}

constexpr int kOuterWidth = 733;
constexpr int kOuterHeight = 658;

const QString kGothicP = QStringLiteral("ＭＳ Ｐゴシック");
const QString kGothic = QStringLiteral("ＭＳ ゴシック");
const QString kArialBlack = QStringLiteral("Arial Black");

// Labels and DistPop.
QFont gothicPBold() {
  return windowsFont(kGothicP, 13, true);
}
// OutRate and the two buttons.
QFont gothicBold() {
  return windowsFont(kGothic, 13, true);
}

QLineEdit* makeCounter(QWidget* parent, const QString& name, const QRect& geometry) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setGeometry(geometry);
  return edit;
}

QLabel* makeCounterLabel(QWidget* parent, const QString& name, const QString& caption,
                         const QRect& geometry) {
  QLabel* label = makeStaticText(parent, caption, geometry, gothicPBold(), clNavy, clYellow,
                                 Bevel::None, Qt::AlignHCenter);
  label->setObjectName(name);
  return label;
}

}  // namespace

// The job is kept by reference, so it must outlive every click on Start.
TForm1::TForm1(WindowVariant variant, PerceptionJob& job, QWidget* parent)
    : ProgramWindow(parent), variant_(variant), job_(job) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Ingroups/Outgroups"));
  if (variant_ == WindowVariant::Tamsel2) {
    setOuterGeometry(177, 74, kOuterWidth, kOuterHeight);
  } else {
    setOuterGeometry(176, 36, kOuterWidth, kOuterHeight);
  }
  buildControls();
  setTabOrder();
  BitBtn1->setFocus();
  FormCreate();
}

// Members are destroyed before the widget base deletes its children, so charts_ goes while the
// paint boxes whose canvases it was given still exist.
TForm1::~TForm1() = default;

void TForm1::buildControls() {
  const bool tamsel2 = variant_ == WindowVariant::Tamsel2;

  StaticText1 = makeStaticText(
      this, QStringLiteral("Simulation: Perceived Distribution of Ingroups and Ourgroups"),
      {45, 10, 643, 31}, windowsFont(kArialBlack, 19, false), clNavy, clInfoBk);
  StaticText1->setObjectName(QStringLiteral("StaticText1"));
  StaticText2 =
      makeStaticText(this, tamsel2 ? QStringLiteral("Tamsel2") : QStringLiteral("demo version"),
                     {576, 48, tamsel2 ? 71 : 100, 24}, windowsFont(kArialBlack, 13, false, true),
                     clNavy, clInfoBk);
  StaticText2->setObjectName(QStringLiteral("StaticText2"));

  GraphPop = new PaintBox(kGraphPopWidth, kGraphPopHeight, this);
  GraphPop->setObjectName(QStringLiteral("GraphPop"));
  GraphPop->move(35, 82);
  GraphPerception = new PaintBox(kGraphPerceptionWidth, kGraphPerceptionHeight, this);
  GraphPerception->setObjectName(QStringLiteral("GraphPerception"));
  GraphPerception->move(255, 82);
  GraphProcess = new PaintBox(kGraphProcessWidth, kGraphProcessHeight, this);
  GraphProcess->setObjectName(QStringLiteral("GraphProcess"));
  GraphProcess->move(35, 302);
  // The three boxes must exist by now, as the charts are built on their canvases.
  charts_ = std::make_unique<PerceptionCharts>(GraphPop->canvas(), GraphPerception->canvas(),
                                               GraphProcess->canvas());

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setGeometry(39, 520, 210, 89);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab moves on to the next control, as in every other control of the window.
  Memo1->setTabChangesFocus(true);

  // Made before the buttons, because Qt stacks later siblings above earlier ones: the panel covers
  // x from 256 to 625, and the buttons lie within it at 528 to 603.
  Panel1 = makePanel(this, {256, 520, 369, 89}, clScrollBar, false);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  DistPop = new RadioGroup(
      QStringLiteral("DistPop"),
      {QStringLiteral("bell"), QStringLiteral("skew"), QStringLiteral("bimodal")}, 1, Panel1);
  DistPop->setObjectName(QStringLiteral("DistPop"));
  DistPop->setGeometry(8, 16, 120, 50);
  DistPop->setFont(gothicPBold());
  setTextColour(DistPop, clNavy);
  setBackgroundColour(DistPop, clScrollBar);
  // Selected before the signal is connected, so this cannot run DistPopClick while the window is
  // half built; FormCreate draws the first chart instead.
  DistPop->setItemIndex(0);
  connect(DistPop, &RadioGroup::itemClicked, this, &TForm1::DistPopClick);
  OutRate = new RadioGroup(
      QStringLiteral("Outgroup Rate"),
      {QStringLiteral(" 5%"), QStringLiteral("10%"), QStringLiteral("20%"), QStringLiteral("40%")},
      2, Panel1);
  OutRate->setObjectName(QStringLiteral("OutRate"));
  OutRate->setGeometry(136, 16, 120, 50);
  OutRate->setFont(gothicBold());
  setTextColour(OutRate, clNavy);
  setBackgroundColour(OutRate, clBtnFace);
  // Starts at 10%, a share of 0.1. No handler is connected to this group: a pick takes effect when
  // settings() is next called.
  OutRate->setItemIndex(1);

  // The buttons belong to the window and lie over the panel's right part.
  BitBtn1 = makeButton(this, QStringLiteral("Start"), {528, 528, 75, 25}, gothicBold(), clBlack,
                       startButtonIcon());
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
  BitBtn2 = makeButton(this, QStringLiteral("End"), {528, 560, 75, 24}, gothicBold(), clBlack,
                       endButtonIcon());
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  setDefaultButton(BitBtn2);
  connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);

  // In Tamsel1, Label2 and Edit2 stay null, and later methods test Edit2 for null rather than
  // asking for the variant.
  if (tamsel2) {
    Label2 =
        makeCounterLabel(this, QStringLiteral("Label2"), QStringLiteral("Run"), {640, 520, 25, 13});
    Edit2 = makeCounter(this, QStringLiteral("Edit2"), {640, 536, 40, 20});
    Label1 = makeCounterLabel(this, QStringLiteral("Label1"), QStringLiteral("Period"),
                              {640, 568, 42, 13});
    Edit1 = makeCounter(this, QStringLiteral("Edit1"), {640, 584, 40, 20});
  } else {
    Label1 = makeCounterLabel(this, QStringLiteral("Label1"), QStringLiteral("Period"),
                              {640, 528, 42, 13});
    Edit1 = makeCounter(this, QStringLiteral("Edit1"), {640, 544, 40, 20});
  }
}

void TForm1::setTabOrder() {
  // Tab order: Start, End, the panel (OutRate, then DistPop), Edit1, Memo1, then Edit2;
  // the static texts take no focus.
  QWidget* outRate = OutRate->itemButton(OutRate->itemIndex());
  QWidget* distPop = DistPop->itemButton(DistPop->itemIndex());
  // Each call puts its second widget right after its first, so the pairs must be given in the
  // order of the chain.
  QWidget::setTabOrder(BitBtn1, BitBtn2);
  QWidget::setTabOrder(BitBtn2, outRate);
  QWidget::setTabOrder(outRate, distPop);
  QWidget::setTabOrder(distPop, Edit1);
  QWidget::setTabOrder(Edit1, Memo1);
  if (Edit2 != nullptr) QWidget::setTabOrder(Memo1, Edit2);
}

// The constructor sets the outer geometry before buildControls makes the charts, so a size
// reported that early is passed over here; FormCreate hands the size on once they exist.
void TForm1::outerSizeChanged(QSize outer) {
  if (charts_) charts_->setWindowSize(outer.width(), outer.height());
}

// The charts are drawn once here, when the window is made; the paint boxes keep what
// was drawn last, so a repaint of the window shows the charts as they stand instead of
// wiping a job's result.
void TForm1::FormCreate() {
  const QSize outer = outerSize();
  charts_->setWindowSize(outer.width(), outer.height());
  GraphPop->setBoxSize(kGraphPopWidth, kGraphPopHeight);
  DrawGraphPop(static_cast<std::uint8_t>(DistPop->itemIndex()));
  GraphPerception->setBoxSize(kGraphPerceptionWidth, kGraphPerceptionHeight);
  ClearGraphPerception();
  GraphProcess->setBoxSize(kGraphProcessWidth, kGraphProcessHeight);
  ClearGraphProcess();
  // update() only schedules a paint for the event loop, which is enough at creation.
  GraphPop->update();
  GraphPerception->update();
  GraphProcess->update();
}

// Redraws the population chart alone, so the other two keep the last job's result.
void TForm1::DistPopClick() {
  DrawGraphPop(static_cast<std::uint8_t>(DistPop->itemIndex()));
  GraphPop->present();
}

void TForm1::BitBtn1Click() {
  RunSimulation();
}

void TForm1::BitBtn2Click() {
  close();
}

// A direct call: the click handler returns only when the job's own RunSimulation does.
void TForm1::RunSimulation() {
  job_.RunSimulation(*this);
}

// Index must be 0 to 2, since it indexes the table directly. The item selected in DistPop is
// passed separately and may differ: with item 0 selected, Index 2 passes Bimodal and Bell.
void TForm1::DrawGraphPop(std::uint8_t Index) {
  charts_->DrawGraphPop(kDistPopDistributions[Index], distributionOfItem(DistPop->itemIndex()));
}

void TForm1::ClearGraphPerception() {
  charts_->ClearGraphPerception();
}

void TForm1::ClearGraphProcess() {
  charts_->ClearGraphProcess();
}

// Appends to the log, so the lines of earlier jobs remain above.
void TForm1::EndOfJob() {
  Memo1->appendPlainText(QStringLiteral("Normal End of Job"));
}

// Reads the groups at the moment of the call, and both need a selected item. Items 1 and 0, the
// starting ones, give 0.1 and Bell.
PerceptionSettings TForm1::settings() const {
  return {kOutRateShares[static_cast<std::size_t>(OutRate->itemIndex())],
          kDistPopDistributions[static_cast<std::size_t>(DistPop->itemIndex())]};
}

// A counter's new text is set at once; it reaches the screen with the charts.
void TForm1::ShowRunCounter(std::int32_t runNo) {
  if (Edit2 != nullptr) Edit2->setText(QString::number(runNo));
}

void TForm1::ShowPeriodCounter(std::int32_t periodNo) {
  Edit1->setText(QString::number(periodNo));
}

// A skipped call loses nothing, because the canvases and counter texts already hold the newest
// state for the next showing. The final state needs PresentNow itself, as no later call may
// follow.
void TForm1::PresentProgress() {
  if (pacer_.frameDue()) PresentNow();
}

// The job handles no window messages, so nothing would reach the screen without these
// explicit repaints.
void TForm1::PresentNow() {
  GraphPerception->present();
  GraphProcess->present();
  Edit1->repaint();
  if (Edit2 != nullptr) Edit2->repaint();
  // Reported on forced showings too, so the next PresentProgress counts its frame from this one.
  pacer_.shown();
}

}  // namespace ct::perception
