// A progress bar on standard error while the jobs of a batch run, drawn only when standard
// error is a terminal, so that logs and pipes get nothing but the results.
#pragma once

#include <string>

namespace ct::cli {

class ProgressBar {
 public:
  ProgressBar(std::string what, int total);

  // True when standard error is a terminal; otherwise the tools pass no bar at all.
  static bool Wanted();

  int Shown() const { return shown_; }
  void Show(int done);
  void Finish();  // clears the bar's line

 private:
  std::string what_;
  int total_;
  int shown_ = 0;
};

}  // namespace ct::cli
