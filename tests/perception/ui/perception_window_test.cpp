// The perception window in-process: every control where the layout puts it with its
// caption, font and colour; the tab order and Enter; the population chart following
// DistPop; the charts surviving a repaint; Start handing the job to the program's driver.
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "common/canvas.h"
#include "common/colours.h"
#include "common/font_faces.h"
#include "common/paint_box.h"
#include "common/window_controls.h"
#include "perception/ui/chart_sizes.h"
#include "perception/ui/perception_charts.h"
#include "perception/ui/perception_job.h"
#include "perception/ui/perception_window.h"

namespace ct::perception {
namespace {

// Stands in for a program's job: counts the Start clicks that reach it.
class CountingJob : public PerceptionJob {
 public:
  // Returns at once, drawing nothing and writing no end line, so a test sees the bare hand-over
  // from the window. The form's address is kept to check which window asked.
  void RunSimulation(TForm1& form) override {
    ++runs;
    lastForm = &form;
  }
  int runs = 0;
  TForm1* lastForm = nullptr;
};

// Each test gets a new form of the variant under test. It is built but not shown, so a test that
// needs focus, exposure or laid-out radio items has to show it first.
class WindowTest : public ::testing::TestWithParam<WindowVariant> {
 protected:
  void SetUp() override { form = std::make_unique<TForm1>(GetParam(), job); }

  template <class Widget>
  Widget* control(const char* name) const {
    // The search goes through all levels of children, so it also reaches the radio groups inside
    // Panel1. A wrong widget type gives null just as a missing name does; the failure is recorded
    // and the null is passed on, so a test that must stop there asserts on it itself.
    auto* widget = form->findChild<Widget*>(QString::fromUtf8(name));
    EXPECT_NE(widget, nullptr) << "no control " << name;
    return widget;
  }
  RadioGroup* distPop() const { return control<RadioGroup>("DistPop"); }
  RadioGroup* outRate() const { return control<RadioGroup>("OutRate"); }
  const Canvas& canvas(const char* name) const { return control<PaintBox>(name)->canvas(); }

  // Key events and focusWidget() depend on the window being active, and activation comes later
  // from the window system, hence the wait.
  void showAndActivate() {
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }

  // Declared before the form so that it is destroyed after it: the form passes its Start clicks to
  // this object for as long as it lives.
  CountingJob job;
  std::unique_ptr<TForm1> form;
};

// Becomes the last part of the test's name, as in Programs/Layout.FontsOfTheControls/Tamsel1, so
// it must be unique for each variant and free of spaces.
std::string variantName(const ::testing::TestParamInfo<WindowVariant>& info) {
  return info.param == WindowVariant::Tamsel2 ? "Tamsel2" : "Tamsel1";
}

// --- Layout ---

struct Placement {
  const char* name;
  QRect geometry;  // in the window's client area, or in Panel1's for the radio groups
  const char* caption;
};

// Qt has no common property for a caption, so the widget's class decides which text is read. For
// the line edits and the log it is their content, so an empty caption in the tables means that
// they start empty. A widget of none of these classes gives a null string, which compares equal to
// an empty one.
QString captionOf(const QWidget* widget) {
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  if (const auto* group = qobject_cast<const QGroupBox*>(widget)) return group->title();
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text();
  if (const auto* memo = qobject_cast<const QPlainTextEdit*>(widget)) return memo->toPlainText();
  return {};
}

const std::vector<Placement> kSharedPlacements = {
    {"StaticText1",
     {45, 10, 643, 31},
     "Simulation: Perceived Distribution of Ingroups and Ourgroups"},
    {"GraphPop", {35, 82, 200, 200}, ""},
    {"GraphPerception", {255, 82, 420, 200}, ""},
    {"GraphProcess", {35, 302, 640, 200}, ""},
    {"Memo1", {39, 520, 210, 89}, ""},
    {"Panel1", {256, 520, 369, 89}, ""},
    {"DistPop", {8, 16, 120, 50}, "DistPop"},
    {"OutRate", {136, 16, 120, 50}, "Outgroup Rate"},
    {"BitBtn1", {528, 528, 75, 25}, "Start"},
    {"BitBtn2", {528, 560, 75, 24}, "End"},
};

// Here the period counter stands below the run counter. Without the run counter, in the next
// table, Label1 and Edit1 each move up by 40: from 568 to 528 and from 584 to 544.
const std::vector<Placement> kTamsel2Placements = {
    {"StaticText2", {576, 48, 71, 24}, "Tamsel2"},
    {"Label2", {640, 520, 25, 13}, "Run"},
    {"Edit2", {640, 536, 40, 20}, ""},
    {"Label1", {640, 568, 42, 13}, "Period"},
    {"Edit1", {640, 584, 40, 20}, ""},
};

const std::vector<Placement> kTamsel1Placements = {
    {"StaticText2", {576, 48, 100, 24}, "demo version"},
    {"Label1", {640, 528, 42, 13}, "Period"},
    {"Edit1", {640, 544, 40, 20}, ""},
};

// A class of its own gives these tests a suite name of their own, which is then instantiated for
// both variants.
class Layout : public WindowTest {};

TEST_P(Layout, EveryControlStandsWhereTheLayoutPutsItWithItsCaption) {
  std::vector<Placement> placements = kSharedPlacements;
  const auto& own = GetParam() == WindowVariant::Tamsel2 ? kTamsel2Placements : kTamsel1Placements;
  placements.insert(placements.end(), own.begin(), own.end());
  for (const Placement& p : placements) {
    SCOPED_TRACE(p.name);
    const QWidget* widget = control<QWidget>(p.name);
    // The next lines dereference the widget, so a missing one ends the test, and the placements
    // after it go unchecked.
    ASSERT_NE(widget, nullptr);
    // geometry() is relative to the parent widget, so the radio groups' numbers compare directly
    // with no mapping from Panel1 to the window.
    EXPECT_EQ(widget->geometry(), p.geometry);
    EXPECT_EQ(captionOf(widget), QString::fromUtf8(p.caption));
  }
}

// Uses findChild directly, since control() would count the expected absence in Tamsel1 as a
// failure. Comparing with the flag checks both directions: present in one variant, absent in the
// other.
TEST_P(Layout, Tamsel1HasNoRunCounter) {
  const bool tamsel2 = GetParam() == WindowVariant::Tamsel2;
  EXPECT_EQ(form->findChild<QWidget*>(QStringLiteral("Label2")) != nullptr, tamsel2);
  EXPECT_EQ(form->findChild<QWidget*>(QStringLiteral("Edit2")) != nullptr, tamsel2);
}

// The form is not shown here, so the position read is the one its construction set, before a
// window manager can move it.
TEST_P(Layout, WindowTitlePositionAndOuterSize) {
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Ingroups/Outgroups"));
  EXPECT_EQ(form->pos(), GetParam() == WindowVariant::Tamsel2 ? QPoint(177, 74) : QPoint(176, 36));
  EXPECT_EQ(form->outerSize(), QSize(733, 658));
}

TEST_P(Layout, RadioGroupsWithTheirItemsAndStartingSelections) {
  form->show();  // the items are laid out when the group gets its size
  RadioGroup* dist = distPop();
  RadioGroup* rate = outRate();
  ASSERT_NE(dist, nullptr);
  ASSERT_NE(rate, nullptr);
  EXPECT_EQ(dist->parentWidget(), control<QWidget>("Panel1"));
  EXPECT_EQ(rate->parentWidget(), control<QWidget>("Panel1"));
  const char* distItems[] = {"bell", "skew", "bimodal"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(captionOf(dist->itemButton(i)), QString::fromUtf8(distItems[i]));
    // Items of one column share their left edge, so equal x values stand for the column count.
    EXPECT_EQ(dist->itemButton(i)->x(), dist->itemButton(0)->x()) << "one column";
  }
  const char* rateItems[] = {" 5%", "10%", "20%", "40%"};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(captionOf(rate->itemButton(i)), QString::fromUtf8(rateItems[i]));
  // Two columns: " 5%" and "10%" in the first.
  EXPECT_EQ(rate->itemButton(1)->x(), rate->itemButton(0)->x());
  // Items fill a column downwards before the next one begins, so "20%" and "40%" stand together to
  // the right of the first two.
  EXPECT_GT(rate->itemButton(2)->x(), rate->itemButton(0)->x());
  EXPECT_EQ(rate->itemButton(3)->x(), rate->itemButton(2)->x());
  EXPECT_EQ(dist->itemIndex(), 0);
  EXPECT_EQ(rate->itemIndex(), 1);
  // Follows from the two selections above: item 1 of OutRate gives 0.1 and item 0 of DistPop gives
  // Bell.
  EXPECT_EQ(form->settings(), (PerceptionSettings{0.1, PopulationDistribution::Bell}));
}

struct FontCase {
  const char* name;
  const char* face;
  int pixels;
  bool bold;
  bool italic;
};

TEST_P(Layout, FontsOfTheControls) {
  const FontCase cases[] = {
      {"StaticText1", "Arial Black", 19, false, false},
      {"StaticText2", "Arial Black", 13, false, true},
      {"DistPop", "ＭＳ Ｐゴシック", 13, true, false},
      {"OutRate", "ＭＳ ゴシック", 13, true, false},
      {"BitBtn1", "ＭＳ ゴシック", 13, true, false},
      {"BitBtn2", "ＭＳ ゴシック", 13, true, false},
      {"Label1", "ＭＳ Ｐゴシック", 13, true, false},
  };
  for (const FontCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QFont font = control<QWidget>(c.name)->font();
    // The stand-in of a face may be heavier than asked, as for "Arial Black".
    const QFont expected = windowsFont(QString::fromUtf8(c.face), c.pixels, c.bold, c.italic);
    // The face asked for need not be installed, so the family is compared with what
    // installedFamily() gives for it on this machine.
    EXPECT_EQ(font.family(), installedFamily(QString::fromUtf8(c.face)));
    // pixelSize() is -1 for a font sized in points, so this also checks that the size was set in
    // pixels.
    EXPECT_EQ(font.pixelSize(), c.pixels);
    EXPECT_EQ(font.weight(), expected.weight());
    EXPECT_EQ(font.italic(), c.italic);
  }
  EXPECT_EQ(form->font(), windowDefaultFont());
  EXPECT_EQ(control<QWidget>("Edit1")->font(), windowDefaultFont());
}

struct ColourCase {
  const char* name;
  QPalette::ColorRole role;
  QRgb colour;
};

TEST_P(Layout, ColoursOfTheControls) {
  const ColourCase cases[] = {
      {"Form1", QPalette::Window, clBtnFace},        {"StaticText1", QPalette::Window, clInfoBk},
      {"StaticText1", QPalette::WindowText, clNavy}, {"StaticText2", QPalette::Window, clInfoBk},
      {"Panel1", QPalette::Window, clScrollBar},     {"DistPop", QPalette::Window, clScrollBar},
      {"DistPop", QPalette::WindowText, clNavy},     {"OutRate", QPalette::Window, clBtnFace},
      {"OutRate", QPalette::WindowText, clNavy},     {"Label1", QPalette::Window, clYellow},
      {"Label1", QPalette::WindowText, clNavy},      {"BitBtn1", QPalette::ButtonText, clBlack},
      {"BitBtn2", QPalette::ButtonText, clBlack},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.name);
    // findChild searches only below the form and would not find the form itself, so it is taken
    // directly.
    const QWidget* widget = QString::fromUtf8(c.name) == QStringLiteral("Form1")
                                ? form.get()
                                : control<QWidget>(c.name);
    // Reads the colour set in the palette, not painted pixels. rgb() always reports full alpha, so
    // the colour constants must carry it too.
    EXPECT_EQ(widget->palette().color(c.role).rgb(), c.colour);
  }
  // The alignment holds horizontal and vertical flags together; the mask leaves the vertical one
  // out of the check.
  EXPECT_EQ(control<QLabel>("Label1")->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
}

TEST_P(Layout, ButtonsHavePicturesAndEndIsTheDefault) {
  auto* start = control<QPushButton>("BitBtn1");
  auto* end = control<QPushButton>("BitBtn2");
  EXPECT_FALSE(start->icon().isNull());
  EXPECT_FALSE(end->icon().isNull());
  // The default button is the one pressed by Enter from a control that makes no use of the key
  // itself, which the Enter tests below rely on.
  EXPECT_TRUE(end->isDefault());
  EXPECT_FALSE(start->isDefault());
  // The buttons belong to the window and lie over the panel.
  EXPECT_EQ(start->parentWidget(), form.get());
}

INSTANTIATE_TEST_SUITE_P(Programs, Layout,
                         ::testing::Values(WindowVariant::Tamsel2, WindowVariant::Tamsel1),
                         variantName);

// --- Focus and keys ---

class Keys : public WindowTest {};

TEST_P(Keys, StartHasTheFocusAndTabWalksTheLayoutsOrder) {
  showAndActivate();
  // A radio group is one stop for Tab, at its checked item: item 1 of OutRate and item 0 of
  // DistPop. OutRate comes first by its order within Panel1. The log is a stop like the others, so
  // Tab must leave it and not be typed into it.
  std::vector<QWidget*> expected = {control<QWidget>("BitBtn1"), control<QWidget>("BitBtn2"),
                                    outRate()->itemButton(1),    distPop()->itemButton(0),
                                    control<QWidget>("Edit1"),   control<QWidget>("Memo1")};
  if (GetParam() == WindowVariant::Tamsel2) expected.push_back(control<QWidget>("Edit2"));
  expected.push_back(control<QWidget>("BitBtn1"));  // and round again
  for (std::size_t i = 0; i < expected.size(); ++i) {
    QWidget* focused = QApplication::focusWidget();
    // Focus is checked before each Tab, so step 0 tests the starting focus. The test has to stop
    // at a mismatch, because the next key would go to a wrong widget or to none.
    ASSERT_EQ(focused, expected[i]) << "step " << i << ": focus on "
                                    << (focused ? focused->objectName().toStdString() : "none");
    QTest::keyClick(focused, Qt::Key_Tab);
  }
}

TEST_P(Keys, EnterOnARadioGroupOrCounterEndsTheProgram) {
  showAndActivate();
  for (QWidget* target : {distPop()->itemButton(0), control<QWidget>("Edit1")}) {
    SCOPED_TRACE(target->objectName().toStdString());
    // The first pass closes the window, so the second has to show it again before its target can
    // take the focus.
    form->show();
    target->setFocus();
    // Made anew in each pass, so its count starts at zero. It shows that the window closed through
    // End's click and not by some other way.
    QSignalSpy endClicks(control<QPushButton>("BitBtn2"), &QPushButton::clicked);
    QTest::keyClick(target, Qt::Key_Return);
    EXPECT_EQ(endClicks.count(), 1);
    EXPECT_FALSE(form->isVisible()) << "End closes the window";
  }
  // Neither Enter may have reached Start on the way.
  EXPECT_EQ(job.runs, 0);
}

TEST_P(Keys, EnterInTheLogStartsANewLine) {
  showAndActivate();
  auto* memo = control<QPlainTextEdit>("Memo1");
  memo->setFocus();
  QTest::keyClick(memo, Qt::Key_Return);
  // An empty document already has one block, so a single new line makes two. The window staying
  // open shows that the log used up the key before the default button could act on it.
  EXPECT_EQ(memo->blockCount(), 2);
  EXPECT_TRUE(form->isVisible());
}

TEST_P(Keys, EnterOnStartRunsTheJob) {
  showAndActivate();
  QWidget* start = control<QWidget>("BitBtn1");
  // Nothing sets the focus here: the test relies on Start having it as soon as the window is
  // active. Enter then presses the focused button, although End is the default.
  ASSERT_EQ(QApplication::focusWidget(), start);
  QTest::keyClick(start, Qt::Key_Return);
  EXPECT_EQ(job.runs, 1);
  EXPECT_TRUE(form->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Programs, Keys,
                         ::testing::Values(WindowVariant::Tamsel2, WindowVariant::Tamsel1),
                         variantName);

// --- Charts and handlers ---

class Handlers : public WindowTest {
 protected:
  // What the charts draw on fresh boxes of the window's size.
  struct ReferenceCharts {
    explicit ReferenceCharts(QSize windowSize) {
      charts.setWindowSize(windowSize.width(), windowSize.height());
    }
    // The three canvases come before the charts because members are initialised in order of
    // declaration and the charts are built on them.
    Canvas pop{kGraphPopWidth, kGraphPopHeight};
    Canvas perception{kGraphPerceptionWidth, kGraphPerceptionHeight};
    Canvas process{kGraphProcessWidth, kGraphProcessHeight};
    PerceptionCharts charts{pop, perception, process};
  };
};

TEST_P(Handlers, CreationDrawsTheBellPopulationAndEmptyCharts) {
  ReferenceCharts expected(form->outerSize());
  expected.charts.DrawGraphPop(PopulationDistribution::Bell, PopulationDistribution::Bell);
  expected.charts.ClearGraphPerception();
  expected.charts.ClearGraphProcess();
  EXPECT_EQ(canvas("GraphPop").image(), expected.pop.image());
  EXPECT_EQ(canvas("GraphPerception").image(), expected.perception.image());
  EXPECT_EQ(canvas("GraphProcess").image(), expected.process.image());
  // Written as plain numbers on purpose: the reference canvases are made with the size constants,
  // so the image comparisons alone would not notice a changed constant.
  EXPECT_EQ(canvas("GraphPop").width(), 200);
  EXPECT_EQ(canvas("GraphPerception").width(), 420);
  EXPECT_EQ(canvas("GraphProcess").width(), 640);
}

TEST_P(Handlers, ClickingSkewRedrawsThePopulationChartTitledSkew) {
  form->show();
  QAbstractButton* skew = qobject_cast<QAbstractButton*>(distPop()->itemButton(1));
  ASSERT_NE(skew, nullptr);
  const QImage perceptionBefore = canvas("GraphPerception").image();
  // Clicks near the left edge, where a radio button has its mark. By default QTest clicks the
  // centre, which may lie beyond a short caption.
  QTest::mouseClick(skew, Qt::LeftButton, {}, QPoint(6, skew->height() / 2));
  ASSERT_EQ(distPop()->itemIndex(), 1);

  ReferenceCharts expected(form->outerSize());
  // Repeats what the form has drawn so far, Bell at creation and then Skew, so the comparison also
  // covers how the second drawing replaces the first.
  expected.charts.DrawGraphPop(PopulationDistribution::Bell, PopulationDistribution::Bell);
  expected.charts.DrawGraphPop(PopulationDistribution::Skew,
                               PopulationDistribution::Skew);  // skew bars under ": Skew"
  EXPECT_EQ(canvas("GraphPop").image(), expected.pop.image());
  const int skewHeights[] = {75, 105, 60, 30, 15, 9, 6};
  for (int n = 1; n <= 7; ++n) {
    // Each bar is probed at one x, with y growing downwards from the top of the chart. For n = 2,
    // x is 55 and the height 105, so the pixel at y 75 is still bar and the one at y 74 is already
    // background.
    const int x = 20 * n + 15;
    EXPECT_EQ(canvas("GraphPop").pixel(x, 180 - skewHeights[n - 1]), clNavy) << "top of " << n;
    EXPECT_EQ(canvas("GraphPop").pixel(x, 179 - skewHeights[n - 1]), clWindow) << "above " << n;
  }
  EXPECT_EQ(canvas("GraphPerception").image(), perceptionBefore) << "only GraphPop is redrawn";
  // The paint box shows the new chart at once.
  EXPECT_EQ(control<PaintBox>("GraphPop")->grab().toImage().convertToFormat(QImage::Format_RGB32),
            canvas("GraphPop").image());
  EXPECT_EQ(job.runs, 0);
}

TEST_P(Handlers, ARepaintShowsTheChartsAsLastDrawn) {
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  distPop()->setItemIndex(1);
  // Called by hand so that the chart is redrawn whether or not setting the index counts as a
  // click.
  form->DistPopClick();
  // The braces set every entry to zero, so only the two values given for period 1 differ from it.
  GroupPeriodTable<double> values{};
  values[kIngroup][1] = 4.0;
  values[kOutgroup][1] = 2.0;
  form->charts().PlotMeasure(kMeasureM, 1, values, {});
  JobState state;
  state.Perceived[kIngroup][4] = 0.5;
  form->charts().DrawPerceptionBars(state);
  // These images are copies, so they keep the state from before the window is hidden, whatever is
  // drawn on the canvases later.
  const QImage pop = canvas("GraphPop").image();
  const QImage perception = canvas("GraphPerception").image();
  const QImage process = canvas("GraphProcess").image();

  // Hiding and showing makes the window system ask for the whole content again. The repaint and
  // the event loop then carry out any painting still due, so that the checks see its result.
  form->hide();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  form->repaint();
  QApplication::processEvents();

  EXPECT_EQ(canvas("GraphPop").image(), pop);
  EXPECT_EQ(canvas("GraphPerception").image(), perception);
  EXPECT_EQ(canvas("GraphProcess").image(), process);
  for (const char* name : {"GraphPop", "GraphPerception", "GraphProcess"}) {
    // grab() renders the widget itself, which tells what is on the canvas from what the box shows.
    // The conversion is needed because QImage compares images of different formats as unequal.
    EXPECT_EQ(control<PaintBox>(name)->grab().toImage().convertToFormat(QImage::Format_RGB32),
              canvas(name).image())
        << name << " on the screen";
  }
  // Makes sure that something was plotted: without these two marks, blank images before and after
  // would compare equal as well.
  EXPECT_EQ(canvas("GraphProcess").pixel(20, 120), clTeal);
  EXPECT_EQ(canvas("GraphProcess").pixel(20, 150), clRed);
}

TEST_P(Handlers, StartHandsTheWholeJobToTheProgramsDriver) {
  form->show();
  QTest::mouseClick(control<QPushButton>("BitBtn1"), Qt::LeftButton);
  // Checked straight after the click, so the driver has to be called inside the click's handler
  // and not from a later event.
  EXPECT_EQ(job.runs, 1);
  EXPECT_EQ(job.lastForm, form.get());
}

TEST_P(Handlers, EndOfJobAppendsItsLineBelowTheEarlierOnes) {
  form->EndOfJob();
  form->EndOfJob();
  // The exact text also rules out an empty line between the two entries and a line break after the
  // last one.
  EXPECT_EQ(control<QPlainTextEdit>("Memo1")->toPlainText(),
            QStringLiteral("Normal End of Job\nNormal End of Job"));
}

TEST_P(Handlers, CountersShowTheirNumbers) {
  form->ShowPeriodCounter(3);
  // Called for both variants. Tamsel1 has no Edit2 to show the number, so there the test only
  // requires that the call returns without harm.
  form->ShowRunCounter(417);
  EXPECT_EQ(control<QLineEdit>("Edit1")->text(), QStringLiteral("3"));
  if (GetParam() == WindowVariant::Tamsel2) {
    EXPECT_EQ(control<QLineEdit>("Edit2")->text(), QStringLiteral("417"));
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, Handlers,
                         ::testing::Values(WindowVariant::Tamsel2, WindowVariant::Tamsel1),
                         variantName);

}  // namespace
}  // namespace ct::perception
