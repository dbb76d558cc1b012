#include "perception/ui/perception_run_control.h"

#include <cstddef>

#include "common/ui/decimal_text.h"
#include "perception/ui/chart_sizes.h"
#include "perception/ui/perception_layout.h"

namespace ct::perception {

PerceptionRunControl::PerceptionRunControl(const WindowLayout& layout, WindowPort& window,
                                           Pause& pause, TextRasterizer* text,
                                           std::optional<std::uint64_t> seed)
    : window_(window),
      pause_(pause),
      charts_(text),
      seed_(seed),
      hasRunCounter_(layout.find("Edit2") != nullptr) {
  charts_.setWindowSize(layout.outer.width, layout.outer.height);
}

// The charts are drawn once here, when the window is made; the paint boxes keep what was
// drawn last, so a repaint of the window shows the charts as they stand instead of wiping
// a job's result.
void PerceptionRunControl::FormCreate() {
  charts_.GraphPop().setSize(kGraphPopWidth, kGraphPopHeight);
  if (const std::optional<PopulationDistribution> selected = selectedDistribution())
    DrawGraphPop(*selected);
  charts_.GraphPerception().setSize(kGraphPerceptionWidth, kGraphPerceptionHeight);
  ClearGraphPerception();
  charts_.GraphProcess().setSize(kGraphProcessWidth, kGraphProcessHeight);
  ClearGraphProcess();
  window_.repaintNow("GraphPop");
  window_.repaintNow("GraphPerception");
  window_.repaintNow("GraphProcess");
}

void PerceptionRunControl::DistPopClick() {
  if (const std::optional<PopulationDistribution> selected = selectedDistribution())
    DrawGraphPop(*selected);
  window_.repaintNow("GraphPop");
}

void PerceptionRunControl::BitBtn1Click() {
  RunSimulation();
}

void PerceptionRunControl::BitBtn2Click() {
  window_.close();
}

void PerceptionRunControl::RunSimulation() {
  StartJob();
  for (;;) {
    const JobProgress progress = AdvanceJob(kAllPeriods);
    if (!progress.pause.empty()) pause_.wait(progress.pause);
    if (progress.ended) return;
  }
}

// The bars follow the distribution given, the title the one selected in DistPop.
void PerceptionRunControl::DrawGraphPop(PopulationDistribution distribution) {
  charts_.DrawGraphPop(distribution, selectedDistribution());
}

void PerceptionRunControl::ClearGraphPerception() {
  charts_.ClearGraphPerception();
}

void PerceptionRunControl::ClearGraphProcess() {
  charts_.ClearGraphProcess();
}

void PerceptionRunControl::EndOfJob() {
  window_.appendLine("Memo1", "Normal End of Job");
}

void PerceptionRunControl::setWindowSize(int outerWidth, int outerHeight) {
  charts_.setWindowSize(outerWidth, outerHeight);
}

const Canvas* PerceptionRunControl::canvas(std::string_view paintBox) const {
  if (paintBox == "GraphPop") return &charts_.GraphPop();
  if (paintBox == "GraphPerception") return &charts_.GraphPerception();
  if (paintBox == "GraphProcess") return &charts_.GraphProcess();
  return nullptr;
}

PerceptionSettings PerceptionRunControl::settings() const {
  return {kOutRateShares[static_cast<std::size_t>(window_.itemIndex("OutRate"))],
          kDistPopDistributions[static_cast<std::size_t>(window_.itemIndex("DistPop"))]};
}

void PerceptionRunControl::reseed() {
  random_.reseedForJob(seed_);
}

// A counter's new text is set at once; it reaches the screen with the charts.
void PerceptionRunControl::ShowPeriodCounter(std::int32_t periodNo) {
  window_.setText("Edit1", DecimalText(periodNo).view());
}

void PerceptionRunControl::ShowRunCounter(std::int32_t runNo) {
  if (hasRunCounter_) window_.setText("Edit2", DecimalText(runNo).view());
}

// The job handles no window messages, so nothing would reach the screen without these
// explicit repaints.
void PerceptionRunControl::PresentNow() {
  window_.repaintNow("GraphPerception");
  window_.repaintNow("GraphProcess");
  window_.repaintNow("Edit1");
  if (hasRunCounter_) window_.repaintNow("Edit2");
  pacer_.shown();
}

std::optional<PopulationDistribution> PerceptionRunControl::selectedDistribution() const {
  const int item = window_.itemIndex("DistPop");
  if (item < 0 || item >= static_cast<int>(kDistPopDistributions.size())) return std::nullopt;
  return kDistPopDistributions[static_cast<std::size_t>(item)];
}

}  // namespace ct::perception
