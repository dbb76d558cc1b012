// The program pages' side in C++, natively: the layout a page builds its window from, the
// timer that folds Clarvel's speed pause into the wait for the next tick, and perception
// jobs advanced slice by slice with the pauses they ask for.
#include "web/page_program.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/fake_window.h"
#include "web/json_text.h"
#include "web/layout_json.h"
#include "web/page_timer.h"
#include "web/page_timing.h"

namespace ct::web {
namespace {

using ct::testing::FakeWindow;
using nlohmann::json;

json LayoutOf(const char* program) {
  static std::array<char, 32 * 1024> buffer;
  JsonText text(buffer);
  WriteLayout(*ProgramLayout(program), text);
  EXPECT_TRUE(text.ok());
  return json::parse(text.view());
}

const json& Control(const json& layout, const std::string& name) {
  for (const json& control : layout.at("controls")) {
    if (control.at("name") == name) return control;
  }
  ADD_FAILURE() << "no control " << name;
  static const json none;
  return none;
}

// The controls Tab reaches, in the order the page gives them.
std::vector<std::string> TabSequence(const json& layout) {
  std::vector<std::pair<int, std::string>> stops;
  for (const json& control : layout.at("controls")) {
    if (control.at("tabIndex").get<int>() > 0)
      stops.emplace_back(control.at("tabIndex").get<int>(), control.at("name"));
  }
  std::sort(stops.begin(), stops.end());
  std::vector<std::string> names;
  for (std::size_t i = 0; i < stops.size(); ++i) {
    EXPECT_EQ(stops[i].first, static_cast<int>(i) + 1) << "tab indexes count from 1 without gaps";
    names.push_back(stops[i].second);
  }
  return names;
}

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
  EXPECT_EQ(layout.at("controls").size(), ProgramLayout(c.program)->controls.size());
  EXPECT_EQ(TabSequence(layout), c.tabSequence);
  EXPECT_EQ(layout.at("defaultButton"), "BitBtn2");
  EXPECT_EQ(layout.at("initialFocus"), "BitBtn1");
  EXPECT_EQ(layout.at("pictures").at("checkMark").size(), 2u);
  EXPECT_EQ(layout.at("pictures").at("openDoor").size(), 4u);
}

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
  EXPECT_TRUE(Control(clarvel, "Memo1").at("background").is_null());
  EXPECT_EQ(clarvel.at("font").at("family"), "Liberation Sans");
  EXPECT_EQ(clarvel.at("font").at("pixelHeight"), 11);
  EXPECT_EQ(clarvel.at("colour"), "#f0f0f0");

  const json& orgForm = Control(clarvel, "OrgForm");
  EXPECT_EQ(orgForm.at("parent"), "Panel1");
  EXPECT_EQ(orgForm.at("items"), json({"Pyramid", "Rectangle"}));
  EXPECT_EQ(orgForm.at("selected"), 0);
  const json& bar = Control(clarvel, "ScrollBar1");
  EXPECT_EQ(bar.at("scroll").at("position"), 50);
  EXPECT_EQ(bar.at("scroll").at("largeStep"), 25);
  EXPECT_EQ(Control(clarvel, "Panel1").at("bevel"), "raisedOuterAndInner");
  EXPECT_EQ(Control(clarvel, "BitBtn1").at("picture"), "checkMark");
  EXPECT_EQ(Control(clarvel, "ScoreMap").at("chart"), "scores");
  EXPECT_EQ(clarvel.at("timers").at(0).at("interval"), 100);

  const json tamsel2 = LayoutOf("tamsel2");
  EXPECT_TRUE(Control(tamsel2, "Label2").at("centred").get<bool>());
  EXPECT_EQ(Control(tamsel2, "Label2").at("background"), "#ffff00");
  EXPECT_EQ(Control(tamsel2, "OutRate").at("columns"), 2);
}

// The wake-ups the browser was asked for, in order; a cancelled one is marked.
class RecordedWakeUps final : public WakeUps {
 public:
  void wakeAfter(double milliseconds) override {
    asked.push_back(milliseconds);
    due = true;
  }
  void cancelWakeUp() override { due = false; }

  std::vector<double> asked;
  bool due = false;
};

TEST(PageTiming, CountsEachPauseStepAtTheNativeStepTime) {
  EXPECT_DOUBLE_EQ(PauseMilliseconds({}), 0.0);
  EXPECT_DOUBLE_EQ(PauseMilliseconds({50, 1000, 5000}), 100.0) << "Clarvel's pause at 50";
  EXPECT_DOUBLE_EQ(PauseMilliseconds({100, 1000, 5000}), 200.0) << "Clarvel's pause at 0";
  EXPECT_DOUBLE_EQ(PauseMilliseconds({50'000, 1, 10'000}), 200.0) << "Tamsel1's pause";
}

TEST(PageTimer, AddsThePausesMadeSinceTheLastTickToTheNextInterval) {
  RecordedWakeUps wakeUps;
  DeferredPause pause;
  PageTimer timer({"Timer1", 50, false}, wakeUps, pause);
  EXPECT_TRUE(wakeUps.asked.empty()) << "laid out switched off";
  timer.setEnabled(true);
  pause.wait({50, 1000, 5000});
  EXPECT_TRUE(timer.wokenUp());
  pause.wait({10, 1000, 5000});
  timer.setEnabled(false);
  EXPECT_FALSE(wakeUps.due);
  EXPECT_FALSE(timer.wokenUp()) << "a wake-up that comes after the timer went off is no tick";
  timer.setEnabled(true);
  EXPECT_EQ(wakeUps.asked, (std::vector<double>{50.0, 150.0, 70.0}));
}

struct SpeedCase {
  int position;
  double nextTickAfter;
};

class ClarvelPageSpeed : public ::testing::TestWithParam<SpeedCase> {};

// The speed pause lengthens the wait for the next tick; the page never blocks.
TEST_P(ClarvelPageSpeed, WaitsTheIntervalAndTheSpeedPauseBeforeTheNextPeriod) {
  FakeWindow window(*ProgramLayout("clarvel"));
  RecordedWakeUps wakeUps;
  const auto page = PageProgram::Make("clarvel", window, wakeUps, nullptr, 11);
  page->formCreate();
  EXPECT_FALSE(wakeUps.due) << "the window switches its timer off when it is made";
  window.slide("ScrollBar1", GetParam().position);
  EXPECT_FALSE(page->click("BitBtn1")) << "Clarvel's job runs on its timer";
  ASSERT_TRUE(wakeUps.due);
  EXPECT_EQ(wakeUps.asked.back(), 50.0);
  page->wokenUp();
  EXPECT_EQ(window.text("Edit1"), "1");
  ASSERT_TRUE(wakeUps.due);
  EXPECT_DOUBLE_EQ(wakeUps.asked.back(), GetParam().nextTickAfter);
}

INSTANTIATE_TEST_SUITE_P(Positions, ClarvelPageSpeed,
                         ::testing::Values(SpeedCase{100, 50.0}, SpeedCase{50, 150.0},
                                           SpeedCase{0, 250.0}));

TEST(ClarvelPage, StopsBetweenPeriodsAndEndsWithNoTickDue) {
  FakeWindow window(*ProgramLayout("clarvel"));
  RecordedWakeUps wakeUps;
  const auto page = PageProgram::Make("clarvel", window, wakeUps, nullptr, 11);
  page->formCreate();
  page->click("BitBtn1");
  page->wokenUp();
  page->click("StopButton");
  EXPECT_FALSE(wakeUps.due);
  page->wokenUp();
  EXPECT_EQ(window.text("Edit1"), "1") << "no period after Stop";
  EXPECT_EQ(window.text("Edit3"), "stop");
  page->click("GoButton");
  int ticks = 0;
  while (wakeUps.due && ticks < 10'000) {
    page->wokenUp();
    ++ticks;
  }
  EXPECT_FALSE(wakeUps.due);
  EXPECT_EQ(window.text("Edit3"), "completed");
  EXPECT_EQ(window.lines, (std::vector<std::string>{"Start of Job", "Normal End of Job"}));
  EXPECT_EQ(window.text("Edit1"), std::to_string(ticks + 1));
}

TEST(Tamsel1Page, PausesAfterEveryPeriodThenEnds) {
  FakeWindow window(*ProgramLayout("tamsel1"));
  RecordedWakeUps wakeUps;
  const auto page = PageProgram::Make("tamsel1", window, wakeUps, nullptr, 5);
  page->formCreate();
  ASSERT_TRUE(page->click("BitBtn1"));
  for (int period = 1; period <= 5; ++period) {
    const JobSlice slice = page->advanceJob(100);
    EXPECT_FALSE(slice.ended);
    EXPECT_DOUBLE_EQ(slice.pauseMilliseconds, 200.0);
    EXPECT_EQ(window.text("Edit1"), std::to_string(period));
    EXPECT_TRUE(window.lines.empty());
  }
  EXPECT_TRUE(page->advanceJob(100).ended);
  EXPECT_EQ(window.lines, (std::vector<std::string>{"Normal End of Job"}));
  EXPECT_TRUE(wakeUps.asked.empty());
}

TEST(Tamsel2Page, RunsTheJobInSlicesWithoutPauses) {
  FakeWindow window(*ProgramLayout("tamsel2"));
  RecordedWakeUps wakeUps;
  const auto page = PageProgram::Make("tamsel2", window, wakeUps, nullptr, 5);
  page->formCreate();
  window.select("OutRate", 3);
  ASSERT_TRUE(page->click("BitBtn1"));
  int slices = 0;
  for (JobSlice slice{false, 0.0}; !slice.ended; ++slices) {
    slice = page->advanceJob(100);
    EXPECT_EQ(slice.pauseMilliseconds, 0.0);
    ASSERT_LE(slices, 50) << "1000 runs of 5 periods in slices of 100";
  }
  EXPECT_EQ(slices, 50);
  EXPECT_EQ(window.text("Edit2"), "1000");
  EXPECT_EQ(window.text("Edit1"), "5");
  EXPECT_EQ(window.lines, (std::vector<std::string>{"Normal End of Job"}));
  EXPECT_FALSE(page->click("StopButton")) << "no such button in Tamsel2";
}

TEST(PageProgram, KnowsTheThreeProgramsAndNoOther) {
  FakeWindow window(*ProgramLayout("clarvel"));
  RecordedWakeUps wakeUps;
  EXPECT_EQ(PageProgram::Make("clarvel2", window, wakeUps, nullptr, {}), nullptr);
  EXPECT_EQ(ProgramLayout(""), nullptr);
  for (const char* program : {"clarvel", "tamsel2", "tamsel1"})
    EXPECT_EQ(ProgramLayout(program)->program, program);
}

}  // namespace
}  // namespace ct::web
