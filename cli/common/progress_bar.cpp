/*
 * Redraws one line of standard error with the share of jobs done, counting every job alike, and
 * wipes it at the end.
 */
#include "cli/common/progress_bar.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

namespace ct::cli {

ProgressBar::ProgressBar(std::string what, int total) : what_(std::move(what)), total_(total) {}

bool ProgressBar::Wanted() {
  return ::isatty(STDERR_FILENO) == 1;
}

void ProgressBar::Show(int done) {
  constexpr int kWidth = 40;
  shown_ = done;
  // Whole-number division rounds down, so 3 of 7 fills 17 cells; an empty batch shows a full bar.
  const int filled = total_ > 0 ? done * kWidth / total_ : kWidth;
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.resize(kWidth, '.');
  std::fprintf(stderr, "\r%s [%s] %d/%d", what_.c_str(), bar.c_str(), done, total_);
  std::fflush(stderr);
}

void ProgressBar::Finish() {
  std::fprintf(stderr, "\r\033[K");
  std::fflush(stderr);
}

}  // namespace ct::cli
