// Prints, as one JSON object, each program's window layout as its page's module gives it
// (ct_page_layout): {"clarvel": {...}, "tamsel2": {...}, "tamsel1": {...}}. The site's build
// puts each into its program's page, so that the page can build its window while the module is
// still on its way (web/tools/site_page.py).
#include <cstdio>
#include <string>
#include <string_view>

#include "web/modules/page_programs.h"
#include "web/modules/windows_module.h"

int main() {
  std::string json = "{";
  for (const ct::web::PageProgramInfo& info : ct::web::PagePrograms()) {
    const std::string program(info.name);
    const std::string_view layout = ct_page_layout(program.c_str());
    if (layout.starts_with("{\"error\"")) {
      std::fprintf(stderr, "page_layouts: %s: %.*s\n", program.c_str(),
                   static_cast<int>(layout.size()), layout.data());
      return 1;
    }
    json += std::string(json.size() > 1 ? "," : "") + "\n\"" + program + "\": ";
    json += layout;
  }
  json += "\n}\n";
  if (std::fputs(json.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    std::perror("page_layouts: writing the layouts");
    return 1;
  }
  return 0;
}
