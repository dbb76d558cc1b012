// A whole Tamsel2 job in its window, as the Start button runs it: 1000 runs of 5 periods,
// every period drawn into the charts and shown at most once per display frame. Run it on
// the platform in QT_QPA_PLATFORM: "xcb" on a real X display shows the job on screen,
// "offscreen" draws it only into memory; the difference is what showing costs.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "perception/batch/batch_driver.h"
#include "perception/ui/perception_window.h"

namespace {

void BM_Tamsel2WindowJob(benchmark::State& state) {
  ct::perception::BatchDriver job(std::uint64_t{2026});
  ct::perception::TForm1 window(ct::perception::WindowVariant::Tamsel2, job);
  window.show();
  QApplication::processEvents();
  for (auto _ : state) {
    window.RunSimulation();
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
