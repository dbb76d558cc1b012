// Prints what the site's build makes of the page port's rows (web/modules/page_port.h):
// `--glue` the module's side (C++ for emscripten), `--types` the page's type (TypeScript).
#include <cstdio>
#include <string>
#include <string_view>

#include "web/modules/page_port.h"
#include "web/tools/page_port_glue.h"

int main(int argc, char** argv) {
  const std::string_view asked = argc == 2 ? argv[1] : "";
  std::string text;
  if (asked == "--glue") {
    text = ct::web::PagePortGlue(ct::web::kPagePort);
  } else if (asked == "--types") {
    text = ct::web::PagePortTypes(ct::web::kPagePort);
  } else {
    std::fputs("usage: page_port --glue | --types\n", stderr);
    return 2;
  }
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    std::perror("page_port: writing");
    return 1;
  }
  return 0;
}
