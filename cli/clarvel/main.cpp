// clarvel-cli: whole Clarvel jobs from the command line, on the window's model code.
#include "cli/clarvel/clarvel_tool.h"
#include "cli/common/tool.h"

int main(int argc, char** argv) {
  return ct::cli::ToolMain<ct::cli::clarvel::ClarvelTool>(argc, argv);
}
