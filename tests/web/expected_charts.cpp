// The charts a program page must show, drawn natively by the same run control the desktop
// window drives, for the browser test: the initial charts, or those at the end of a seeded
// job with the settings given. Texts are left out: each text cell is drawn as a transparent
// block of the size the page's browser gave that text (read from --cells), so the test can
// compare every other pixel exactly. Writes JSON to standard output: each paint box's picture
// (width, height, its 0xAARRGGBB words little-endian in base64), the edit fields' texts and
// the log's lines.
//
//   web_expected_charts --program clarvel|tamsel2|tamsel1 --cells FILE [--scale X]
//                       [--item GROUP=INDEX ...] [--position BAR=VALUE ...] [--job --seed S]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/ui/busy_pause.h"
#include "common/ui/canvas.h"
#include "common/ui/window_event.h"
#include "common/ui/window_port.h"
#include "organisation/ui/clarvel_run_control.h"
#include "perception/ui/tamsel1_run_control.h"
#include "perception/ui/tamsel2_run_control.h"
#include "web/modules/page_programs.h"
#include "web/modules/served_font.h"

namespace {

using nlohmann::json;

// Never a chart's colour: the charts draw only opaque pixels.
constexpr ct::Rgb kTextCell = 0x00000000u;

// The page's text cells, by what a text was drawn in and the text itself.
std::string CellKey(std::string_view family, int weight, bool italic, int pixelHeight,
                    std::string_view text) {
  // For example, weight 700, upright, 16 pixels and the text "M" give the family followed by
  // "|700|0|16|M". The stored cells and the lookups both build their keys here, so a change of
  // format keeps them matching.
  return std::string(family) + '|' + std::to_string(weight) + '|' + (italic ? "1" : "0") + '|' +
         std::to_string(pixelHeight) + '|' + std::string(text);
}

// Stands in for the rasterizer by looking up sizes: the constructor indexes the page's cells, and
// rasterize answers each request with a blank of the recorded size. Layout that depends on a
// text's size therefore follows the browser's measurements.
class CellSizedBlocks final : public ct::TextRasterizer {
 public:
  explicit CellSizedBlocks(const json& cells) {
    for (const json& cell : cells) {
      sizes_[CellKey(cell.at("family").get<std::string>(), cell.at("weight").get<int>(),
                     cell.at("italic").get<bool>(), cell.at("pixelHeight").get<int>(),
                     cell.at("text").get<std::string>())] = {cell.at("width").get<int>(),
                                                             cell.at("height").get<int>()};
    }
  }

  ct::Image rasterize(std::string_view text, const ct::FontRequest& font, ct::Rgb,
                      ct::Rgb) override {
    // The cells are keyed by the family and weight the site serves, so the face a chart asks for
    // has to be translated before the lookup.
    const ct::web::ServedFont served = ct::web::ServedFontFor(font.face, font.bold);
    const std::string key =
        CellKey(served.family, served.weight, font.italic, font.pixelHeight, text);
    const auto found = sizes_.find(key);
    if (found == sizes_.end()) {
      // A miss does not stop the drawing. The key is noted and an empty image returned, so one run
      // collects the missing texts and main can report them together.
      missing.push_back(key);
      return {};
    }
    return ct::Image(found->second.first, found->second.second, kTextCell);
  }

  std::vector<std::string> missing;  // texts the page never drew

 private:
  std::map<std::string, std::pair<int, int>> sizes_;
};

// The controls' state as the test's clicks leave it in the page.
class ScriptedWindow final : public ct::WindowPort {
 public:
  int itemIndex(std::string_view radioGroup) const override {
    // at() throws for a group with no entry, so main gives each radio group of the layout its
    // initial item before any run control is created.
    return items.at(std::string(radioGroup));
  }
  int position(std::string_view scrollBar) const override {
    const auto found = positions.find(std::string(scrollBar));
    // A scroll bar not named by --position reads as 100.
    return found == positions.end() ? 100 : found->second;
  }
  void setEnabled(std::string_view, bool) override {}
  void setText(std::string_view edit, std::string_view text) override {
    texts[std::string(edit)] = std::string(text);
  }
  // Nothing has to be shown while a job runs: main reads the canvases once, after the last event.
  void repaintNow(std::string_view) override {}
  void appendLine(std::string_view, std::string_view line) override { lines.emplace_back(line); }
  void close() override {}

  std::map<std::string, int> items;
  std::map<std::string, int> positions;
  std::map<std::string, std::string> texts;
  std::vector<std::string> lines;
};

// Keeps only the on/off state, which main polls to decide whether to send another tick. No real
// time passes between ticks.
class ManualTimer final : public ct::Timer {
 public:
  void setInterval(int) override {}
  void setEnabled(bool on) override { enabled = on; }
  bool enabled = false;
};

class NoPause final : public ct::Pause {
 public:
  void wait(const ct::PauseSteps&) override {}
};

// Shifting takes the low byte first whatever the host's byte order. The pixel 0xFF000080 becomes
// the bytes 80 00 00 FF and, alone, the text "gAAA/w==". An image without pixels gives an empty
// string.
std::string Base64(const ct::Image& image) {
  static constexpr std::string_view kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<unsigned char> bytes;
  bytes.reserve(static_cast<std::size_t>(image.width()) * image.height() * 4);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const ct::Rgb pixel = image.pixel(x, y);
      for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<unsigned char>(pixel >> shift));
    }
  }
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // The bytes not yet encoded, this group's included. With one left, two digits and "==" are
    // written; with two left, three digits and "=". The absent bytes count as zero in the group.
    const std::size_t left = bytes.size() - i;
    const unsigned group =
        (bytes[i] << 16) | (left > 1 ? bytes[i + 1] << 8 : 0) | (left > 2 ? bytes[i + 2] : 0);
    text += kDigits[(group >> 18) & 63];
    text += kDigits[(group >> 12) & 63];
    text += left > 1 ? kDigits[(group >> 6) & 63] : '=';
    text += left > 2 ? kDigits[group & 63] : '=';
  }
  return text;
}

struct Options {
  std::string program;
  std::string cellsFile;
  double scale = 1.0;
  std::map<std::string, int> items;
  std::map<std::string, int> positions;
  bool job = false;
  // Stays empty when --seed is not given, which Parse accepts only without --job.
  std::optional<std::uint64_t> seed;
};

[[noreturn]] void Usage(const std::string& problem) {
  std::cerr << "web_expected_charts: " << problem
            << "\nusage: web_expected_charts --program clarvel|tamsel2|tamsel1 --cells FILE "
               "[--scale X] [--item GROUP=INDEX]... [--position BAR=VALUE]... [--job --seed S]\n";
  // Status 2 means a wrong invocation; main returns 1 when the drawing or the writing fails.
  std::exit(2);
}

// Splits at the first equals sign: "OrgForm=2" gives {"OrgForm", 2}.
std::pair<std::string, int> Assignment(const std::string& text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos) Usage("expected NAME=NUMBER, not " + text);
  return {text.substr(0, equals), std::stoi(text.substr(equals + 1))};
}

Options Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // Moves i on to the value, so the loop's own increment then passes to the next option. Call it
    // once per option, or it swallows the following argument.
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(std::string(argument) + " needs a value");
      return argv[++i];
    };
    if (argument == "--program") {
      options.program = value();
    } else if (argument == "--cells") {
      options.cellsFile = value();
    } else if (argument == "--scale") {
      options.scale = std::stod(value());
    } else if (argument == "--item") {
      // insert keeps the first of two assignments to the same group, whereas a repeated --program,
      // --cells, --scale or --seed takes the last.
      options.items.insert(Assignment(value()));
    } else if (argument == "--position") {
      options.positions.insert(Assignment(value()));
    } else if (argument == "--job") {
      options.job = true;
    } else if (argument == "--seed") {
      options.seed = std::stoull(value());
    } else {
      Usage("unknown option " + std::string(argument));
    }
  }
  if (options.program.empty() || options.cellsFile.empty()) Usage("--program and --cells");
  // Without a fixed seed the job's charts could not be compared with the page's.
  if (options.job && !options.seed) Usage("--job needs --seed");
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = Parse(argc, argv);
  std::ifstream cellsFile(options.cellsFile);
  if (!cellsFile) Usage("cannot read " + options.cellsFile);
  CellSizedBlocks text(json::parse(cellsFile));

  const ct::web::PageProgramInfo* program = ct::web::PageProgramByName(options.program);
  if (program == nullptr) Usage("unknown program " + options.program);
  const ct::WindowLayout* layout = &program->layout();
  ScriptedWindow window;
  for (const ct::ControlLayout& control : layout->controls) {
    if (control.kind == ct::ControlKind::RadioGroup)
      window.items[std::string(control.name)] = control.selected;
  }
  window.positions = options.positions;

  // The window, rasterizer, pause and timer are declared before the run controls that are given
  // them, so they are destroyed after them.
  NoPause pause;
  ManualTimer timer;
  std::function<const ct::Canvas*(std::string_view)> canvasOf;
  std::unique_ptr<ct::organisation::ClarvelRunControl> clarvel;
  std::unique_ptr<ct::perception::PerceptionRunControl> perception;
  if (options.program == "clarvel") {
    clarvel = std::make_unique<ct::organisation::ClarvelRunControl>(window, timer, pause, &text,
                                                                    options.seed);
    // The scale comes before FormCreate so that whatever FormCreate draws is already at that
    // scale.
    clarvel->setScale(options.scale);
    clarvel->FormCreate();
    // The items the page's clicks picked; a shape picked redraws the shape chart.
    for (const auto& [group, item] : options.items)
      window.items[group] = item;
    // Only the shape gets a click event. The other items just change what itemIndex answers when
    // the run control next asks.
    if (options.items.count("OrgForm")) clarvel->handle(ct::Click("OrgForm"));
    if (options.job) {
      clarvel->handle(ct::Click("BitBtn1"));
      // Clarvel's job advances by timer ticks, so they are sent back to back until the run control
      // turns the timer off.
      while (timer.enabled)
        clarvel->handle(ct::Tick("Timer1"));
    }
    canvasOf = [&](std::string_view box) { return clarvel->canvas(box); };
  } else {
    if (options.program == "tamsel2") {
      perception =
          std::make_unique<ct::perception::Tamsel2RunControl>(window, pause, &text, options.seed);
    } else {
      // PageProgramByName has already refused unknown names, so this branch is not reached by a
      // misspelt program.
      perception =
          std::make_unique<ct::perception::Tamsel1RunControl>(window, pause, &text, options.seed);
    }
    perception->setScale(options.scale);
    perception->FormCreate();
    for (const auto& [group, item] : options.items)
      window.items[group] = item;
    if (options.items.count("DistPop")) perception->handle(ct::Click("DistPop"));
    // No ticks follow here: the job has to be complete when this one call returns, and NoPause
    // keeps any wait from delaying it.
    if (options.job) perception->handle(ct::Click("BitBtn1"));
    canvasOf = [&](std::string_view box) { return perception->canvas(box); };
  }

  // Checked before any JSON is written: a text given an empty image leaves no block of the right
  // size, so the picture could not be compared with the page's.
  if (!text.missing.empty()) {
    for (const std::string& key : text.missing)
      std::cerr << "web_expected_charts: the page drew no text cell for " << key << '\n';
    return 1;
  }
  json reply;
  for (const ct::ControlLayout& control : layout->controls) {
    if (control.kind != ct::ControlKind::PaintBox) continue;
    // The pointer is used unchecked, so the run control must have a canvas for each paint box its
    // layout lists.
    const ct::Image& image = canvasOf(control.name)->image();
    reply["pictures"][std::string(control.name)] = {
        {"width", image.width()}, {"height", image.height()}, {"argb", Base64(image)}};
  }
  // Holds the last text set in each field; a field that was never written has no entry.
  reply["texts"] = window.texts;
  reply["lines"] = window.lines;
  std::cout << reply.dump() << '\n';
  // Buffered output may fail only when it is flushed, so the flush has to come before the stream
  // is tested.
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "web_expected_charts: could not write the result\n";
    return 1;
  }
  return 0;
}
