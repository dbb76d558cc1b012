// Clarvel's run control under long seeded random sequences of everything a user and the
// window can do, handed to it as the front ends do, through its one entry point: Start, Stop,
// Go and End (acting when they are enabled, doing nothing when they are not), timer ticks
// (acting while the timer is on), shape and bias picks, speed changes, repaints and resizes.
// After every step the window must show what the run control's state table says for the
// state the steps so far lead to (timer, buttons, status), the job's counters must have moved
// as its periods did and never back, the log must hold one line per start and per
// completion, and End must close. At the end of each sequence a running job is ticked on
// until it completes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/random_source.h"
#include "common/ui/busy_pause.h"
#include "common/ui/window_event.h"
#include "organisation/model/organisation.h"
#include "organisation/ui/clarvel_layout.h"
#include "organisation/ui/clarvel_run_control.h"
#include "tests/support/block_text_rasterizer.h"
#include "tests/support/fake_window.h"

namespace {

using namespace ct::organisation;
using ct::testing::BlockTextRasterizer;
using ct::testing::FakeTimer;
using ct::testing::FakeWindow;
using ct::testing::RecordingPause;

// What the state table says the window shows, advanced step by step beside the run control.
struct ExpectedWindow {
  bool timer = false;
  bool start = true;
  bool end = true;
  bool go = false;
  std::string status;
  int starts = 0;
  int completions = 0;
  // The job in progress, as the periods the test has seen it run.
  bool jobBegun = false;
  int periods = 0;
  int replaced = 0;
  int hired = 0;
};

class ClarvelRunControlSequence {
 public:
  explicit ClarvelRunControlSequence(std::uint64_t seed) : choices_(seed) { control_.FormCreate(); }

  // One random step: mostly ticks, so that jobs complete as well as stop.
  ::testing::AssertionResult Step() {
    const std::uint32_t roll = choices_.below(100);
    const int kind = roll < 3    ? 0
                     : roll < 8  ? 1
                     : roll < 13 ? 2
                     : roll < 16 ? 3
                     : roll < 19 ? 4
                     : roll < 23 ? 5
                     : roll < 27 ? 6
                     : roll < 29 ? 7
                                 : 8;
    switch (kind) {
      case 0:
        if (!window_.isEnabled("BitBtn1")) {
          control_.handle(ct::Click("BitBtn1"));
          return Check("Start is disabled");
        }
        control_.handle(ct::Click("BitBtn1"));
        Started();
        if (control_.model().Bias !=
            kDiscriminationBiases[static_cast<std::size_t>(window_.itemIndex("Discrimination"))])
          return ::testing::AssertionFailure() << "Start did not read the bias";
        return Check("Start");
      case 1:
        control_.handle(ct::Click("StopButton"));  // always enabled
        expected_.timer = false;
        expected_.start = expected_.end = true;
        expected_.go = expected_.go || control_.model().PeriodNo > 0;
        expected_.status = "stop";
        return Check("Stop");
      case 2:
        if (!window_.isEnabled("GoButton")) {
          control_.handle(ct::Click("GoButton"));
          return Check("Go is disabled");
        }
        control_.handle(ct::Click("GoButton"));
        expected_.timer = true;
        expected_.start = expected_.end = false;
        expected_.status = "simulating";
        return Check("Go");
      case 3: {
        const int item = static_cast<int>(choices_.below(2));
        window_.select("OrgForm", item);
        control_.handle(ct::Click("OrgForm"));
        if (control_.model().LevelSize != LevelSizesOf(kOrgFormShapes[item]))
          return ::testing::AssertionFailure() << "a shape pick does not act at once";
        return Check("shape pick");
      }
      case 4:
        window_.select("Discrimination", static_cast<int>(choices_.below(2)));
        control_.handle(ct::Click("Discrimination"));  // no handler
        return Check("bias pick");
      case 5:
        window_.slide("ScrollBar1", static_cast<int>(choices_.below(101)));
        return Check("speed change");
      case 6:
        return Repaint();
      case 7:
        // End is rare, so that sequences are long; it must close the window at once.
        if (choices_.below(20) != 0) return Check("no End");
        if (!window_.isEnabled("BitBtn2")) {
          control_.handle(ct::Click("BitBtn2"));
          return Check("End is disabled");
        }
        control_.handle(ct::Click("BitBtn2"));
        if (window_.closed != 1) return ::testing::AssertionFailure() << "End did not close";
        closed_ = true;
        return ::testing::AssertionSuccess();
      default:
        return Tick();
    }
  }

  // The timer ticks only while it is on, as a window's timer does.
  ::testing::AssertionResult Tick() {
    if (!timer_.enabled) {
      control_.handle(ct::Tick("Timer1"));  // a tick no timer gives: nothing happens
      return Check("no tick while the timer is off");
    }
    const int speed = window_.position("ScrollBar1");
    pause_.pauses.clear();
    control_.handle(ct::Tick("Timer1"));
    const Organisation& org = control_.model();
    if (!expected_.jobBegun) return ::testing::AssertionFailure() << "a period without a job";
    ++expected_.periods;
    if (org.ReplacedCount < expected_.replaced || org.HireCount < expected_.hired)
      return ::testing::AssertionFailure() << "a counter went back at period " << org.PeriodNo;
    expected_.replaced = org.ReplacedCount;
    expected_.hired = org.HireCount;
    if (org.Finished) {
      expected_.timer = false;
      expected_.start = expected_.end = true;
      expected_.status = "completed";
      ++expected_.completions;
    }
    const ct::PauseSteps pause{100 - speed, 1000, 5000};
    if (speed < 100 ? pause_.pauses != std::vector<ct::PauseSteps>{pause} : !pause_.pauses.empty())
      return ::testing::AssertionFailure() << "the pause does not follow the speed " << speed;
    return Check("tick");
  }

  bool Closed() const { return closed_; }
  int Completions() const { return expected_.completions; }
  int Starts() const { return expected_.starts; }
  bool Running() const { return timer_.enabled; }

 private:
  void Started() {
    expected_.timer = true;
    expected_.start = expected_.end = expected_.go = false;
    expected_.status = "simulating";
    ++expected_.starts;
    expected_.jobBegun = true;
    expected_.periods = expected_.replaced = expected_.hired = 0;
  }

  // A repaint or a resize shows the retained pictures; it changes no state.
  ::testing::AssertionResult Repaint() {
    if (choices_.below(2) == 0)
      control_.setWindowSize(300 + static_cast<int>(choices_.below(700)),
                             200 + static_cast<int>(choices_.below(600)));
    for (const char* box : {"OrgMap", "MFMap", "ScoreMap"}) {
      const ct::Canvas* canvas = control_.canvas(box);
      if (canvas == nullptr || canvas->width() != 250 || canvas->height() != 200)
        return ::testing::AssertionFailure() << box << " has no picture of its box's size";
    }
    return Check("repaint");
  }

  // The invariants of the state table, after every step.
  ::testing::AssertionResult Check(const char* step) {
    std::ostringstream wrong;
    const auto expect = [&](bool same, const char* what) {
      if (!same) wrong << what << "; ";
    };
    expect(timer_.enabled == expected_.timer, "timer");
    expect(window_.isEnabled("BitBtn1") == expected_.start, "Start enabled");
    expect(window_.isEnabled("BitBtn2") == expected_.end, "End enabled");
    expect(window_.isEnabled("GoButton") == expected_.go, "Go enabled");
    expect(window_.isEnabled("StopButton"), "Stop enabled");
    expect(window_.text("Edit3") == expected_.status, "status text");
    expect(!expected_.timer || expected_.jobBegun, "running without a job");
    if (expected_.jobBegun) {
      const Organisation& org = control_.model();
      expect(org.PeriodNo == expected_.periods, "period count");
      if (expected_.periods > 0) {
        expect(window_.text("Edit1") == std::to_string(org.PeriodNo), "Edit1 shows the period");
        expect(window_.text("Edit2") == std::to_string(org.ReplacedCount),
               "Edit2 shows the replaced count");
      }
    }
    expect(Count("Start of Job") == expected_.starts, "one log line per start");
    expect(Count("Normal End of Job") == expected_.completions, "one log line per completion");
    expect(window_.closed == 0, "closed without End");
    if (wrong.str().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "after " << step << ": " << wrong.str();
  }

  int Count(const std::string& line) const {
    return static_cast<int>(std::count(window_.lines.begin(), window_.lines.end(), line));
  }

  ct::RandomSource choices_;
  FakeWindow window_{ClarvelLayout()};
  FakeTimer timer_;
  RecordingPause pause_;
  BlockTextRasterizer text_;
  ClarvelRunControl control_{window_, timer_, pause_, &text_, 20240611};
  ExpectedWindow expected_;
  bool closed_ = false;
};

TEST(ClarvelRunControlSequences, HoldTheStateTableAfterEveryStep) {
  constexpr int kSequences = 20;
  constexpr int kSteps = 3000;
  int ended = 0;
  int steps = 0;
  int starts = 0;
  int completions = 0;
  for (std::uint64_t seed = 1; seed <= kSequences; ++seed) {
    SCOPED_TRACE(::testing::Message() << "sequence " << seed);
    auto sequence = std::make_unique<ClarvelRunControlSequence>(seed);
    for (int step = 0; step < kSteps && !sequence->Closed(); ++step, ++steps)
      ASSERT_TRUE(sequence->Step()) << "step " << step;
    ended += sequence->Closed();
    // A job in progress completes: the first staff is replaced within a few hundred periods.
    for (int tick = 0; tick < 2000 && sequence->Running(); ++tick)
      ASSERT_TRUE(sequence->Tick());
    EXPECT_FALSE(sequence->Running()) << "a job that does not complete";
    starts += sequence->Starts();
    completions += sequence->Completions();
  }
  // The sequences are long and varied enough to reach every state many times.
  EXPECT_GT(ended, 0) << "no sequence reached End";
  EXPECT_GT(steps, kSequences * kSteps / 4);
  EXPECT_GT(starts, 10 * kSequences);
  EXPECT_GT(completions, 2 * kSequences);
  std::printf("%d steps, %d starts, %d completions, %d ended\n", steps, starts, completions, ended);
}

}  // namespace
