/*
 * Keeps one fixed table of programs, from which the list, the lookup by name and the refusal of an
 * unknown name are all drawn. Opening a program reads the seed, finds the row and calls its make
 * function, which builds the page on the caller's window, wake-ups and text rasterizer.
 */
#include "web/modules/page_programs.h"

#include <array>
#include <cstddef>

#include "common/job_set_settings.h"
#include "organisation/ui/clarvel_layout.h"
#include "perception/ui/perception_layout.h"
#include "web/modules/clarvel_page.h"
#include "web/modules/perception_page.h"

namespace ct::web {

namespace {

std::unique_ptr<PageProgram> MakeClarvelPage(WindowPort& window, WakeUps& wakeUps,
                                             TextRasterizer* text,
                                             std::optional<std::uint64_t> seed) {
  return std::make_unique<ClarvelPage>(window, wakeUps, text, seed);
}

// The perception windows have no timer: their pages need no wake-ups.
template <class Page>
std::unique_ptr<PageProgram> MakePerceptionPage(WindowPort& window, WakeUps&, TextRasterizer* text,
                                                std::optional<std::uint64_t> seed) {
  return std::make_unique<Page>(window, text, seed);
}

// The order of the rows is also the order of the names in the refusal. A row holds its lesson by
// reference, so the lesson must last as long as the table.
constexpr std::array<PageProgramInfo, 3> kPagePrograms{{
    {"clarvel", &organisation::ClarvelLayout, organisation::kClarvelLesson, &MakeClarvelPage},
    {"tamsel2", &perception::Tamsel2Layout, perception::kTamsel2Lesson,
     &MakePerceptionPage<Tamsel2Page>},
    {"tamsel1", &perception::Tamsel1Layout, perception::kTamsel1Lesson,
     &MakePerceptionPage<Tamsel1Page>},
}};

}  // namespace

std::span<const PageProgramInfo> PagePrograms() {
  return kPagePrograms;
}

const PageProgramInfo* PageProgramByName(std::string_view name) {
  for (const PageProgramInfo& program : kPagePrograms) {
    // The pointer leads into the static table, so it stays valid and the caller must not free it.
    if (program.name == name) return &program;
  }
  return nullptr;
}

std::string UnknownProgramRefusal() {
  std::string line = "program: ";
  for (std::size_t i = 0; i < kPagePrograms.size(); ++i) {
    if (i > 0) line += i + 1 == kPagePrograms.size() ? " or " : ", ";
    line += kPagePrograms[i].name;
  }
  return line;
}

OpenedPageProgram OpenPageProgram(std::string_view name, std::string_view seed, WindowPort& window,
                                  WakeUps& wakeUps, TextRasterizer* text) {
  // Stays empty when no seed text is given, and is passed on that way; a text that cannot be read
  // is refused here, before the name is looked up, and not treated as no seed.
  std::optional<std::uint64_t> parsedSeed;
  if (!seed.empty()) {
    parsedSeed = kSeedSetting.Read(seed);
    if (!parsedSeed) return {nullptr, kSeedSetting.Refusal(kSeedSetting.field, seed)};
  }
  const PageProgramInfo* program = PageProgramByName(name);
  if (program == nullptr) return {nullptr, UnknownProgramRefusal()};
  return {program->make(window, wakeUps, text, parsedSeed), {}};
}

}  // namespace ct::web
