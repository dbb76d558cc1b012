// The programs a page shows, in one table, found by the name their pages go by: each
// program's window layout (from the UI core) and how its page program is made. The module's
// entry points, the site's build tools and the tests all find a program here.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/ui/lesson.h"
#include "common/ui/text_rasterizer.h"
#include "common/ui/window_layout.h"
#include "common/ui/window_port.h"
#include "web/modules/page_program.h"
#include "web/modules/page_timer.h"

namespace ct::web {

struct PageProgramInfo {
  std::string_view name;  // as its page is named: "clarvel" for clarvel.html
  const WindowLayout& (*layout)();
  const LessonActions& lesson;  // what the controls beside the window offer
  // The program's window on the page's side of the interfaces. Without a seed every job
  // reseeds from the clock.
  std::unique_ptr<PageProgram> (*make)(WindowPort& window, WakeUps& wakeUps, TextRasterizer* text,
                                       std::optional<std::uint64_t> seed);
};

// Every program, in the order the site lists them.
std::span<const PageProgramInfo> PagePrograms();

// The program of that name; null for any other name.
const PageProgramInfo* PageProgramByName(std::string_view name);

// The one line that refuses a name no program has: "program: clarvel, tamsel2 or tamsel1".
std::string UnknownProgramRefusal();

// A page's program made from what the page gives as text: the program's name and a seed as
// decimal digits (empty: every job reseeds from the clock); or, with no program, the one
// line that refuses them, the seed's first.
struct OpenedPageProgram {
  std::unique_ptr<PageProgram> program;
  std::string refusal;
};
OpenedPageProgram OpenPageProgram(std::string_view name, std::string_view seed, WindowPort& window,
                                  WakeUps& wakeUps, TextRasterizer* text);

}  // namespace ct::web
