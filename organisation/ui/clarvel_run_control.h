// Clarvel's run control: Start, Stop, Go and End, the timer that runs one period per tick,
// the speed pause, the status texts, the log lines, the counters and when the charts are
// drawn and shown. It drives its window through the small interfaces a front end fills
// (window_port.h, busy_pause.h), so it runs the same on every front end and in tests
// without any widget. Names are the window's own (BitBtn1 is Start, BitBtn2 End, Edit1 the
// period, Edit2 the replaced count, Edit3 the status, Memo1 the log).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/random_source.h"
#include "common/ui/busy_pause.h"
#include "common/ui/run_control.h"
#include "common/ui/text_rasterizer.h"
#include "common/ui/window_port.h"
#include "organisation/model/organisation.h"
#include "organisation/model/settings.h"
#include "organisation/ui/organisation_charts.h"

namespace ct::organisation {

// The timer runs one period per tick, this often.
inline constexpr int kPeriodTickMilliseconds = 50;

// The run control's states.
enum class ClarvelState {
  Idle,                  // the window as made: no job yet
  Running,               // a job begun by Start: a period at each tick of the timer
  Resumed,               // a job going on after Stop and Go
  StoppedBeforeAPeriod,  // stopped before the job (or any job) ran a period: nothing to go on
  Stopped,               // stopped between two periods: Go goes on with the job
  Completed,             // every member of the first staff replaced, in a job begun by Start
  CompletedAfterGo,      // the same in a job resumed by Go, which keeps Go enabled
};

// What the window shows in a state: the timer, Start, End and Go enabled, and the status
// text in Edit3. Stop is enabled in every state.
struct ClarvelStateLook {
  ClarvelState state;
  bool timer;
  bool start;
  bool end;
  bool go;
  std::string_view status;
};

// Go is enabled only by Stop after a period of the job and disabled only by the window's
// creation and by Start: once enabled, it stays so until the next Start.
// clang-format off
inline constexpr std::array<ClarvelStateLook, 7> kClarvelStates{{
    // state                             timer  Start  End    Go     status
    {ClarvelState::Idle,                 false, true,  true,  false, ""},
    {ClarvelState::Running,              true,  false, false, false, "simulating"},
    {ClarvelState::Resumed,              true,  false, false, true,  "simulating"},
    {ClarvelState::StoppedBeforeAPeriod, false, true,  true,  false, "stop"},
    {ClarvelState::Stopped,              false, true,  true,  true,  "stop"},
    {ClarvelState::Completed,            false, true,  true,  false, "completed"},
    {ClarvelState::CompletedAfterGo,     false, true,  true,  true,  "completed"},
}};
// clang-format on

constexpr const ClarvelStateLook& LookOf(ClarvelState state) {
  return kClarvelStates[static_cast<std::size_t>(state)];
}

// The events and the states they lead to:
//
//   from                                   event       to
//   Idle, either Stopped, either Completed Start       Running: a new job (initialize)
//   Running, Resumed                       tick        the same, after one period; once the
//                                                      first staff is replaced, Completed
//                                                      from Running, CompletedAfterGo from
//                                                      Resumed
//   any                                    Stop        Stopped once the job has run a period,
//                                                      else StoppedBeforeAPeriod
//   Stopped, Resumed, CompletedAfterGo     Go          Resumed: the same job goes on
//   Idle, either Stopped, either Completed End         the window closed, the program ended
class ClarvelRunControl final : public RunControl {
 public:
  // The programs reseed from the clock at every job; a test, or a page asked for a seed,
  // passes one instead, so that every job draws the same numbers.
  ClarvelRunControl(WindowPort& window, Timer& timer1, Pause& pause, TextRasterizer* text,
                    std::optional<std::uint64_t> seed = std::nullopt);

  ClarvelState state() const { return state_; }

  // Handlers, named after the control and the event (End's is the shared BitBtn2Click).
  void FormCreate() override;
  void BitBtn1Click();
  void StopButtonClick();
  void GoButtonClick();
  void timer1timer();
  void OrgFormClick();

  // The job's steps.
  void initialize();
  void SimOnePeriod();
  void SpeedDelay();
  void FinishJob();

  OrganisationCharts& charts() { return charts_; }
  const Organisation& model() const { return model_; }

  // What the radio groups stand for now.
  Shape selectedShape() const;
  OrganisationSettings settings() const;

 private:
  void dispatch(const WindowEvent& event) override;
  // Takes a click only on a button that the state enables, a tick only while the timer runs.
  bool takes(const WindowEvent& event) const;
  // The one place a state is entered: the timer, End, Start and Go, then the status text.
  void enter(ClarvelState state);
  void showCounter(std::string_view edit, std::int32_t value);

  Timer& timer1_;
  Pause& pause_;
  OrganisationCharts charts_;
  Organisation model_;
  RandomSource random_;
  std::optional<std::uint64_t> seed_;
  ClarvelState state_ = ClarvelState::Idle;
};

}  // namespace ct::organisation
