// tamsel-cli: whole Tamsel2 jobs from the command line, on the window's model and job loop.
#include "cli/common/tool.h"
#include "cli/tamsel/tamsel_job.h"
#include "cli/tamsel/tamsel_report.h"

namespace {

// tamsel-cli's traits: its job and its report.
struct TamselTool : ct::cli::tamsel::TamselJob, ct::cli::tamsel::TamselReport {};

}  // namespace

int main(int argc, char** argv) {
  return ct::cli::ToolMain<TamselTool>(argc, argv);
}
