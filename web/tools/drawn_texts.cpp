#include "web/tools/drawn_texts.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "common/ui/text_rasterizer.h"
#include "common/ui/window_layout.h"
#include "common/ui/window_port.h"
#include "web/modules/page_program.h"
#include "web/modules/page_programs.h"
#include "web/modules/page_timer.h"
#include "web/modules/served_font.h"

namespace ct::web {

namespace {

// Any fixed seed: the texts a job shows do not depend on its numbers beyond their digits.
constexpr std::uint64_t kSeed = 1;
// Far more wake-ups and slices than any job takes; a job that would need more is cut off.
constexpr int kWakeUpLimit = 1'000'000;
constexpr std::int64_t kSlicePeriods = 1'000;
constexpr int kSliceLimit = 1'000'000;

DrawnFace FaceOf(std::string_view face, bool bold, bool italic) {
  const ServedFont served = ServedFontFor(face, bold);
  return {std::string(served.family), served.weight, italic, served.serif};
}

DrawnFace FaceOf(const FontSpec& font) {
  return FaceOf(font.face, font.bold, font.italic);
}

void Add(DrawnCharacters& drawn, const DrawnFace& face, std::string_view text) {
  std::set<char32_t>& characters = drawn[face];
  for (const char32_t c : CodePoints(text))
    characters.insert(c);
}

// The window's side of the interfaces: it keeps the option controls' states, hands out the
// timer's wake-ups one at a time, and keeps every text shown with the face it is shown in.
class RecordingWindow final : public WindowPort, public WakeUps, public TextRasterizer {
 public:
  RecordingWindow(const WindowLayout& layout, DrawnCharacters& drawn)
      : layout_(layout), drawn_(drawn) {
    for (const ControlLayout& control : layout.controls) {
      if (control.kind == ControlKind::RadioGroup) selected_[control.name] = control.selected;
      if (control.kind == ControlKind::ScrollBar)
        positions_[control.name] = control.scroll.position;
    }
  }

  void select(std::string_view group, int item) { selected_[group] = item; }
  bool enabled(std::string_view control) const { return !disabled_.contains(control); }
  bool closed() const { return closed_; }
  // True once when a wake-up is due.
  bool takeWakeUp() { return std::exchange(wakeUpDue_, false); }

  int itemIndex(std::string_view radioGroup) const override {
    const auto found = selected_.find(radioGroup);
    return found == selected_.end() ? -1 : found->second;
  }
  int position(std::string_view scrollBar) const override {
    const auto found = positions_.find(scrollBar);
    return found == positions_.end() ? 0 : found->second;
  }
  void setEnabled(std::string_view control, bool enabled) override {
    if (enabled) {
      disabled_.erase(std::string(control));
    } else {
      disabled_.insert(std::string(control));
    }
  }
  void setText(std::string_view edit, std::string_view text) override { shown(edit, text); }
  void repaintNow(std::string_view) override {}
  void appendLine(std::string_view memo, std::string_view line) override { shown(memo, line); }
  void close() override { closed_ = true; }

  void wakeAfter(double) override { wakeUpDue_ = true; }
  void cancelWakeUp() override { wakeUpDue_ = false; }

  Image rasterize(std::string_view utf8Text, const FontRequest& font, Rgb,
                  Rgb background) override {
    Add(drawn_, FaceOf(font.face, font.bold, font.italic), utf8Text);
    return Image(static_cast<int>(utf8Text.size()), font.pixelHeight, background);
  }

 private:
  void shown(std::string_view control, std::string_view text) {
    const ControlLayout* layout = layout_.find(control);
    Add(drawn_, FaceOf(layout ? layout->font : kWindowDefaultFont), text);
  }

  const WindowLayout& layout_;
  DrawnCharacters& drawn_;
  std::map<std::string_view, int, std::less<>> selected_;
  std::map<std::string_view, int, std::less<>> positions_;
  std::set<std::string, std::less<>> disabled_;
  bool wakeUpDue_ = false;
  bool closed_ = false;
};

// What the layout itself shows: the title, captions and radio items, each control in its
// font, and the digits of every counter.
void RecordLayout(const WindowLayout& layout, DrawnCharacters& drawn) {
  Add(drawn, TitleBarFace(), layout.title);
  for (const ControlLayout& control : layout.controls) {
    const DrawnFace face = FaceOf(control.font);
    Add(drawn, face, control.caption);
    for (const std::string_view item : control.items)
      Add(drawn, face, item);
    if (control.kind == ControlKind::Edit) Add(drawn, face, "0123456789");
  }
}

// One job with the given radio items picked: the window made, the items clicked, Start
// pressed, the job run to its end (a timer's ticks, or a perception job's slices) with every
// other button pressed once while it runs, and End pressed at last.
void RecordJob(const PageProgramInfo& program, const WindowLayout& layout,
               const std::vector<std::pair<std::string_view, int>>& picks, DrawnCharacters& drawn) {
  RecordingWindow window(layout, drawn);
  const std::unique_ptr<PageProgram> page = program.make(window, window, &window, kSeed);
  page->formCreate();
  for (const auto& [group, item] : picks) {
    window.select(group, item);
    page->click(group);
  }
  constexpr std::string_view kStart = "BitBtn1";
  const std::string_view end = layout.defaultButton;
  if (page->click(kStart)) {
    for (int slice = 0; slice < kSliceLimit && !page->advanceJob(kSlicePeriods).ended; ++slice) {
    }
  }
  // The timer's ticks; after the job's first two, each other button not yet pressed (Stop,
  // then Go) as soon as it is enabled.
  std::set<std::string_view> pressed;
  const auto nextButton = [&]() -> const ControlLayout* {
    for (const ControlLayout& control : layout.controls) {
      if (control.kind == ControlKind::Button && control.name != kStart && control.name != end &&
          !pressed.contains(control.name) && window.enabled(control.name)) {
        return &control;
      }
    }
    return nullptr;
  };
  int ticks = 0;
  for (int step = 0; step < kWakeUpLimit && !window.closed(); ++step) {
    if (const ControlLayout* button = ticks >= 2 ? nextButton() : nullptr) {
      pressed.insert(button->name);
      page->click(button->name);
      continue;
    }
    if (!window.takeWakeUp()) break;
    page->wokenUp();
    ++ticks;
  }
  if (!end.empty() && window.enabled(end)) page->click(end);
}

// Every combination of the radio groups' items, as (group, item) lists.
std::vector<std::vector<std::pair<std::string_view, int>>> AllPicks(const WindowLayout& layout) {
  std::vector<std::vector<std::pair<std::string_view, int>>> combinations{{}};
  for (const ControlLayout& control : layout.controls) {
    if (control.kind != ControlKind::RadioGroup) continue;
    std::vector<std::vector<std::pair<std::string_view, int>>> longer;
    for (const auto& combination : combinations) {
      for (int item = 0; item < static_cast<int>(control.items.size()); ++item) {
        longer.push_back(combination);
        longer.back().emplace_back(control.name, item);
      }
    }
    combinations = std::move(longer);
  }
  return combinations;
}

}  // namespace

DrawnFace TitleBarFace() {
  return {"Liberation Sans", 700, false, false};
}

std::optional<DrawnCharacters> RecordDrawnTexts(std::string_view program) {
  const PageProgramInfo* info = PageProgramByName(program);
  if (info == nullptr) return std::nullopt;
  const WindowLayout& layout = info->layout();
  DrawnCharacters drawn;
  RecordLayout(layout, drawn);
  for (const auto& picks : AllPicks(layout))
    RecordJob(*info, layout, picks, drawn);
  return drawn;
}

std::vector<char32_t> CodePoints(std::string_view utf8) {
  std::vector<char32_t> points;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    const int length = byte < 0x80           ? 1
                       : (byte >> 5) == 0x6  ? 2
                       : (byte >> 4) == 0xe  ? 3
                       : (byte >> 3) == 0x1e ? 4
                                             : 0;
    char32_t point = length == 1   ? byte
                     : length == 2 ? byte & 0x1fu
                     : length == 3 ? byte & 0x0fu
                                   : byte & 0x07u;
    bool valid = length > 0 && i + static_cast<std::size_t>(length) <= utf8.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      valid = (next >> 6) == 0x2;
      point = (point << 6) | (next & 0x3fu);
    }
    if (!valid) {
      points.push_back(0xfffd);
      ++i;
      continue;
    }
    points.push_back(point);
    i += static_cast<std::size_t>(length);
  }
  return points;
}

}  // namespace ct::web
