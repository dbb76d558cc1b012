// What the site's build writes from the page port's rows (web/modules/page_port.h): the
// module's side, C++ for emscripten in which each call goes to the page's script
// (Module.page) through EM_JS, defining the page window and the page's text calls; and the
// page's type, the TypeScript interface PagePort that the page's scripts are checked
// against. Texts travel as a pointer and a length, since a string_view has no terminating NUL.
#pragma once

#include <span>
#include <string>

#include "web/modules/page_call.h"

namespace ct::web {

std::string PagePortGlue(std::span<const PageCall> calls);
std::string PagePortTypes(std::span<const PageCall> calls);

}  // namespace ct::web
