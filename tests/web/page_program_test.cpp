// The program pages' side in C++, natively: the layout a page builds its window from (with
// the frame and the radio items' places it needs no arithmetic of its own for), the timer
// that folds Clarvel's speed pause into the wait for the next tick, Enter as the page hands
// it on, perception jobs advanced slice by slice with the pauses they ask for, the address
// read in the settings' own names, the lesson's actions and paces, the tables' percentages,
// and the presenter view's figures.
#include "web/modules/page_program.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/fake_window.h"
#include "web/modules/layout_json.h"
#include "web/modules/page_programs.h"
#include "web/modules/page_timer.h"
#include "web/modules/page_timing.h"
#include "web/modules/page_address.h"
#include "web/modules/presenter_figures.h"
#include "common/ui/whole_percents.h"

namespace ct::web {
namespace {

using ct::testing::FakeWindow;
using nlohmann::json;

// The layout of a program the registry knows.
const WindowLayout& ProgramLayout(std::string_view program) {
  // The lookup gives null for an unregistered name and the result is used unchecked, so the name
  // must be one of the registry's own: clarvel, tamsel2 or tamsel1.
  return PageProgramByName(program)->layout();
}

// Builds a program through its registry entry, with null for the third argument. The window and
// the wake-ups are the test's own objects, passed by reference, so each test declares them before
// the page and they outlive it.
std::unique_ptr<PageProgram> Make(std::string_view program, WindowPort& window, WakeUps& wakeUps,
                                  std::optional<std::uint64_t> seed) {
  return PageProgramByName(program)->make(window, wakeUps, nullptr, seed);
}

// As the page reads it: the JSON text parsed again.
json LayoutOf(const char* program) {
  // Dumping and parsing again checks what survives as text, so a value that JSON could not carry
  // would show up here and not only in a browser.
  return json::parse(LayoutJson(ProgramLayout(program)).dump());
}

// Returns a reference into the given layout, so the layout must be a named object that outlives
// the result. An unknown name records a failure and gives a null value, on which a following at()
// throws, ending that test instead of reading something stale.
const json& Control(const json& layout, const std::string& name) {
  for (const json& control : layout.at("controls")) {
    if (control.at("name") == name) return control;
  }
  ADD_FAILURE() << "no control " << name;
  // Static so that the reference returned stays valid after the function ends.
  static const json none;
  return none;
}

// The controls Tab reaches, in the order the page gives them.
std::vector<std::string> TabSequence(const json& layout) {
  std::vector<std::pair<int, std::string>> stops;
  for (const json& control : layout.at("controls")) {
    // A tab index of 0 or less marks a control Tab does not stop at; such controls are left out of
    // the sequence.
    if (control.at("tabIndex").get<int>() > 0)
      stops.emplace_back(control.at("tabIndex").get<int>(), control.at("name"));
  }
  // Pairs sort by tab index first and by name on a tie. A tie would then fail the gap check below,
  // as two equal indexes cannot both match their places.
  std::sort(stops.begin(), stops.end());
  std::vector<std::string> names;
  for (std::size_t i = 0; i < stops.size(); ++i) {
    EXPECT_EQ(stops[i].first, static_cast<int>(i) + 1) << "tab indexes count from 1 without gaps";
    names.push_back(stops[i].second);
  }
  return names;
}

// One program with the client area and the tab order its layout must give. The widths and heights
// are those inside the frame, not the window's outer size.
struct LayoutCase {
  const char* program;
  int clientWidth;
  int clientHeight;
  std::vector<std::string> tabSequence;
};

class PageLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PageLayout, GivesTheClientAreaAndTheDesktopsTabSequence) {
  const LayoutCase& c = GetParam();
  const json layout = LayoutOf(c.program);
  EXPECT_EQ(layout.at("program"), c.program);
  EXPECT_EQ(layout.at("name"), "Form1");
  EXPECT_EQ(layout.at("clientWidth"), c.clientWidth);
  EXPECT_EQ(layout.at("clientHeight"), c.clientHeight);
  // Compared with the C++ layout itself, so a control dropped or doubled on the way into JSON is
  // noticed without a count kept by hand.
  EXPECT_EQ(layout.at("controls").size(), ProgramLayout(c.program).controls.size());
  EXPECT_EQ(TabSequence(layout), c.tabSequence);
  // The default button and the first focus are different buttons: a page opens with the focus on
  // BitBtn1, while Enter on a control that is no button goes to BitBtn2.
  EXPECT_EQ(layout.at("defaultButton"), "BitBtn2");
  EXPECT_EQ(layout.at("initialFocus"), "BitBtn1");
  EXPECT_EQ(layout.at("pictures").at("checkMark").size(), 2u);
  EXPECT_EQ(layout.at("pictures").at("openDoor").size(), 4u);
}

// Each size is written as the outer size less the frame: 8 across is a 4 px border on both sides,
// 31 down is the same 8 and a 23 px title bar. Clarvel's 642 x 559 leaves 634 x 528, and the other
// two's 733 x 658 leaves 725 x 627.
INSTANTIATE_TEST_SUITE_P(
    Programs, PageLayout,
    ::testing::Values(
        LayoutCase{"clarvel",
                   642 - 8,
                   559 - 31,
                   {"BitBtn1", "BitBtn2", "Discrimination", "OrgForm", "Edit1", "Memo1",
                    "StopButton", "ScrollBar1", "Edit2", "GoButton", "Edit3"}},
        LayoutCase{"tamsel2",
                   733 - 8,
                   658 - 31,
                   {"BitBtn1", "BitBtn2", "OutRate", "DistPop", "Edit1", "Memo1", "Edit2"}},
        LayoutCase{"tamsel1",
                   733 - 8,
                   658 - 31,
                   {"BitBtn1", "BitBtn2", "OutRate", "DistPop", "Edit1", "Memo1"}}),
    [](const auto& info) { return std::string(info.param.program); });

TEST(PageLayout, MapsFacesToServedFamiliesAndColoursToCss) {
  const json clarvel = LayoutOf("clarvel");
  const json& label = Control(clarvel, "Label1");
  EXPECT_EQ(label.at("font").at("family"), "IPAPGothic");
  EXPECT_EQ(label.at("font").at("weight"), 700);
  EXPECT_EQ(label.at("font").at("colour"), "#000080");
  EXPECT_EQ(label.at("background"), "#ffffff");
  const json& title = Control(clarvel, "StaticText1");
  EXPECT_EQ(title.at("font").at("family"), "Liberation Sans");
  EXPECT_EQ(title.at("font").at("weight"), 900) << "Arial Black: the heaviest stand-in";
  EXPECT_EQ(title.at("font").at("pixelHeight"), 19);
  const json& subtitle = Control(clarvel, "StaticText2");
  EXPECT_TRUE(subtitle.at("font").at("italic").get<bool>());
  EXPECT_EQ(Control(clarvel, "Discrimination").at("font").at("family"), "IPAGothic");
  // No background is written as JSON null, not left out, so the key can be read on this control
  // like on the others.
  EXPECT_TRUE(Control(clarvel, "Memo1").at("background").is_null());
  EXPECT_EQ(clarvel.at("font").at("family"), "Liberation Sans");
  EXPECT_EQ(clarvel.at("font").at("pixelHeight"), 11);
  EXPECT_EQ(clarvel.at("colour"), "#f0f0f0");

  const json& orgForm = Control(clarvel, "OrgForm");
  EXPECT_EQ(orgForm.at("parent"), "Panel1");
  EXPECT_EQ(orgForm.at("items"), json({"Pyramid", "Rectangle"}));
  // Items count from 0, so 0 is Pyramid, the first of the two names above. The address tests use
  // the same numbering.
  EXPECT_EQ(orgForm.at("selected"), 0);
  const json& bar = Control(clarvel, "ScrollBar1");
  // The bar's starting place, 50, is also the middle case of ClarvelPageSpeed, where it adds 100
  // ms to the wait between ticks.
  EXPECT_EQ(bar.at("scroll").at("position"), 50);
  EXPECT_EQ(bar.at("scroll").at("largeStep"), 25);
  EXPECT_EQ(Control(clarvel, "Panel1").at("bevel"), "raisedOuterAndInner");
  EXPECT_EQ(Control(clarvel, "BitBtn1").at("picture"), "checkMark");
  EXPECT_EQ(Control(clarvel, "ScoreMap").at("chart"), "scores");
  // This is the interval as laid out, not the one a run waits: once BitBtn1 is pressed,
  // ClarvelPageSpeed sees the page ask for 50 ms.
  EXPECT_EQ(clarvel.at("timers").at(0).at("interval"), 100);

  const json tamsel2 = LayoutOf("tamsel2");
  EXPECT_TRUE(Control(tamsel2, "Label2").at("centred").get<bool>());
  EXPECT_EQ(Control(tamsel2, "Label2").at("background"), "#ffff00");
  EXPECT_EQ(Control(tamsel2, "OutRate").at("columns"), 2);
}

// The page places the frame and the pictures as the layout says, and computes nothing.
TEST(PageLayout, GivesTheFrameAndThePictureSize) {
  const json clarvel = LayoutOf("clarvel");
  EXPECT_EQ(clarvel.at("frameBorder"), 4);
  EXPECT_EQ(clarvel.at("titleBarHeight"), 23);
  // The border counts on both sides, hence twice. Together with the title bar below these are the
  // 8 and 31 that the PageLayout cases take off the outer sizes.
  EXPECT_EQ(clarvel.at("outerWidth").get<int>() - clarvel.at("clientWidth").get<int>(), 2 * 4);
  EXPECT_EQ(clarvel.at("outerHeight").get<int>() - clarvel.at("clientHeight").get<int>(),
            23 + 2 * 4);
  EXPECT_EQ(clarvel.at("pictureSize"), 18);
}

// A radio group and the boxes its items must get. The places are relative to the group, not to the
// window, and stand in item order.
struct ItemPlacesCase {
  const char* program;
  const char* group;
  std::vector<std::vector<int>> places;  // left, top, width, height of each item
};

class PageRadioItems : public ::testing::TestWithParam<ItemPlacesCase> {};

// Below a caption of the font's 13 px and 2, 8 px in, the rest of the 120 x 50 box shared
// by the rows and columns, each item 2 px narrower than its column: by hand, a column of two
// is 110 x 16 each ((50 - 15 - 2) / 2), of three 110 x 11, two columns 54 wide.
TEST_P(PageRadioItems, StandWhereTheCoreSharesTheGroupOut) {
  const json layout = LayoutOf(GetParam().program);
  const json& group = Control(layout, GetParam().group);
  std::vector<std::vector<int>> places;
  for (const json& place : group.at("itemPlaces")) {
    places.push_back({place.at("left").get<int>(), place.at("top").get<int>(),
                      place.at("width").get<int>(), place.at("height").get<int>()});
  }
  // Compares the whole list, so a wrong number of items fails as well as a wrong place.
  EXPECT_EQ(places, GetParam().places);
}

// Discrimination has two columns and one row: (120 - 8) / 2 = 56 per column, less 2 gives 54 wide,
// the second starts at 8 + 56 = 64, and the height is 50 - 15 - 2 = 33. OutRate has two rows of 33
// / 2 = 16, rounded down, and its items fill the first column before the second.
INSTANTIATE_TEST_SUITE_P(
    Groups, PageRadioItems,
    ::testing::Values(
        ItemPlacesCase{"clarvel", "OrgForm", {{8, 15, 110, 16}, {8, 31, 110, 16}}},
        ItemPlacesCase{"clarvel", "Discrimination", {{8, 15, 54, 33}, {64, 15, 54, 33}}},
        ItemPlacesCase{
            "tamsel2", "DistPop", {{8, 15, 110, 11}, {8, 26, 110, 11}, {8, 37, 110, 11}}},
        ItemPlacesCase{"tamsel1",
                       "OutRate",
                       {{8, 15, 54, 16}, {8, 31, 54, 16}, {64, 15, 54, 16}, {64, 31, 54, 16}}}),
    [](const auto& info) {
      return std::string(info.param.program) + "_" + std::string(info.param.group);
    });

// The wake-ups the browser was asked for, in order; a cancelled one is marked.
class RecordedWakeUps final : public WakeUps {
 public:
  // Nothing is scheduled: a test plays the browser and calls wokenUp itself. Delivering a tick
  // does not clear the mark; only a cancel does, so a loop on due runs until the program switches
  // its timer off.
  void wakeAfter(double milliseconds) override {
    asked.push_back(milliseconds);
    due = true;
  }
  // The cancelled request stays in the asked list, which therefore shows each wait requested,
  // whether or not it came to an end.
  void cancelWakeUp() override { due = false; }

  std::vector<double> asked;
  bool due = false;
};

TEST(PageTiming, CountsEachPauseStepAtTheNativeStepTime) {
  EXPECT_DOUBLE_EQ(PauseMilliseconds({}), 0.0);
  // The figures fit the product of the three counts at 0.4 ns a step: 50 x 1000 x 5000 is 250
  // million steps, or 100 ms. Twice as many steps give 200 ms, whether written as 100 x 1000 x
  // 5000 or as 50,000 x 1 x 10,000.
  EXPECT_DOUBLE_EQ(PauseMilliseconds({50, 1000, 5000}), 100.0) << "Clarvel's pause at 50";
  EXPECT_DOUBLE_EQ(PauseMilliseconds({100, 1000, 5000}), 200.0) << "Clarvel's pause at 0";
  EXPECT_DOUBLE_EQ(PauseMilliseconds({50'000, 1, 10'000}), 200.0) << "Tamsel1's pause";
}

TEST(PageTimer, AddsThePausesMadeSinceTheLastTickToTheNextInterval) {
  RecordedWakeUps wakeUps;
  DeferredPause pause;
  // The timer and whoever pauses share this one DeferredPause: wait() adds to it and returns at
  // once, and the timer takes the sum into the next wake-up it asks for.
  PageTimer timer({"Timer1", 50, false}, wakeUps, pause);
  EXPECT_TRUE(wakeUps.asked.empty()) << "laid out switched off";
  timer.setEnabled(true);
  pause.wait({50, 1000, 5000});
  EXPECT_TRUE(timer.wokenUp());
  // This pause of 20 ms is made just before the timer goes off. It is not lost with the cancelled
  // wake-up but kept for the next request.
  pause.wait({10, 1000, 5000});
  timer.setEnabled(false);
  EXPECT_FALSE(wakeUps.due);
  EXPECT_FALSE(timer.wokenUp()) << "a wake-up that comes after the timer went off is no tick";
  timer.setEnabled(true);
  // First the bare 50, then 50 + 100 after the tick, then 50 + 20 when the timer is switched on
  // again. The middle value shows that a pause is used up once, as the 100 does not return in the
  // third.
  EXPECT_EQ(wakeUps.asked, (std::vector<double>{50.0, 150.0, 70.0}));
}

// A scroll bar position and the whole wait it must lead to, in milliseconds, interval included.
struct SpeedCase {
  int position;
  double nextTickAfter;
};

class ClarvelPageSpeed : public ::testing::TestWithParam<SpeedCase> {};

// The speed pause lengthens the wait for the next tick; the page never blocks.
TEST_P(ClarvelPageSpeed, WaitsTheIntervalAndTheSpeedPauseBeforeTheNextPeriod) {
  FakeWindow window(ProgramLayout("clarvel"));
  RecordedWakeUps wakeUps;
  const auto page = Make("clarvel", window, wakeUps, 11);
  page->formCreate();
  EXPECT_FALSE(wakeUps.due) << "the window switches its timer off when it is made";
  window.slide("ScrollBar1", GetParam().position);
  // False tells the page that it has no job to advance in slices; the work comes with the wake-ups
  // instead.
  EXPECT_FALSE(page->click("BitBtn1")) << "Clarvel's job runs on its timer";
  ASSERT_TRUE(wakeUps.due);
  // No period has run yet, so no speed pause has been made and the first wait is the bare
  // interval.
  EXPECT_EQ(wakeUps.asked.back(), 50.0);
  page->wokenUp();
  EXPECT_EQ(window.text("Edit1"), "1");
  ASSERT_TRUE(wakeUps.due);
  EXPECT_DOUBLE_EQ(wakeUps.asked.back(), GetParam().nextTickAfter);
}

// The pause shrinks as the bar goes up, by 2 ms for each position: at 100 nothing is added to the
// 50 ms, at 50 it is 100 more, and at 0 it is 200 more.
INSTANTIATE_TEST_SUITE_P(Positions, ClarvelPageSpeed,
                         ::testing::Values(SpeedCase{100, 50.0}, SpeedCase{50, 150.0},
                                           SpeedCase{0, 250.0}));

TEST(ClarvelPage, StopsBetweenPeriodsAndEndsWithNoTickDue) {
  FakeWindow window(ProgramLayout("clarvel"));
  RecordedWakeUps wakeUps;
  const auto page = Make("clarvel", window, wakeUps, 11);
  page->formCreate();
  page->click("BitBtn1");
  page->wokenUp();
  page->click("StopButton");
  EXPECT_FALSE(wakeUps.due);
  // Plays a wake-up that was already on its way when Stop was pressed. The timer is off, so it
  // must not run a period.
  page->wokenUp();
  EXPECT_EQ(window.text("Edit1"), "1") << "no period after Stop";
  EXPECT_EQ(window.text("Edit3"), "stop");
  page->click("GoButton");
  int ticks = 0;
  // The limit turns a program that goes on asking for wake-ups into a failed check below instead
  // of a test that hangs.
  while (wakeUps.due && ticks < 10'000) {
    page->wokenUp();
    ++ticks;
  }
  EXPECT_FALSE(wakeUps.due);
  EXPECT_EQ(window.text("Edit3"), "completed");
  // One start line although the run was stopped and resumed: GoButton goes on with the same job
  // and does not begin another.
  EXPECT_EQ(window.lines, (std::vector<std::string>{"Start of Job", "Normal End of Job"}));
  // Each tick runs one period; the one added is the period that ran before Stop, which the loop
  // did not count.
  EXPECT_EQ(window.text("Edit1"), std::to_string(ticks + 1));
}

TEST(Tamsel1Page, PausesAfterEveryPeriodThenEnds) {
  FakeWindow window(ProgramLayout("tamsel1"));
  RecordedWakeUps wakeUps;
  const auto page = Make("tamsel1", window, wakeUps, 5);
  page->formCreate();
  ASSERT_TRUE(page->click("BitBtn1"));
  for (int period = 1; period <= 5; ++period) {
    // The slice allows 100 steps but comes back after one period, because a pause has to be handed
    // to the page before the next period may run.
    const JobSlice slice = page->advanceJob(100);
    EXPECT_FALSE(slice.ended);
    EXPECT_DOUBLE_EQ(slice.pauseMilliseconds, 200.0);
    EXPECT_EQ(window.text("Edit1"), std::to_string(period));
    EXPECT_TRUE(window.lines.empty());
  }
  // The end takes a sixth slice: the fifth period still returns with its pause, and the closing
  // line is written after that wait.
  EXPECT_TRUE(page->advanceJob(100).ended);
  EXPECT_EQ(window.lines, (std::vector<std::string>{"Normal End of Job"}));
  // The number of calls the window has seen so far; a slice without a job must add none, not even
  // one that rewrites the same text.
  const std::size_t calls = window.log.size();
  EXPECT_TRUE(page->advanceJob(100).ended) << "no job: the slice is not taken";
  EXPECT_EQ(window.log.size(), calls);
  // A sliced job hands its pauses back in the JobSlice, so it asks for no wake-ups, unlike
  // Clarvel's timer.
  EXPECT_TRUE(wakeUps.asked.empty());
}

TEST(Tamsel2Page, RunsTheJobInSlicesWithoutPauses) {
  FakeWindow window(ProgramLayout("tamsel2"));
  RecordedWakeUps wakeUps;
  const auto page = Make("tamsel2", window, wakeUps, 5);
  page->formCreate();
  window.select("OutRate", 3);
  ASSERT_TRUE(page->click("BitBtn1"));
  int slices = 0;
  // Starts from a slice that has not ended so that the loop is entered. 1000 runs of 5 periods are
  // 5000 steps, which at 100 a slice is exactly 50, and the job reports its end within the
  // fiftieth, with no extra slice as in Tamsel1.
  for (JobSlice slice{false, false, 0.0}; !slice.ended; ++slices) {
    slice = page->advanceJob(100);
    EXPECT_EQ(slice.pauseMilliseconds, 0.0);
    // An assertion and not an expectation, so that a job that fails to end stops the test here
    // instead of looping on.
    ASSERT_LE(slices, 50) << "1000 runs of 5 periods in slices of 100";
  }
  EXPECT_EQ(slices, 50);
  EXPECT_EQ(window.text("Edit2"), "1000");
  EXPECT_EQ(window.text("Edit1"), "5");
  EXPECT_EQ(window.lines, (std::vector<std::string>{"Normal End of Job"}));
  EXPECT_FALSE(page->click("StopButton")) << "no such button in Tamsel2";
}

// Where the focus is when Enter comes, and what must follow. An empty focused name stands for no
// focus at all.
struct EnterCase {
  const char* name;
  const char* program;
  const char* focused;
  bool pressedAButton;
  bool beganJob;
  bool closed;
};

class PageEnter : public ::testing::TestWithParam<EnterCase> {};

// Enter presses the focused button, or else End, the default button, which closes the
// window; in the log it is no button's key, and the page keeps it as a new line.
TEST_P(PageEnter, PressesTheButtonTheFocusGivesIt) {
  const EnterCase& c = GetParam();
  FakeWindow window(ProgramLayout(c.program));
  RecordedWakeUps wakeUps;
  const auto page = Make(c.program, window, wakeUps, 3);
  page->formCreate();
  const EnterPressed pressed = page->enter(c.focused);
  EXPECT_EQ(pressed.pressedAButton, c.pressedAButton);
  EXPECT_EQ(pressed.beganJob, c.beganJob);
  // The fake counts the calls to close, so this also catches a window closed twice by one key.
  EXPECT_EQ(window.closed, c.closed ? 1 : 0);
}

// Clarvel's start button counts as pressed without beginning a job, since its run lives on the
// timer; the page must not start slicing on that answer. Tamsel1's same button does begin one.
INSTANTIATE_TEST_SUITE_P(
    Focus, PageEnter,
    ::testing::Values(EnterCase{"OnARadioGroupEnds", "tamsel2", "DistPop", true, false, true},
                      EnterCase{"OnACounterEnds", "clarvel", "Edit2", true, false, true},
                      EnterCase{"WithoutFocusEnds", "tamsel1", "", true, false, true},
                      EnterCase{"OnStartBeginsTheJob", "tamsel1", "BitBtn1", true, true, false},
                      EnterCase{"OnClarvelsStartRunsItsTimer", "clarvel", "BitBtn1", true, false,
                                false},
                      EnterCase{"InTheLogIsANewLine", "tamsel2", "Memo1", false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PageEnter, WhileEndIsDisabledClosesNothing) {
  FakeWindow window(ProgramLayout("clarvel"));
  RecordedWakeUps wakeUps;
  const auto page = Make("clarvel", window, wakeUps, 3);
  page->formCreate();
  page->click("BitBtn1");
  // The key still counts as a button's although the disabled button does nothing, so the page does
  // not treat it as text.
  EXPECT_TRUE(page->enter("Edit1").pressedAButton);
  EXPECT_EQ(window.closed, 0);
  EXPECT_EQ(window.text("Edit3"), "simulating");
}

TEST(PagePrograms, KnowTheThreeProgramsByNameAndNoOther) {
  std::vector<std::string> names;
  for (const PageProgramInfo& program : PagePrograms()) {
    names.emplace_back(program.name);
    // Compares addresses: a lookup must return the registry's own entry, not an equal copy.
    EXPECT_EQ(PageProgramByName(program.name), &program);
    EXPECT_EQ(program.layout().program, program.name);
    FakeWindow window(program.layout());
    RecordedWakeUps wakeUps;
    const auto page = program.make(window, wakeUps, nullptr, 1);
    ASSERT_NE(page, nullptr);
    // The page refers to the registered layout itself, so the window built from one and the
    // program working on the other cannot drift apart.
    EXPECT_EQ(&page->layout(), &program.layout()) << program.name;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"clarvel", "tamsel2", "tamsel1"}));
  EXPECT_EQ(PageProgramByName("clarvel2"), nullptr);
  EXPECT_EQ(PageProgramByName(""), nullptr);
  // Names match exactly, capitals included, and the empty name is no program.
  EXPECT_EQ(PageProgramByName("Clarvel"), nullptr);
  EXPECT_EQ(UnknownProgramRefusal(), "program: clarvel, tamsel2 or tamsel1");
}

// The inputs as text and the outcome. In these cases a program comes with an empty refusal, and a
// refusal comes without a program.
struct OpenCase {
  const char* name;
  const char* program;
  const char* seed;
  bool opened;
  const char* refusal;
};

class PageOpen : public ::testing::TestWithParam<OpenCase> {};

// A page's program is made from its name and seed as the page gives them; a bad seed is
// refused in the words the tools use for it, before the name is looked at.
TEST_P(PageOpen, MakesTheProgramOrRefusesWithOneLine) {
  const OpenCase& c = GetParam();
  // One layout serves for all cases because those that succeed are tamsel1; the others are refused
  // and yield no program.
  FakeWindow window(ProgramLayout("tamsel1"));
  RecordedWakeUps wakeUps;
  const OpenedPageProgram opened = OpenPageProgram(c.program, c.seed, window, wakeUps, nullptr);
  EXPECT_EQ(opened.program != nullptr, c.opened);
  EXPECT_EQ(opened.refusal, c.refusal);
}

// The largest seed is 2^64 - 1, the top of the 64-bit unsigned range, and one more is refused, not
// wrapped round to 0. An empty text means no seed was given, and a sign is refused even though 5
// itself would be in range.
INSTANTIATE_TEST_SUITE_P(
    Inputs, PageOpen,
    ::testing::Values(
        OpenCase{"WithoutASeed", "tamsel1", "", true, ""},
        OpenCase{"WithTheLargestSeed", "tamsel1", "18446744073709551615", true, ""},
        OpenCase{"ASeedTooLarge", "tamsel1", "18446744073709551616", false,
                 "seed: '18446744073709551616' is not allowed; allowed: a whole number from 0 to "
                 "18446744073709551615"},
        OpenCase{"ASeedWithASign", "clarvel", "+5", false,
                 "seed: '+5' is not allowed; allowed: a whole number from 0 to "
                 "18446744073709551615"},
        OpenCase{"AnUnknownProgram", "tamsel3", "5", false, "program: clarvel, tamsel2 or tamsel1"},
        OpenCase{"ABadSeedBeforeAnUnknownProgram", "tamsel3", "x", false,
                 "seed: 'x' is not allowed; allowed: a whole number from 0 to "
                 "18446744073709551615"}),
    [](const auto& info) { return std::string(info.param.name); });

// The keys and values of an address and what reading them must yield: the items to select, the
// pace in milliseconds if one was named, and a line for each refused value.
struct AddressCase {
  const char* name;
  const char* program;
  std::map<std::string, std::string> given;
  std::vector<std::pair<std::string, int>> items;  // radio group, item
  std::optional<int> pace;
  std::vector<std::string> refusals;
};

class PageAddressReading : public ::testing::TestWithParam<AddressCase> {};

// The address names the window's settings as the model's table does; each value the window
// has no item for is refused with the setting's own line, and the others still taken.
TEST_P(PageAddressReading, SelectsTheItemsItNamesAndRefusesTheRest) {
  const AddressCase& c = GetParam();
  const PageAddress read =
      ReadPageAddress(ProgramLayout(c.program), [&c](std::string_view key) -> std::optional<std::string> {
        const auto found = c.given.find(std::string(key));
        // An absent key gives no value at all, which is different from a key given with an empty
        // text.
        if (found == c.given.end()) return std::nullopt;
        return found->second;
      });
  std::vector<std::pair<std::string, int>> items;
  for (const ChosenItem& item : read.items)
    items.emplace_back(std::string(item.radioGroup), item.item);
  // The order is checked too, and it is the settings' order, not the address's: the map hands out
  // bias before shape, yet OrgForm comes before Discrimination.
  EXPECT_EQ(items, c.items);
  EXPECT_EQ(read.pace, c.pace);
  EXPECT_EQ(read.refusals, c.refusals);
}

// Values match the setting's names to the letter: ' 5%' with its blank and 'Bell' with its capital
// are refused. In the last case 3 and 7s are refused while pyramid is still taken as item 0. The
// seed key in the second case is passed over without a refusal.
INSTANTIATE_TEST_SUITE_P(
    Addresses, PageAddressReading,
    ::testing::Values(
        AddressCase{"Nothing", "clarvel", {}, {}, std::nullopt, {}},
        AddressCase{"RectangleAtOnePercent",
                    "clarvel",
                    {{"shape", "rectangle"}, {"bias", "1%"}, {"seed", "7"}},
                    {{"OrgForm", 1}, {"Discrimination", 0}},
                    std::nullopt,
                    {}},
        AddressCase{"SkewAtFortyPercentPaced",
                    "tamsel2",
                    {{"dist", "skew"}, {"rate", "40%"}, {"pace", "3s"}},
                    {{"OutRate", 3}, {"DistPop", 1}},
                    3000,
                    {}},
        AddressCase{"TheWindowsCaptionIsNoName", "tamsel1", {{"rate", " 5%"}, {"dist", "Bell"}}, {},
                    std::nullopt,
                    {"rate: ' 5%' is not allowed; allowed: 5%, 10%, 20% or 40%",
                     "dist: 'Bell' is not allowed; allowed: bell, skew or bimodal"}},
        AddressCase{"ANumberTheToolsTakeButNoItem",
                    "clarvel",
                    {{"bias", "3"}, {"shape", "pyramid"}, {"pace", "7s"}},
                    {{"OrgForm", 0}},
                    std::nullopt,
                    {"bias: '3' is not allowed; allowed: 1% or 5%",
                     "pace: '7s' is not allowed; allowed: own, 0.5s, 1s, 2s, 3s, 5s"}}),
    [](const auto& info) { return std::string(info.param.name); });

// What the page writes its address from: the settings in the schema's order, the seed's key,
// the paces and the program's lesson actions.
TEST(PageAddressJson, NamesTheSettingsPacesAndActions) {
  const json clarvel = json::parse(PageAddressJson(ProgramLayout("clarvel"),
                                                   PageProgramByName("clarvel")->lesson)
                                       .dump());
  // A name's place in the list is its item number, so rectangle at place 1 selects item 1 of
  // OrgForm.
  EXPECT_EQ(clarvel.at("settings"),
            json::parse(R"([{"radioGroup":"OrgForm","field":"shape","names":["pyramid","rectangle"]},
                            {"radioGroup":"Discrimination","field":"bias","names":["1%","5%"]}])"));
  EXPECT_EQ(clarvel.at("seed"), "seed");
  EXPECT_EQ(clarvel.at("pace").at("standard"), "own");
  // Place 4 counts from own at 0, then 0.5s, 1s, 2s and 3s, hence 3000.
  EXPECT_EQ(clarvel.at("pace").at("paces").at(4).at("milliseconds"), 3000);
  EXPECT_EQ(clarvel.at("lesson").at("actions").size(), 4u);
  EXPECT_EQ(clarvel.at("lesson").at("paceUnit"), "period");
  const json tamsel2 = json::parse(PageAddressJson(ProgramLayout("tamsel2"),
                                                   PageProgramByName("tamsel2")->lesson)
                                       .dump());
  EXPECT_EQ(tamsel2.at("settings").at(0).at("names"), json::parse(R"(["5%","10%","20%","40%"])"));
  EXPECT_EQ(tamsel2.at("lesson").at("paceUnit"), "run");
}

// Tamsel1 on a page: a Step runs one period and holds the job, which then takes no slice; a
// Continue goes on at the pace picked, each period followed by the pace's wait.
TEST(Tamsel1Page, StepsHoldsAndGoesOnAtThePacePicked) {
  FakeWindow window(ProgramLayout("tamsel1"));
  RecordedWakeUps wakeUps;
  const auto page = Make("tamsel1", window, wakeUps, 5);
  page->formCreate();
  const LessonActions& lesson = PageProgramByName("tamsel1")->lesson;
  // Finds an action's place by its event so that the test does not depend on their order. An event
  // the lesson lacks gives the list's size, one past the last action.
  const auto index = [&lesson](WindowEvent event) {
    for (std::size_t i = 0; i < lesson.actions.size(); ++i) {
      if (lesson.actions[i].event == event) return i;
    }
    return lesson.actions.size();
  };
  EXPECT_EQ(page->lessonActionsTaken(), (std::vector<bool>{true, true, false, false}));
  // A Step with no job running begins one, and the true answer tells the page to advance it, as a
  // click on the start button does.
  ASSERT_TRUE(page->lessonAction(index(StepPressed())));
  JobSlice slice = page->advanceJob(100);
  EXPECT_TRUE(slice.held);
  EXPECT_EQ(window.text("Edit1"), "1");
  slice = page->advanceJob(100);
  EXPECT_TRUE(slice.held) << "a held job takes no slice";
  EXPECT_EQ(window.text("Edit1"), "1");
  EXPECT_EQ(page->lessonActionsTaken(), (std::vector<bool>{false, true, false, true}));
  // The pace is remembered although the job stays held: false means there is nothing to advance
  // now, and the 3000 shows up after Continue.
  EXPECT_FALSE(page->pacePicked(3000)) << "still held";
  ASSERT_TRUE(page->lessonAction(index(ContinuePressed())));
  slice = page->advanceJob(100);
  EXPECT_FALSE(slice.held);
  EXPECT_DOUBLE_EQ(slice.pauseMilliseconds, 3000.0);
  EXPECT_EQ(window.text("Edit1"), "2");
  // False again, as a job being held needs no advancing. The slice taken next must leave the
  // period count at 2.
  ASSERT_FALSE(page->lessonAction(index(HoldPressed())));
  EXPECT_TRUE(page->advanceJob(100).held);
  EXPECT_EQ(window.text("Edit1"), "2");
  page->lessonAction(index(ContinuePressed()));
  for (int period = 3; period <= 5; ++period)
    EXPECT_DOUBLE_EQ(page->advanceJob(100).pauseMilliseconds, 3000.0);
  EXPECT_TRUE(page->advanceJob(100).ended);
  EXPECT_EQ(window.lines, (std::vector<std::string>{"Normal End of Job"}));
}

// Tamsel2 at a teaching pace: one run a slice, each followed by the pace's wait, the averages
// over the runs ended so far in the presenter's figures.
TEST(Tamsel2Page, AtATeachingPaceRunsARunASliceAndAveragesTheRunsSoFar) {
  FakeWindow window(ProgramLayout("tamsel2"));
  RecordedWakeUps wakeUps;
  const auto page = Make("tamsel2", window, wakeUps, 5);
  page->formCreate();
  // Picked before the start, so it already holds for the first run.
  page->pacePicked(1000);
  ASSERT_TRUE(page->click("BitBtn1"));
  for (int run = 1; run <= 3; ++run) {
    // At this pace a slice ends with the run, after 5 periods, although it allows 100 steps;
    // without a pace the same slice would cover 20 runs.
    const JobSlice slice = page->advanceJob(100);
    EXPECT_DOUBLE_EQ(slice.pauseMilliseconds, 1000.0);
    EXPECT_EQ(window.text("Edit2"), std::to_string(run));
    EXPECT_EQ(window.text("Edit1"), "5");
  }
  const std::vector<PresenterFigure> figures = page->presenterFigures();
  ASSERT_EQ(figures.size(), 5u);
  EXPECT_EQ(figures[2].note, "mean of 3 runs");
  // Two groups with two series each. The runs in hand come first, at 0 and 1, drawn faint behind
  // the averages at 2 and 3.
  ASSERT_EQ(figures[2].series.size(), 4u) << "the run in hand and the averages, each group";
  EXPECT_TRUE(figures[2].series[0].faint);
  EXPECT_FALSE(figures[2].series[2].faint);
}

struct PercentCase {
  const char* name;
  std::vector<double> shares;
  std::vector<int> percents;
};

class WholePercentsOf : public ::testing::TestWithParam<PercentCase> {};

// Shares of a whole add up to 100 as whole percentages, the points left over going to the
// largest remainders; anything else is rounded share by share.
TEST_P(WholePercentsOf, AddUpToAHundred) {
  const PercentCase& c = GetParam();
  EXPECT_EQ(WholePercents(c.shares), c.percents);
}

// Thirds round down to 33 each, leaving one point, which on equal remainders goes to the first.
// Seven categories give 6 x 12 + 25 = 97, so the first three get one more each. All zeros do not
// make a whole, and 1.2 with -0.2 is no set of shares although it sums to 1, so both are rounded
// one by one.
INSTANTIATE_TEST_SUITE_P(
    Shares, WholePercentsOf,
    ::testing::Values(PercentCase{"Thirds", {1.0 / 3, 1.0 / 3, 1.0 / 3}, {34, 33, 33}},
                      PercentCase{"SevenCategories",
                                  {0.125, 0.125, 0.125, 0.125, 0.125, 0.125, 0.25},
                                  {13, 13, 13, 12, 12, 12, 25}},
                      PercentCase{"AlreadyWhole", {0.05, 0.1, 0.2, 0.3, 0.2, 0.1, 0.05},
                                  {5, 10, 20, 30, 20, 10, 5}},
                      PercentCase{"TwoHalves", {0.505, 0.495}, {51, 49}},
                      PercentCase{"NothingRecalled", {0, 0, 0}, {0, 0, 0}},
                      PercentCase{"OutsideAWhole", {1.2, -0.2}, {120, -20}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ct::web
