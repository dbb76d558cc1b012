// A whole Tamsel2 job in its window, as the Start button runs it: 1000 runs of 5 periods,
// every period drawn into the charts and shown at most once per display frame. Run it on
// the platform in QT_QPA_PLATFORM: "xcb" on a real X display shows the job on screen,
// "offscreen" draws it only into memory; the difference is what showing costs.
#include <memory>

#include <benchmark/benchmark.h>

#include <QApplication>

#include "common/ui/window_event.h"
#include "desktop/perception/ui/perception_window.h"
#include "perception/ui/perception_layout.h"
#include "perception/ui/tamsel2_run_control.h"

namespace {

using namespace ct::perception;

void BM_Tamsel2WindowJob(benchmark::State& state) {
  TForm1 window(
      Tamsel2Layout(), [](ct::WindowPort& port, ct::Pause& pause, ct::TextRasterizer* text) {
        return std::make_unique<Tamsel2RunControl>(port, pause, text, std::uint64_t{2026});
      });
  window.show();
  QApplication::processEvents();
  for (auto _ : state) {
    window.runControl().handle(ct::Click("BitBtn1"));
    QApplication::processEvents();
  }
  state.SetLabel(QApplication::platformName().toStdString());
}
BENCHMARK(BM_Tamsel2WindowJob)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->Iterations(1)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
