// The job behind a perception window's Start button: Tamsel2's 1000 runs or Tamsel1's
// single run. The window declares it and each program supplies its own; the job draws
// and counts through the window it is given, and runs to its end inside that call.
#pragma once

namespace ct::perception {

class TForm1;

class PerceptionJob {
 public:
  virtual ~PerceptionJob() = default;

  // The whole job, from reading the settings to the end line in the log.
  virtual void RunSimulation(TForm1& form) = 0;
};

}  // namespace ct::perception
