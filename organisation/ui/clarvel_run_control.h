// Clarvel's run control: Start, Stop, Go and End, the timer that runs one period per tick,
// the speed pause, the status texts, the log lines, the counters and when the charts are
// drawn and shown. It drives its window through the small interfaces a front end fills
// (window_port.h, busy_pause.h), so it runs the same on every front end and in tests
// without any widget. Names are the window's own (BitBtn1 is Start, BitBtn2 End, Edit1 the
// period, Edit2 the replaced count, Edit3 the status, Memo1 the log).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "common/random_source.h"
#include "common/ui/busy_pause.h"
#include "common/ui/canvas.h"
#include "common/ui/text_rasterizer.h"
#include "common/ui/window_port.h"
#include "organisation/model/organisation.h"
#include "organisation/model/settings.h"
#include "organisation/ui/organisation_charts.h"

namespace ct::organisation {

class ClarvelRunControl {
 public:
  // The programs reseed from the clock at every job; a test, or a page asked for a seed,
  // passes one instead, so that every job draws the same numbers.
  ClarvelRunControl(WindowPort& window, Timer& timer1, Pause& pause, TextRasterizer* text,
                    std::optional<std::uint64_t> seed = std::nullopt);

  // Handlers, named after the control and the event.
  void FormCreate();
  void BitBtn1Click();
  void StopButtonClick();
  void GoButtonClick();
  void BitBtn2Click();
  void timer1timer();
  void OrgFormClick();

  // The job's steps.
  void initialize();
  void SimOnePeriod();
  void SpeedDelay();
  void FinishJob();

  // The window's current outer size; the charts' clearing rectangle reaches to it.
  void setWindowSize(int outerWidth, int outerHeight);
  // Device pixels per box pixel of the screen that shows the window's charts.
  void setScale(int scale) { charts_.setScale(scale); }
  // The picture a paint box shows; null for a name that is not a paint box.
  const Canvas* canvas(std::string_view paintBox) const;
  OrganisationCharts& charts() { return charts_; }
  const Organisation& model() const { return model_; }

  // What the radio groups stand for now.
  Shape selectedShape() const;
  OrganisationSettings settings() const;

 private:
  void showCounter(std::string_view edit, std::int32_t value);
  void setStatus(std::string_view text);

  WindowPort& window_;
  Timer& timer1_;
  Pause& pause_;
  OrganisationCharts charts_;
  Organisation model_;
  RandomSource random_;
  std::optional<std::uint64_t> seed_;
};

}  // namespace ct::organisation
