// The Clarvel window in-process: the run control's states and transitions (Start, Stop,
// Go, End and the timer), the job log and counters, the charts as a job leaves them, the
// settings read at Start, the shape acting at once, Enter, and the layout.
#include <map>
#include <memory>
#include <ostream>

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include "common/canvas.h"
#include "common/colours.h"
#include "common/paint_box.h"
#include "common/rounding.h"
#include "common/window_controls.h"
#include "organisation/ui/clarvel_window.h"
#include "organisation/ui/organisation_charts.h"
#include "tests/organisation/ui/chart_pixels.h"

namespace {

using namespace ct::organisation;
using namespace ct::organisation::testing;

// A whole job takes some fifty periods of at least the timer's 50 ms.
constexpr int kJobTimeoutMs = 120000;

// Grabbing renders the box through its own paint event, so the result is what the user would see
// and not merely what the canvas holds. The conversion matters because QImage equality compares
// the pixel format too, and a grab's format depends on the platform.
QImage Shown(ct::PaintBox& box) {
  return box.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Records what a period shows while it runs: the timer is off only inside a period while
// the status says "simulating" (Start and Go switch it on before anything else), so a
// paint seen then was asked for at once, not left for the message loop. An edit field's
// paint also notes how many employees had been hired by then.
class PaintsInsidePeriods : public QObject {
 public:
  // The defaults stand for a field that was not painted inside a period. The text is what exposes
  // that case in a comparison: a hire count of -1 would still pass a check that it lies below the
  // model's count.
  struct EditPaint {
    QString text = QStringLiteral("(never painted)");
    int hireCount = -1;
  };

  // Only references are kept, so the form and the status field must outlive this object. A test
  // that declares it as a local meets this, since locals go before the fixture's members.
  PaintsInsidePeriods(const TForm1& form, const QLineEdit& status) : form_(form), status_(status) {}

  // An event filter runs before the watched widget handles the event, so this notes the state the
  // paint is about to show. Later paints overwrite earlier ones, which leaves the last paint of
  // the last period.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !form_.timerEnabled() &&
        status_.text() == QStringLiteral("simulating")) {
      if (auto* box = qobject_cast<ct::PaintBox*>(watched)) boxes_[box] = box->canvas().image();
      if (auto* edit = qobject_cast<QLineEdit*>(watched))
        edits_[edit] = {edit->text(), form_.model().HireCount};
    }
    // False lets the event go on to the widget; returning true would swallow the paint and change
    // what is being observed.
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

// The window on screen with a tiny speed pause, and its controls by their layout names.
class ClarvelWindowTest : public ::testing::Test {
 public:
  // The wait comes first because a window that is not yet exposed gets no paint events, and
  // several tests depend on paints. A fatal failure in here makes the framework skip the test
  // body, so tests may use the control pointers unchecked.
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
    // findChild gives null when either the name or the type does not match, so this loop catches a
    // renamed control as well as one of another class. The list type is spelt out because the
    // pointers have different types and could not be deduced to a common one.
    for (QObject* control :
         std::initializer_list<QObject*>{start, stop, go, end, edit1, edit2, edit3, memo1, orgForm,
                                         discrimination, scrollBar1, orgMap, mfMap, scoreMap}) {
      ASSERT_NE(control, nullptr);
    }
  }

  // Waits, handling the window's messages (timer ticks included), until a job has run
  // at least the given number of periods.
  ::testing::AssertionResult WaitForPeriod(int periodNo) {
    // Timer ticks arrive only while qWaitFor runs the event loop. The test is for "at least"
    // because more than one tick may be handled between two looks at the model; callers must
    // therefore read the actual period number from the model afterwards.
    if (QTest::qWaitFor([&] { return form.model().PeriodNo >= periodNo; }, kJobTimeoutMs))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "still at period " << form.model().PeriodNo;
  }

  ::testing::AssertionResult WaitForStatus(const QString& status) {
    // Needs the exact text, so it suits a status that stays put once reached, such as "completed",
    // after which the timer is off.
    if (QTest::qWaitFor([&] { return edit3->text() == status; }, kJobTimeoutMs))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "status \"" << edit3->text().toStdString() << "\" at period " << form.model().PeriodNo
           << ", waited for \"" << status.toStdString() << "\"";
  }

  // Counts whole lines equal to the text, not occurrences within a line.
  long long LogLines(const QString& line) const {
    return memo1->toPlainText().split(QLatin1Char('\n')).count(line);
  }

  // Clicks an item of a radio group the way the user does, on its round button.
  static void ClickItem(ct::RadioGroup* group, int index) {
    // The point lies 6 pixels from the left edge at half height, on the round indicator. A click
    // in the default place, the widget's centre, could miss on a button wider than its caption, as
    // a radio button reacts only on its indicator and label.
    QWidget* item = group->itemButton(index);
    QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, QPoint(6, item->height() / 2));
  }

  // The framework builds a new fixture for each test, so every test begins with a fresh window and
  // model. The pointers below refer to children that the form owns and must not be deleted here.
  TForm1 form{SpeedPauseSteps{1, 1}};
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

// The run control's states: how each is reached, and the timer, the four buttons and the
// status text it shows. Stop is enabled in every state.
struct RunControlState {
  const char* name;
  // A plain function pointer takes both the free functions below and lambdas without captures. It
  // works on the fixture from outside the class, which is why the fixture's members are public.
  void (*reach)(ClarvelWindowTest&);
  bool timer;
  bool startEnabled;
  bool endEnabled;
  bool goEnabled;
  const char* status;
};

// An ASSERT in a helper returns from that helper only, so callers have to look at HasFatalFailure
// before they go on. No messages are handled between the end of the wait and the Stop click, so no
// further period slips in.
void StartAndStopAfterAPeriod(ClarvelWindowTest& t) {
  t.start->click();
  ASSERT_TRUE(t.WaitForPeriod(1));
  t.stop->click();
}

// Leaves the speed bar at 100 and the job completed with Go still disabled; a caller that wants Go
// has to click Stop afterwards.
void RunToCompletion(ClarvelWindowTest& t) {
  t.scrollBar1->setValue(100);
  t.start->click();
  ASSERT_TRUE(t.WaitForStatus(QStringLiteral("completed")));
}

// The rows together give the rule for Go: Start disables it, Stop enables it once the job has run
// at least one period, and both resuming and completing leave it as it was. So Stop at period 0
// leaves it off, while completion after a resume leaves it on.
const RunControlState kRunControlStates[] = {
    {"IdleAfterCreation", [](ClarvelWindowTest&) {}, false, true, true, false, ""},
    {"RunningBegunByStart", [](ClarvelWindowTest& t) { t.start->click(); }, true, false, false,
     false, "simulating"},
    {"StoppedAfterAPeriod", StartAndStopAfterAPeriod, false, true, true, true, "stop"},
    {"RunningResumedByGo",
     [](ClarvelWindowTest& t) {
       StartAndStopAfterAPeriod(t);
       t.go->click();
     },
     true, false, false, true, "simulating"},
    {"GoAgainWhileResumedChangesNothing",
     [](ClarvelWindowTest& t) {
       StartAndStopAfterAPeriod(t);
       t.go->click();
       // Emptying the field makes the second click's effect visible; otherwise "simulating" could
       // simply be left over from the first Go.
       t.edit3->clear();
       t.go->click();  // sets the status again
     },
     true, false, false, true, "simulating"},
    {"CompletedJobBegunByStart", RunToCompletion, false, true, true, false, "completed"},
    {"CompletedJobResumedByGoKeepsGo",
     [](ClarvelWindowTest& t) {
       // The speed is set before the job begins so that the part resumed by Go runs at full speed
       // as well and completes within the timeout.
       t.scrollBar1->setValue(100);
       StartAndStopAfterAPeriod(t);
       t.go->click();
       ASSERT_TRUE(t.WaitForStatus(QStringLiteral("completed")));
     },
     false, true, true, true, "completed"},
    {"StopBeforeAnyJob", [](ClarvelWindowTest& t) { t.stop->click(); }, false, true, true, false,
     "stop"},
    {"StopBeforeTheFirstTick",
     [](ClarvelWindowTest& t) {
       t.start->click();
       t.stop->click();  // no message handled in between: period 0
     },
     false, true, true, false, "stop"},
    {"StopAfterCompletion",
     [](ClarvelWindowTest& t) {
       RunToCompletion(t);
       t.stop->click();
     },
     false, true, true, true, "stop"},
};

// Without this the framework would print the struct as raw bytes, pointers included, in the names
// and messages of the parameterised tests.
void PrintTo(const RunControlState& state, std::ostream* out) {
  *out << state.name;
}

class RunControl : public ClarvelWindowTest,
                   public ::testing::WithParamInterface<RunControlState> {};

TEST_P(RunControl, StateShowsTimerButtonsAndStatus) {
  const RunControlState& state = GetParam();
  state.reach(*this);
  // A failed wait inside reach does not end this test by itself, and the checks below would then
  // report a state that was not reached.
  if (HasFatalFailure()) return;
  EXPECT_EQ(form.timerEnabled(), state.timer);
  EXPECT_EQ(start->isEnabled(), state.startEnabled);
  EXPECT_EQ(end->isEnabled(), state.endEnabled);
  EXPECT_TRUE(stop->isEnabled());
  EXPECT_EQ(go->isEnabled(), state.goEnabled);
  EXPECT_EQ(edit3->text().toStdString(), state.status);
}

INSTANTIATE_TEST_SUITE_P(States, RunControl, ::testing::ValuesIn(kRunControlStates),
                         [](const ::testing::TestParamInfo<RunControlState>& info) {
                           // The framework requires these names to be unique and made of letters
                           // and digits, so a new row's name must have no spaces or punctuation.
                           return info.param.name;
                         });

TEST_F(ClarvelWindowTest, AFullJobAtFullSpeedCompletesWithLogAndCounters) {
  scrollBar1->setValue(100);
  start->click();
  ASSERT_TRUE(WaitForStatus(QStringLiteral("completed")));
  EXPECT_FALSE(form.timerEnabled());
  EXPECT_EQ(memo1->toPlainText(), QStringLiteral("Start of Job\nNormal End of Job"));
  EXPECT_TRUE(form.model().Finished);
  EXPECT_GT(form.model().PeriodNo, 1) << "the first staff cannot all leave in one period";
  EXPECT_EQ(edit1->text(), QString::number(form.model().PeriodNo));
  // The total of the pyramid's head-counts: 10 + 40 + 74 + 100 + 150 + 200 + 350 + 500 = 1424, so
  // by the end each member of the first staff has been replaced.
  EXPECT_EQ(edit2->text(), QStringLiteral("1424"));

  // The charts as the last period left them: the shares and markers of its measures, the
  // shape chart untouched.
  ct::Canvas shapeRef(kChartWidth, kChartHeight);
  ct::Canvas sharesRef(kChartWidth, kChartHeight);
  ct::Canvas scoresRef(kChartWidth, kChartHeight);
  OrganisationCharts reference(shapeRef, sharesRef, scoresRef);
  // The order matters for the pen. Clearing the score chart outlines it in the pen in force, which
  // is black on an unused canvas and navy once the chart has been drawn, so this call has to come
  // before the clearing.
  reference.InitialScreen(Shape::Pyramid);
  reference.ClearScoreMap();  // the job start's clearing, outlined in navy
  // A copy, so that the period number can be changed without touching the window's model. Any
  // number above 1 would make the reference first erase markers that it has not drawn.
  auto lastPeriod = std::make_unique<Organisation>(form.model());
  lastPeriod->PeriodNo = 1;  // its markers alone, on the emptied chart
  reference.UpdateCharts(*lastPeriod);
  EXPECT_EQ(orgMap->canvas().image(), shapeRef.image());
  EXPECT_EQ(mfMap->canvas().image(), sharesRef.image());
  EXPECT_EQ(scoreMap->canvas().image(), scoresRef.image());
  for (int level = 1; level <= kLevels; ++level) {
    // The axis maps scores 0 to 100 onto x 25 to 225. A mean of 62.25 doubles to 124.5, which
    // rounds to the even 124 and puts the marker at 149.
    const int x = ct::roundHalfEven(2.0 * form.model().MeanScore[level]) + 25;
    EXPECT_TRUE(MarkerAt(scoreMap->canvas(), level, x)) << "level " << level;
  }
}

// A repaint shows the charts as last drawn; it does not reset them.
TEST_F(ClarvelWindowTest, RepaintKeepsTheChartsAsLastDrawn) {
  StartAndStopAfterAPeriod(*this);
  ASSERT_FALSE(HasFatalFailure());
  const QImage shape = orgMap->canvas().image();
  const QImage shares = mfMap->canvas().image();
  const QImage scores = scoreMap->canvas().image();
  // repaint() paints before it returns, unlike update(), so a paint handler that redrew or reset a
  // chart would already show in the comparisons below.
  form.repaint();
  orgMap->repaint();
  EXPECT_EQ(orgMap->canvas().image(), shape);
  EXPECT_EQ(mfMap->canvas().image(), shares);
  EXPECT_EQ(scoreMap->canvas().image(), scores);
  EXPECT_EQ(Shown(*orgMap), shape);
  EXPECT_EQ(Shown(*mfMap), shares);
  EXPECT_EQ(Shown(*scoreMap), scores);
  // The period's markers are still there.
  const int x = ct::roundHalfEven(2.0 * form.model().MeanScore[4]) + 25;
  // Guards the comparisons above, which would also hold if the charts had been empty from the
  // start.
  EXPECT_TRUE(MarkerAt(scoreMap->canvas(), 4, x));
}

// The counters and the two charts a period changes are repainted inside the period.
TEST_F(ClarvelWindowTest, APeriodShowsItsCountersAndChartsAtOnce) {
  // The filter must be in place before Start, and it recognises a period by the text of the status
  // field, hence edit3.
  PaintsInsidePeriods paints(form, *edit3);
  for (QObject* watched : std::initializer_list<QObject*>{edit1, edit2, mfMap, scoreMap})
    watched->installEventFilter(&paints);
  StartAndStopAfterAPeriod(*this);
  ASSERT_FALSE(HasFatalFailure());
  // The period number before the period's work (nobody hired yet), the replaced count after.
  EXPECT_EQ(paints.lastShown(edit1).text, QString::number(form.model().PeriodNo));
  // The hire count noted when the number was painted must be lower than the final one, which shows
  // that the paint came before the hiring. This also holds if several periods ran, because only
  // the last paint is kept.
  EXPECT_LT(paints.lastShown(edit1).hireCount, form.model().HireCount);
  EXPECT_EQ(paints.lastShown(edit2).text, QString::number(form.model().ReplacedCount));
  EXPECT_EQ(paints.lastShown(edit2).hireCount, form.model().HireCount);
  EXPECT_EQ(paints.lastShown(mfMap), mfMap->canvas().image());
  EXPECT_EQ(paints.lastShown(scoreMap), scoreMap->canvas().image());
}

TEST_F(ClarvelWindowTest, GoAfterACompletedJobRunsExactlyOneMorePeriod) {
  RunToCompletion(*this);
  ASSERT_FALSE(HasFatalFailure());
  const int periods = form.model().PeriodNo;
  // A job begun by Start completes with Go disabled; Stop is what makes it available here.
  stop->click();
  ASSERT_TRUE(go->isEnabled());
  go->click();
  EXPECT_EQ(edit3->text(), QStringLiteral("simulating"));
  ASSERT_TRUE(WaitForStatus(QStringLiteral("completed")));
  EXPECT_EQ(form.model().PeriodNo, periods + 1);
  EXPECT_EQ(edit1->text(), QString::number(periods + 1));
  // Go continues the same job, so it logs a second end but no second start.
  EXPECT_EQ(LogLines(QStringLiteral("Normal End of Job")), 2);
  EXPECT_EQ(LogLines(QStringLiteral("Start of Job")), 1);
  EXPECT_FALSE(form.timerEnabled()) << "no further period follows";
  EXPECT_TRUE(go->isEnabled());
}

TEST_F(ClarvelWindowTest, StartAfterStopBeginsANewJobAndEmptiesOnlyTheScoreChart) {
  start->click();
  ASSERT_TRUE(WaitForPeriod(2));
  stop->click();
  ASSERT_TRUE(go->isEnabled());
  const QString period = edit1->text();
  const QString replaced = edit2->text();
  const QImage shares = mfMap->canvas().image();
  const QImage shape = orgMap->canvas().image();

  // click() runs the handler before it returns and no tick is handled until the wait further down,
  // so the checks see the job at period 0.
  start->click();
  EXPECT_FALSE(go->isEnabled());
  EXPECT_EQ(form.model().PeriodNo, 0);
  EXPECT_EQ(LogLines(QStringLiteral("Start of Job")), 2);
  EXPECT_EQ(edit3->text(), QStringLiteral("simulating"));
  // Until the new job's first period: counters and share chart as before, score chart empty.
  EXPECT_EQ(edit1->text(), period);
  EXPECT_EQ(edit2->text(), replaced);
  EXPECT_EQ(mfMap->canvas().image(), shares);
  EXPECT_EQ(orgMap->canvas().image(), shape);
  ct::Canvas shapeRef(kChartWidth, kChartHeight);
  ct::Canvas sharesRef(kChartWidth, kChartHeight);
  ct::Canvas emptyScores(kChartWidth, kChartHeight);
  OrganisationCharts reference(shapeRef, sharesRef, emptyScores);
  reference.InitialScreen(Shape::Pyramid);
  reference.ClearScoreMap();
  EXPECT_EQ(scoreMap->canvas().image(), emptyScores.image());
  EXPECT_EQ(Shown(*scoreMap), emptyScores.image());

  // Start has set the period number back to 0, so this waits for the new job's first period and is
  // not satisfied by the old job's count.
  ASSERT_TRUE(WaitForPeriod(1));
  stop->click();
  EXPECT_EQ(edit1->text(), QString::number(form.model().PeriodNo));
  EXPECT_EQ(edit2->text(), QString::number(form.model().ReplacedCount));
}

TEST_F(ClarvelWindowTest, DiscriminationIsReadOnlyAtStart) {
  ASSERT_EQ(discrimination->itemIndex(), 1);  // "5%" as laid out
  start->click();
  EXPECT_EQ(form.model().Bias, 4.58);
  ClickItem(discrimination, 0);
  ASSERT_EQ(discrimination->itemIndex(), 0);
  EXPECT_EQ(form.model().Bias, 4.58) << "no effect during the job";
  ASSERT_TRUE(WaitForPeriod(1));
  EXPECT_EQ(form.model().Bias, 4.58);
  // Start is disabled while a job runs, and click() on a disabled button does nothing, so the job
  // has to be stopped before the next Start.
  stop->click();
  start->click();
  EXPECT_EQ(form.model().Bias, 2.01) << "the next Start takes it";
  stop->click();
}

TEST_F(ClarvelWindowTest, PickingAShapeActsAtOnce) {
  ASSERT_EQ(orgForm->itemIndex(), 0);
  EXPECT_TRUE(BarAt(orgMap->canvas(), 1, 25, 225, ct::clTeal));
  ClickItem(orgForm, 1);
  ASSERT_EQ(orgForm->itemIndex(), 1);
  EXPECT_EQ(form.model().LevelSize, RectangleSizes);
  // Each rectangle level holds 178: half is 89, and 89 / 2.5 = 35.6 rounds to 36, so the bar runs
  // from 125 - 36 = 89 to 125 + 36 = 161. The pyramid's 500 gives 100, hence 25 to 225 above.
  for (int level = 1; level <= kLevels; ++level)
    EXPECT_TRUE(BarAt(orgMap->canvas(), level, 89, 161, ct::clTeal)) << "level " << level;
  EXPECT_EQ(Shown(*orgMap), orgMap->canvas().image());
}

TEST_F(ClarvelWindowTest, PickingAShapeDuringAJobChangesTheSizesBeforeTheNextPeriod) {
  StartAndStopAfterAPeriod(*this);
  ASSERT_FALSE(HasFatalFailure());
  const int periods = form.model().PeriodNo;
  ClickItem(orgForm, 1);
  EXPECT_EQ(form.model().LevelSize, RectangleSizes);
  // Picking a shape changes the sizes only; it does not run a period of its own.
  EXPECT_EQ(form.model().PeriodNo, periods);
  EXPECT_TRUE(BarAt(orgMap->canvas(), 8, 89, 161, ct::clTeal));
}

TEST_F(ClarvelWindowTest, EnterInAnEditFieldClicksEnd) {
  QSignalSpy endClicked(end, &QPushButton::clicked);
  edit1->setFocus();
  QTest::keyClick(edit1, Qt::Key_Return);
  EXPECT_EQ(endClicked.count(), 1);
  EXPECT_FALSE(form.isVisible());
}

TEST_F(ClarvelWindowTest, EnterWhileEndIsDisabledClosesNothing) {
  // The running job is what disables End. The Stop at the end switches the timer off again.
  start->click();
  edit2->setFocus();
  QTest::keyClick(edit2, Qt::Key_Return);
  EXPECT_TRUE(form.isVisible());
  stop->click();
}

TEST_F(ClarvelWindowTest, EnterOnAFocusedButtonClicksThatButton) {
  QSignalSpy endClicked(end, &QPushButton::clicked);
  start->setFocus();
  QTest::keyClick(start, Qt::Key_Return);
  // The focused button takes the key itself, so End is not clicked although it is enabled at this
  // moment.
  EXPECT_EQ(endClicked.count(), 0);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(edit3->text(), QStringLiteral("simulating"));
  EXPECT_TRUE(form.timerEnabled());
  stop->click();
}

TEST_F(ClarvelWindowTest, EnterInTheLogAddsANewLine) {
  QSignalSpy endClicked(end, &QPushButton::clicked);
  memo1->setFocus();
  QTest::keyClicks(memo1, QStringLiteral("note"));
  QTest::keyClick(memo1, Qt::Key_Return);
  // The log is editable and consumes Return as text, so the key does not get as far as End.
  EXPECT_EQ(memo1->toPlainText(), QStringLiteral("note\n"));
  EXPECT_EQ(endClicked.count(), 0);
  EXPECT_TRUE(form.isVisible());
}

TEST_F(ClarvelWindowTest, EndClosesTheWindow) {
  end->click();
  EXPECT_FALSE(form.isVisible());
}

TEST_F(ClarvelWindowTest, WindowTitleAndInitialControls) {
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Clarvel"));
  EXPECT_TRUE(edit1->text().isEmpty());
  EXPECT_TRUE(edit2->text().isEmpty());
  EXPECT_TRUE(edit3->text().isEmpty());
  EXPECT_TRUE(memo1->toPlainText().isEmpty());
  EXPECT_EQ(orgForm->itemIndex(), 0);
  EXPECT_EQ(discrimination->itemIndex(), 1);
  EXPECT_EQ(scrollBar1->minimum(), 0);
  EXPECT_EQ(scrollBar1->maximum(), 100);
  EXPECT_EQ(scrollBar1->value(), 50);
  EXPECT_EQ(scrollBar1->singleStep(), 1);
  EXPECT_EQ(scrollBar1->pageStep(), 25);
}

// Captions as laid out, typos included.
TEST_F(ClarvelWindowTest, CaptionsAreTheLayoutsOwn) {
  const std::pair<const char*, const char*> captions[] = {
      {"BitBtn1", "Start"},
      {"StopButton", "Stop"},
      {"GoButton", "Go"},
      {"BitBtn2", "End"},
      {"Label1", "Period"},
      {"Label2", "N perlaced"},
      {"StaticText3", "Adjust Speed"},
      {"StaticText1", "Simulation: Male-female differences in Organizations"},
      {"StaticText2", "demo version"},
  };
  for (const auto& [name, caption] : captions) {
    SCOPED_TRACE(name);
    QObject* control = form.findChild<QObject*>(QString::fromLatin1(name));
    ASSERT_NE(control, nullptr);
    QString text;
    // At most one of the two casts succeeds. If the control is neither a button nor a label the
    // text stays empty and the comparison fails, as every expected caption has text.
    if (auto* button = qobject_cast<QPushButton*>(control)) text = button->text();
    if (auto* label = qobject_cast<QLabel*>(control)) text = label->text();
    EXPECT_EQ(text.toStdString(), caption);
  }
  EXPECT_EQ(orgForm->title(), QStringLiteral("OrgForm"));
  EXPECT_EQ(discrimination->title(), QStringLiteral("Discrimination"));
  const std::pair<ct::RadioGroup*, QStringList> items[] = {
      {orgForm, {QStringLiteral("Pyramid"), QStringLiteral("Rectangle")}},
      {discrimination, {QStringLiteral("1%"), QStringLiteral("5%")}},
  };
  for (const auto& [group, names] : items) {
    for (int i = 0; i < names.size(); ++i) {
      auto* item = qobject_cast<QRadioButton*>(group->itemButton(i));
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->text(), names[i]);
    }
  }
}

// Positions inside the window's client area (the radio groups: inside Panel1).
struct ControlPlace {
  const char* name;
  QRect geometry;
};

TEST_F(ClarvelWindowTest, ControlsStandWhereTheLayoutPutsThem) {
  const ControlPlace places[] = {
      {"BitBtn1", {200, 400, 75, 23}},      {"StopButton", {200, 424, 41, 23}},
      {"GoButton", {248, 424, 25, 23}},     {"BitBtn2", {200, 448, 75, 23}},
      {"Edit3", {192, 376, 89, 21}},        {"Memo1", {56, 288, 129, 65}},
      {"Edit1", {272, 296, 40, 20}},        {"Edit2", {272, 320, 41, 20}},
      {"ScrollBar1", {176, 480, 121, 16}},  {"Panel1", {56, 360, 257, 145}},
      {"OrgMap", {59, 82, 250, 200}},       {"MFMap", {336, 82, 250, 200}},
      {"ScoreMap", {336, 298, 250, 200}},   {"OrgForm", {8, 8, 120, 50}},
      {"Discrimination", {8, 64, 120, 50}},
  };
  for (const ControlPlace& place : places) {
    SCOPED_TRACE(place.name);
    auto* control = form.findChild<QWidget*>(QString::fromLatin1(place.name));
    ASSERT_NE(control, nullptr);
    // geometry() is relative to the parent widget, so the radio groups' entries are offsets within
    // Panel1 and would not show a wrong parent.
    EXPECT_EQ(control->geometry(), place.geometry);
  }
  EXPECT_EQ(orgForm->parentWidget()->objectName(), QStringLiteral("Panel1"));
  // Panel1 stands at (56, 360) and the group at (8, 8) inside it, which gives (64, 368) in the
  // window; the second group at (8, 64) gives (64, 424).
  EXPECT_EQ(orgForm->mapTo(&form, QPoint(0, 0)), QPoint(64, 368));
  EXPECT_EQ(discrimination->mapTo(&form, QPoint(0, 0)), QPoint(64, 424));
}

}  // namespace
