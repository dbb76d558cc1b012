// clarvel-cli: whole Clarvel jobs from the command line, on the window's model code.
#include "cli/clarvel/clarvel_job.h"
#include "cli/clarvel/clarvel_report.h"
#include "cli/common/tool.h"

namespace {

// clarvel-cli's traits: its job and its report.
struct ClarvelTool : ct::cli::clarvel::ClarvelJob, ct::cli::clarvel::ClarvelReport {};

}  // namespace

int main(int argc, char** argv) {
  return ct::cli::ToolMain<ClarvelTool>(argc, argv);
}
