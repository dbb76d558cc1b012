// Clarvel's window on the desktop, in-process: its controls handed to the run control
// (clicks, radio items, the scroll bar), the Qt timer ticking periods through the message
// loop, what a period puts on the screen at once, charts kept across repaints, and Enter.
// The run control's own behaviour is tested without widgets (tests/organisation/ui).
#include <map>
#include <memory>
#include <ostream>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "common/rounding.h"
#include "common/ui/busy_pause.h"
#include "common/ui/colours.h"
#include "desktop/common/paint_box.h"
#include "desktop/common/window_controls.h"
#include "desktop/organisation/clarvel_window.h"
#include "organisation/ui/organisation_charts.h"
#include "tests/organisation/ui/chart_pixels.h"
#include "tests/support/window_closings.h"

namespace {

using namespace ct::organisation;
using namespace ct::organisation::testing;

// A whole job takes some fifty periods of at least the timer's 50 ms.
constexpr int kJobTimeoutMs = 120000;
constexpr std::uint64_t kSeed = 7;

// Notes each speed pause and makes none, so jobs run at the timer's pace.
class NotedPause final : public ct::Pause {
 public:
  void wait(const ct::PauseSteps& steps) override { noted.push_back(steps); }
  std::vector<ct::PauseSteps> noted;
};

QImage Shown(ct::PaintBox& box) {
  return box.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage ImageOf(const ct::PaintBox& box) {
  return ct::imageView(box.canvas()->image()).copy();
}

// Records what a period shows while it runs: the timer is off only inside a period while
// the status says "simulating" (Start and Go switch it on before anything else), so a
// paint seen then was asked for at once, not left for the message loop. An edit field's
// paint also notes how many employees had been hired by then.
class PaintsInsidePeriods : public QObject {
 public:
  struct EditPaint {
    QString text = QStringLiteral("(never painted)");
    int hireCount = -1;
  };

  PaintsInsidePeriods(const TForm1& form, const QLineEdit& status) : form_(form), status_(status) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !form_.timerEnabled() &&
        status_.text() == QStringLiteral("simulating")) {
      if (auto* box = qobject_cast<ct::PaintBox*>(watched)) boxes_[box] = ImageOf(*box);
      if (auto* edit = qobject_cast<QLineEdit*>(watched))
        edits_[edit] = {edit->text(), form_.model().HireCount};
    }
    return false;
  }

  // The box as last painted inside a period; null when it never was.
  QImage lastShown(ct::PaintBox* box) const {
    const auto found = boxes_.find(box);
    return found == boxes_.end() ? QImage() : found->second;
  }
  EditPaint lastShown(QLineEdit* edit) const {
    const auto found = edits_.find(edit);
    return found == edits_.end() ? EditPaint{} : found->second;
  }

 private:
  const TForm1& form_;
  const QLineEdit& status_;
  std::map<QObject*, QImage> boxes_;
  std::map<QObject*, EditPaint> edits_;
};

// The window on screen with no speed pause, and its controls by their layout names.
class ClarvelWindowTest : public ::testing::Test {
 public:
  void SetUp() override {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    start = form.findChild<QPushButton*>(QStringLiteral("BitBtn1"));
    stop = form.findChild<QPushButton*>(QStringLiteral("StopButton"));
    go = form.findChild<QPushButton*>(QStringLiteral("GoButton"));
    end = form.findChild<QPushButton*>(QStringLiteral("BitBtn2"));
    edit1 = form.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    edit2 = form.findChild<QLineEdit*>(QStringLiteral("Edit2"));
    edit3 = form.findChild<QLineEdit*>(QStringLiteral("Edit3"));
    memo1 = form.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    orgForm = form.findChild<ct::RadioGroup*>(QStringLiteral("OrgForm"));
    discrimination = form.findChild<ct::RadioGroup*>(QStringLiteral("Discrimination"));
    scrollBar1 = form.findChild<QScrollBar*>(QStringLiteral("ScrollBar1"));
    orgMap = form.findChild<ct::PaintBox*>(QStringLiteral("OrgMap"));
    mfMap = form.findChild<ct::PaintBox*>(QStringLiteral("MFMap"));
    scoreMap = form.findChild<ct::PaintBox*>(QStringLiteral("ScoreMap"));
    for (QObject* control :
         std::initializer_list<QObject*>{start, stop, go, end, edit1, edit2, edit3, memo1, orgForm,
                                         discrimination, scrollBar1, orgMap, mfMap, scoreMap}) {
      ASSERT_NE(control, nullptr);
    }
  }

  // Waits, handling the window's messages (timer ticks included), until a job has run
  // at least the given number of periods.
  ::testing::AssertionResult WaitForPeriod(int periodNo) {
    if (QTest::qWaitFor([&] { return form.model().PeriodNo >= periodNo; }, kJobTimeoutMs))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "still at period " << form.model().PeriodNo;
  }

  ::testing::AssertionResult WaitForStatus(const QString& status) {
    if (QTest::qWaitFor([&] { return edit3->text() == status; }, kJobTimeoutMs))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "status \"" << edit3->text().toStdString() << "\" at period " << form.model().PeriodNo
           << ", waited for \"" << status.toStdString() << "\"";
  }

  // Clicks an item of a radio group the way the user does, on its round button.
  static void ClickItem(ct::RadioGroup* group, int index) {
    QWidget* item = group->itemButton(index);
    QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, QPoint(6, item->height() / 2));
  }

  NotedPause pause;
  TForm1 form{&pause, kSeed};
  QPushButton* start = nullptr;
  QPushButton* stop = nullptr;
  QPushButton* go = nullptr;
  QPushButton* end = nullptr;
  QLineEdit* edit1 = nullptr;
  QLineEdit* edit2 = nullptr;
  QLineEdit* edit3 = nullptr;
  QPlainTextEdit* memo1 = nullptr;
  ct::RadioGroup* orgForm = nullptr;
  ct::RadioGroup* discrimination = nullptr;
  QScrollBar* scrollBar1 = nullptr;
  ct::PaintBox* orgMap = nullptr;
  ct::PaintBox* mfMap = nullptr;
  ct::PaintBox* scoreMap = nullptr;
};

void StartAndStopAfterAPeriod(ClarvelWindowTest& t) {
  t.start->click();
  ASSERT_TRUE(t.WaitForPeriod(1));
  t.stop->click();
}

void RunToCompletion(ClarvelWindowTest& t) {
  t.scrollBar1->setValue(100);
  t.start->click();
  ASSERT_TRUE(t.WaitForStatus(QStringLiteral("completed")));
}

// The states in which the Qt timer matters: on while running, off otherwise.
struct RunControlState {
  const char* name;
  void (*reach)(ClarvelWindowTest&);
  bool timer;
  bool startEnabled;
  bool goEnabled;
  const char* status;
};

const RunControlState kRunControlStates[] = {
    {"RunningBegunByStart", [](ClarvelWindowTest& t) { t.start->click(); }, true, false, false,
     "simulating"},
    {"StoppedAfterAPeriod", StartAndStopAfterAPeriod, false, true, true, "stop"},
    {"CompletedJobBegunByStart", RunToCompletion, false, true, false, "completed"},
    {"StopBeforeTheFirstTick",
     [](ClarvelWindowTest& t) {
       t.start->click();
       t.stop->click();  // no message handled in between: period 0
     },
     false, true, false, "stop"},
};

void PrintTo(const RunControlState& state, std::ostream* out) {
  *out << state.name;
}

class RunControl : public ClarvelWindowTest,
                   public ::testing::WithParamInterface<RunControlState> {};

TEST_P(RunControl, StateShowsTimerButtonsAndStatus) {
  const RunControlState& state = GetParam();
  state.reach(*this);
  if (HasFatalFailure()) return;
  EXPECT_EQ(form.timerEnabled(), state.timer);
  EXPECT_EQ(start->isEnabled(), state.startEnabled);
  EXPECT_EQ(end->isEnabled(), state.startEnabled);
  EXPECT_TRUE(stop->isEnabled());
  EXPECT_EQ(go->isEnabled(), state.goEnabled);
  EXPECT_EQ(edit3->text().toStdString(), state.status);
}

INSTANTIATE_TEST_SUITE_P(States, RunControl, ::testing::ValuesIn(kRunControlStates),
                         [](const ::testing::TestParamInfo<RunControlState>& info) {
                           return info.param.name;
                         });

TEST_F(ClarvelWindowTest, AFullJobAtFullSpeedCompletesWithLogAndCounters) {
  RunToCompletion(*this);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(form.timerEnabled());
  EXPECT_EQ(memo1->toPlainText(), QStringLiteral("Start of Job\nNormal End of Job"));
  EXPECT_TRUE(form.model().Finished);
  EXPECT_GT(form.model().PeriodNo, 1) << "the first staff cannot all leave in one period";
  EXPECT_EQ(edit1->text(), QString::number(form.model().PeriodNo));
  EXPECT_EQ(edit2->text(), QStringLiteral("1424"));

  // The charts as the last period left them, on the screen.
  OrganisationCharts reference(form.textRasterizer());
  reference.InitialScreen(Shape::Pyramid);
  reference.ClearScoreMap();  // the job start's clearing, outlined in navy
  auto lastPeriod = std::make_unique<Organisation>(form.model());
  lastPeriod->PeriodNo = 1;  // its markers alone, on the emptied chart
  reference.UpdateCharts(*lastPeriod);
  EXPECT_EQ(Shown(*orgMap), ct::imageView(reference.OrgMap().image()));
  EXPECT_EQ(Shown(*mfMap), ct::imageView(reference.MFMap().image()));
  EXPECT_EQ(Shown(*scoreMap), ct::imageView(reference.ScoreMap().image()));
}

// A repaint shows the charts as last drawn; it does not reset them.
TEST_F(ClarvelWindowTest, RepaintKeepsTheChartsAsLastDrawn) {
  StartAndStopAfterAPeriod(*this);
  ASSERT_FALSE(HasFatalFailure());
  const QImage shape = ImageOf(*orgMap);
  const QImage shares = ImageOf(*mfMap);
  const QImage scores = ImageOf(*scoreMap);
  form.repaint();
  orgMap->repaint();
  EXPECT_EQ(ImageOf(*orgMap), shape);
  EXPECT_EQ(ImageOf(*mfMap), shares);
  EXPECT_EQ(ImageOf(*scoreMap), scores);
  EXPECT_EQ(Shown(*orgMap), shape);
  EXPECT_EQ(Shown(*mfMap), shares);
  EXPECT_EQ(Shown(*scoreMap), scores);
  // The period's markers are still there.
  const int x = ct::roundHalfEven(2.0 * form.model().MeanScore[4]) + 25;
  EXPECT_TRUE(MarkerAt(*scoreMap->canvas(), 4, x));
}

// The counters and the two charts a period changes are repainted inside the period.
TEST_F(ClarvelWindowTest, APeriodShowsItsCountersAndChartsAtOnce) {
  PaintsInsidePeriods paints(form, *edit3);
  for (QObject* watched : std::initializer_list<QObject*>{edit1, edit2, mfMap, scoreMap})
    watched->installEventFilter(&paints);
  StartAndStopAfterAPeriod(*this);
  ASSERT_FALSE(HasFatalFailure());
  // The period number before the period's work (nobody hired yet), the replaced count after.
  EXPECT_EQ(paints.lastShown(edit1).text, QString::number(form.model().PeriodNo));
  EXPECT_LT(paints.lastShown(edit1).hireCount, form.model().HireCount);
  EXPECT_EQ(paints.lastShown(edit2).text, QString::number(form.model().ReplacedCount));
  EXPECT_EQ(paints.lastShown(edit2).hireCount, form.model().HireCount);
  EXPECT_EQ(paints.lastShown(mfMap), ImageOf(*mfMap));
  EXPECT_EQ(paints.lastShown(scoreMap), ImageOf(*scoreMap));
}

TEST_F(ClarvelWindowTest, DiscriminationIsReadOnlyAtStart) {
  ASSERT_EQ(discrimination->itemIndex(), 1);  // "5%" as laid out
  start->click();
  EXPECT_EQ(form.model().Bias, 4.58);
  ClickItem(discrimination, 0);
  ASSERT_EQ(discrimination->itemIndex(), 0);
  EXPECT_EQ(form.model().Bias, 4.58) << "no effect during the job";
  stop->click();
  start->click();
  EXPECT_EQ(form.model().Bias, 2.01) << "the next Start takes it";
  stop->click();
}

TEST_F(ClarvelWindowTest, PickingAShapeActsAtOnce) {
  ASSERT_EQ(orgForm->itemIndex(), 0);
  EXPECT_TRUE(BarAt(*orgMap->canvas(), 1, 25, 225, ct::clTeal));
  ClickItem(orgForm, 1);
  ASSERT_EQ(orgForm->itemIndex(), 1);
  EXPECT_EQ(form.model().LevelSize, RectangleSizes);
  for (int level = 1; level <= kLevels; ++level)
    EXPECT_TRUE(BarAt(*orgMap->canvas(), level, 89, 161, ct::clTeal)) << "level " << level;
  EXPECT_EQ(Shown(*orgMap), ImageOf(*orgMap));
}

TEST_F(ClarvelWindowTest, TheSpeedBarSetsThePauseOfTheNextPeriod) {
  scrollBar1->setValue(37);
  StartAndStopAfterAPeriod(*this);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(pause.noted.empty());
  EXPECT_EQ(pause.noted.front(), (ct::PauseSteps{63, 1000, 5000}));
}

TEST_F(ClarvelWindowTest, EnterInAnEditFieldClicksEnd) {
  ct::testing::WindowClosings endClicked(&form);
  edit1->setFocus();
  QTest::keyClick(edit1, Qt::Key_Return);
  EXPECT_EQ(endClicked.count, 1);
  EXPECT_FALSE(form.isVisible());
}

TEST_F(ClarvelWindowTest, EnterWhileEndIsDisabledClosesNothing) {
  start->click();
  edit2->setFocus();
  QTest::keyClick(edit2, Qt::Key_Return);
  EXPECT_TRUE(form.isVisible());
  stop->click();
}

TEST_F(ClarvelWindowTest, EnterOnAFocusedButtonClicksThatButton) {
  ct::testing::WindowClosings endClicked(&form);
  start->setFocus();
  QTest::keyClick(start, Qt::Key_Return);
  EXPECT_EQ(endClicked.count, 0);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(edit3->text(), QStringLiteral("simulating"));
  EXPECT_TRUE(form.timerEnabled());
  stop->click();
}

TEST_F(ClarvelWindowTest, EnterInTheLogAddsANewLine) {
  ct::testing::WindowClosings endClicked(&form);
  memo1->setFocus();
  QTest::keyClicks(memo1, QStringLiteral("note"));
  QTest::keyClick(memo1, Qt::Key_Return);
  EXPECT_EQ(memo1->toPlainText(), QStringLiteral("note\n"));
  EXPECT_EQ(endClicked.count, 0);
  EXPECT_TRUE(form.isVisible());
}

TEST_F(ClarvelWindowTest, EndClosesTheWindow) {
  end->click();
  EXPECT_FALSE(form.isVisible());
}

}  // namespace
