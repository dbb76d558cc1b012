// Tamsel2's job behind Start, without any widget: 1000 runs of 5 periods counted in Edit2
// and Edit1, the end line, the charts it leaves (the averages and the last period), what
// reaches the screen while it runs, a second job from zero, and the same job advanced in
// slices ending exactly as the whole one.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/random_source.h"
#include "common/ui/colours.h"
#include "common/ui/window_event.h"
#include "perception/model/tamsel2_job.h"
#include "perception/ui/perception_charts.h"
#include "perception/ui/perception_layout.h"
#include "perception/ui/tamsel2_run_control.h"
#include "tests/support/block_text_rasterizer.h"
#include "tests/support/fake_window.h"

namespace ct::perception {
namespace {

using ct::testing::BlockTextRasterizer;
using ct::testing::FakeWindow;
using ct::testing::RecordingPause;

constexpr std::uint64_t kSeed = 20240611;

class Tamsel2RunControlTest : public ::testing::Test {
 protected:
  explicit Tamsel2RunControlTest(JobPacing pacing = JobPacing::WholeInStart)
      : control(window, pause, &text, kSeed, pacing) {
    control.FormCreate();
  }

  // The next slice of a job the test advances as a page does.
  const JobProgress& Slice(std::int64_t periods) {
    control.handle(Advance(periods));
    return control.jobProgress();
  }

  // The texts an edit field was given, in order.
  std::vector<std::string> TextsOf(const std::string& edit) const {
    std::vector<std::string> texts;
    const std::string prefix = "text " + edit + " ";
    for (const std::string& call : window.log) {
      if (call.rfind(prefix, 0) == 0) texts.push_back(call.substr(prefix.size()));
    }
    return texts;
  }

  // The whole job as the model runs it, for the same settings and seed.
  static std::unique_ptr<batch::BatchJobState> ModelJob(const PerceptionSettings& settings) {
    auto state = std::make_unique<batch::BatchJobState>();
    ct::RandomSource source(kSeed);
    batch::RunBatchJob(*state, settings, batch::kRunsPerJob, source);
    return state;
  }

  // The charts a job with these results leaves: the last period's perceived distributions
  // and the averages.
  PerceptionCharts ChartsLeftBy(const batch::BatchJobState& state) {
    PerceptionCharts expected(&text);
    expected.setWindowSize(733, 658);
    expected.GraphPerception().setPenColor(clNavy);  // as the job's earlier periods left it
    expected.ClearGraphPerception();
    expected.DrawPerceptionBars(state);
    expected.ClearGraphProcess();
    for (std::uint8_t p = 1; p <= 5; ++p) {
      expected.PlotMeasure(kMeasureM, p, state.TotalM, state.Missing);
      expected.PlotMeasure(kMeasurePd, p, state.TotalPd, state.Missing);
      expected.PlotMeasure(kMeasureVar, p, state.TotalVar, state.Missing);
    }
    return expected;
  }

  FakeWindow window{Tamsel2Layout()};
  RecordingPause pause;
  BlockTextRasterizer text;
  Tamsel2RunControl control;
};

// The job advanced by the test a slice at a time, as a page advances it.
class Tamsel2SlicedJobTest : public Tamsel2RunControlTest {
 protected:
  Tamsel2SlicedJobTest() : Tamsel2RunControlTest(JobPacing::SlicedByFrontEnd) {}
};

// The counters are set for what is shown: a run counter that rises from 1 to 1000 and is
// never 0, a period counter from 1 to 5, and the job's end: run 1000, period 5. A slice
// shows its last period at its end; a display frame that falls due inside a slice (on a
// busy machine) may show one more period in between.
TEST_F(Tamsel2SlicedJobTest, CountsAThousandRunsOfFivePeriodsAndWritesTheEndLine) {
  control.handle(Click("BitBtn1"));
  std::vector<std::string> runTexts;
  std::vector<std::string> periodTexts;
  JobProgress progress;
  do {
    progress = Slice(37);
    runTexts.push_back(window.text("Edit2"));
    periodTexts.push_back(window.text("Edit1"));
  } while (!progress.ended);
  EXPECT_EQ(window.text("Edit2"), "1000");
  EXPECT_EQ(window.text("Edit1"), "5");
  EXPECT_EQ(window.lines, (std::vector<std::string>{"Normal End of Job"}));
  ASSERT_EQ(runTexts.size(), 5000u / 37 + 1);
  for (std::size_t i = 0; i < runTexts.size(); ++i) {
    // After slice i, 37 (i + 1) periods have run, or all 5000.
    const std::size_t periods = std::min<std::size_t>(37 * (i + 1), 5000);
    ASSERT_EQ(runTexts[i], std::to_string((periods - 1) / 5 + 1)) << "slice " << i;
    ASSERT_EQ(periodTexts[i], std::to_string((periods - 1) % 5 + 1)) << "slice " << i;
  }
  int lastRun = 0;
  for (const std::string& shown : TextsOf("Edit2")) {
    ASSERT_GE(std::stoi(shown), std::max(lastRun, 1)) << "the run counter went back or showed 0";
    lastRun = std::stoi(shown);
  }
  for (const std::string& shown : TextsOf("Edit1")) {
    ASSERT_GE(std::stoi(shown), 1);
    ASSERT_LE(std::stoi(shown), 5);
  }
  EXPECT_TRUE(pause.pauses.empty()) << "Tamsel2 never pauses";
}

// A job shows a period only when the screen can take a picture, and draws it only then: each
// picture shown is exactly what drawing every period of the job would have left at that
// period, counters included.
TEST_F(Tamsel2SlicedJobTest, EveryPictureShownIsThePeriodAsDrawingEveryPeriodLeavesIt) {
  struct Frame {
    std::string run;
    std::string period;
    Image perception;
    Image process;
  };
  std::vector<Frame> frames;
  window.onRepaint = [&](std::string_view name) {
    if (name == "GraphProcess")
      frames.push_back({window.text("Edit2"), window.text("Edit1"),
                        control.canvas("GraphPerception")->image(),
                        control.canvas("GraphProcess")->image()});
  };
  window.select("OutRate", 0);  // one outgroup member: many missing cells and broken lines
  control.handle(Click("BitBtn1"));
  ct::RandomSource sizes(99);
  while (!Slice(1 + sizes.below(23)).ended) {
  }
  ASSERT_GT(frames.size(), 300u);
  frames.pop_back();  // the end, with the averages

  // Drawing every period, as the job once did.
  PerceptionCharts eager(&text);
  eager.setWindowSize(733, 658);
  eager.GraphPerception().setPenColor(clNavy);
  auto state = std::make_unique<batch::BatchJobState>();
  ct::RandomSource source(kSeed);
  batch::StartBatchJob(*state, {0.05, PopulationDistribution::Bell});
  std::size_t next = 0;
  batch::AdvanceBatchJob(*state, source, batch::kWholeJob, [&](const batch::BatchJobState& now) {
    if (now.PeriodNo == 1) eager.ClearGraphProcess();
    eager.ShowPeriod(now);
    if (next < frames.size() && frames[next].run == std::to_string(now.RunNo) &&
        frames[next].period == std::to_string(now.PeriodNo)) {
      EXPECT_EQ(frames[next].perception, eager.GraphPerception().image()) << "frame " << next;
      EXPECT_EQ(frames[next].process, eager.GraphProcess().image()) << "frame " << next;
      ++next;
    }
  });
  EXPECT_EQ(next, frames.size()) << "every frame shown is a period of the job, in order";
}

// The process chart ends with the averages, the perception chart with period 5 of run
// 1000, exactly as the model computes them for the same settings and seed.
TEST_F(Tamsel2RunControlTest, LeavesTheAveragesAndTheLastPeriodOnTheCharts) {
  window.select("DistPop", 1);  // skew
  window.select("OutRate", 3);  // 40%
  control.handle(Click("BitBtn1"));
  const auto state = ModelJob({0.4, PopulationDistribution::Skew});
  const PerceptionCharts expected = ChartsLeftBy(*state);
  EXPECT_EQ(control.canvas("GraphProcess")->image(), expected.GraphProcess().image());
  EXPECT_EQ(control.canvas("GraphPerception")->image(), expected.GraphPerception().image());
  EXPECT_EQ(control.state().TotalM, state->TotalM);
  EXPECT_EQ(control.state().ValidRuns, state->ValidRuns);
  // Both groups recall someone in most runs: both have averages drawn.
  EXPECT_FALSE(state->Missing[kIngroup][1]);
  EXPECT_FALSE(state->Missing[kOutgroup][5]);
}

TEST_F(Tamsel2RunControlTest, ASecondJobStartsFromZeroAndAddsASecondEndLine) {
  window.select("OutRate", 0);
  control.handle(Click("BitBtn1"));
  window.select("OutRate", 2);  // read again by the second job
  window.log.clear();
  control.handle(Click("BitBtn1"));
  EXPECT_EQ(window.lines, (std::vector<std::string>{"Normal End of Job", "Normal End of Job"}));
  const std::vector<std::string> runTexts = TextsOf("Edit2");
  ASSERT_FALSE(runTexts.empty());
  EXPECT_EQ(std::count(runTexts.begin(), runTexts.end(), "0"), 0);
  EXPECT_EQ(runTexts.back(), "1000");
  const auto state = ModelJob({0.2, PopulationDistribution::Bell});
  EXPECT_EQ(control.canvas("GraphProcess")->image(), ChartsLeftBy(*state).GraphProcess().image());
}

// Every period is drawn, but the screen gets at most one picture per display frame, and
// the last one shows the end of the job, with its counters.
TEST_F(Tamsel2RunControlTest, ShowsProgressAtMostOncePerFrameAndAlwaysTheEnd) {
  int processShown = 0;
  Image lastShown;
  window.onRepaint = [&](std::string_view name) {
    if (name != "GraphProcess") return;
    ++processShown;
    lastShown = control.canvas("GraphProcess")->image();
  };
  const auto begin = std::chrono::steady_clock::now();
  control.handle(Click("BitBtn1"));
  const auto elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - begin)
                             .count();
  EXPECT_GE(processShown, 1);
  EXPECT_LE(processShown, elapsedMs / 16 + 2);
  EXPECT_EQ(lastShown, control.canvas("GraphProcess")->image());
  const std::vector<std::string> tail(window.log.end() - 5, window.log.end());
  EXPECT_EQ(tail,
            (std::vector<std::string>{"repaint GraphPerception", "repaint GraphProcess",
                                      "repaint Edit1", "repaint Edit2", "line Normal End of Job"}));
}

// A front end that must return to its event loop runs the job in slices: the same draws,
// the same counters, the same pictures and the same end, the charts shown after each slice.
TEST_F(Tamsel2SlicedJobTest, AJobInSlicesEndsExactlyAsTheWholeJob) {
  FakeWindow wholeWindow{Tamsel2Layout()};
  Tamsel2RunControl whole{wholeWindow, pause, &text, kSeed};
  whole.FormCreate();
  whole.handle(Click("BitBtn1"));

  control.handle(Click("BitBtn1"));
  int slices = 0;
  JobProgress progress;
  do {
    window.log.clear();
    progress = Slice(7);
    ++slices;
    if (!progress.ended) {
      EXPECT_EQ(window.log.back(), "repaint Edit2") << "slice " << slices << " shown";
    }
    ASSERT_LT(slices, 1000);
  } while (!progress.ended);
  EXPECT_EQ(slices, 5000 / 7 + 1);
  EXPECT_TRUE(progress.pause.empty());
  EXPECT_EQ(window.lines, wholeWindow.lines);
  EXPECT_EQ(window.text("Edit1"), "5");
  EXPECT_EQ(window.text("Edit2"), "1000");
  EXPECT_EQ(control.canvas("GraphProcess")->image(), whole.canvas("GraphProcess")->image());
  EXPECT_EQ(control.canvas("GraphPerception")->image(), whole.canvas("GraphPerception")->image());
  EXPECT_TRUE(Slice(7).ended) << "an ended job stays ended";
  EXPECT_EQ(window.lines.size(), 1u) << "and writes no second end line";
}

}  // namespace
}  // namespace ct::perception
