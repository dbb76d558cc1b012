/*
 * Drives a run's optional progress bar.
 */
#include "cli/common/job_pool.h"

namespace ct::cli {

void ToolWatch::Begin(const std::vector<double>& taskPeriods, int workers) {
  // The old bar goes first: it was built on the progress that emplace destroys.
  bar_.reset();
  progress_.emplace(taskPeriods, workers);
  if (!label_.empty() && ProgressBar::Wanted()) bar_.emplace(label_, *progress_);
}

void ToolWatch::Poll() {
  if (bar_) bar_->Show();
}

void ToolWatch::End() {
  if (bar_) bar_->Finish();
}

}  // namespace ct::cli
