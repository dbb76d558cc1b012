// tamsel-cli: whole Tamsel2 jobs from the command line, on the window's model and job loop.
#include "cli/common/tool.h"
#include "cli/tamsel/tamsel_tool.h"

int main(int argc, char** argv) {
  return ct::cli::ToolMain<ct::cli::tamsel::TamselTool>(argc, argv);
}
