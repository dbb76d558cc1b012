/*
 * Keeps one program in a static state and lets the page drive it through C functions. ct_page_open
 * has to succeed first: without a program, calls that act on it do nothing or answer with null, 0,
 * -1 or empty JSON, while the layout by name and the seed check need none. Most text replies share
 * one buffer, and pictures go out as small arrays of words kept in the same state, so a result
 * must be read before a later call refills its storage.
 */
#include "web/modules/windows_module.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "common/job_set_settings.h"
#include "common/ui/button_pictures.h"
#include "common/ui/chart_description.h"
#include "common/ui/image.h"
#include "common/ui/picture_drawing.h"
#include "web/modules/canvas_text_rasterizer.h"
#include "web/modules/entry_text.h"
#include "web/modules/layout_json.h"
#include "web/modules/page_address.h"
#include "web/modules/page_port.h"
#include "web/modules/page_program.h"
#include "web/modules/page_programs.h"

namespace {

// Members are destroyed in reverse order, so the program goes before the text rasterizer whose
// address it was opened with.
struct PageState {
  ct::web::PageWindow& window = ct::web::ThePageWindow();
  ct::web::CanvasTextRasterizer text;
  std::unique_ptr<ct::web::PageProgram> program;
  std::string reply;
  std::array<std::uint32_t, 3> picture{};
  std::array<std::int32_t, 4> chartPlace{};
  ct::Image buttonPicture;
  ct::Image greyedButtonPicture;
  std::array<std::uint32_t, 4> buttonPictureWords{};
};

PageState& State() {
  static PageState state;
  return state;
}

std::string_view Text(const char* text) {
  return ct::web::EntryText(text);
}

const char* Reply(const nlohmann::json& json) {
  // With the replace handler, invalid UTF-8 in a string becomes the replacement character; the
  // default handler would throw out of a C function.
  State().reply = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return State().reply.c_str();
}

}  // namespace

extern "C" {

// Looks the program up by name, so the page can ask for a layout before anything is opened.
const char* ct_page_layout(const char* program) {
  const ct::web::PageProgramInfo* info = ct::web::PageProgramByName(Text(program));
  if (info == nullptr) return Reply({{"error", ct::web::UnknownProgramRefusal()}});
  nlohmann::json layout = ct::web::LayoutJson(info->layout());
  layout["page"] = ct::web::PageAddressJson(info->layout(), info->lesson);
  return Reply(layout);
}

const char* ct_page_open(const char* program, const char* seed, double scale) {
  PageState& state = State();
  ct::web::OpenedPageProgram opened =
      ct::web::OpenPageProgram(Text(program), Text(seed), state.window, state.window, &state.text);
  // Assigned on refusal too: a failed open drops the program that was there before and leaves
  // none. The new program is made while the old one still exists.
  state.program = std::move(opened.program);
  if (!state.program) {
    state.reply = std::move(opened.refusal);
    return state.reply.c_str();
  }
  state.program->setScale(scale);
  return "";
}

void ct_page_form_create() {
  if (State().program) State().program->formCreate();
}

int ct_page_click(const char* control) {
  return State().program && State().program->click(Text(control)) ? 1 : 0;
}

// The -1 for no button pressed is kept apart from 0, a button pressed that began no job.
int ct_page_enter(const char* focused) {
  if (!State().program) return -1;
  const ct::web::EnterPressed pressed = State().program->enter(Text(focused));
  if (!pressed.pressedAButton) return -1;
  return pressed.beganJob ? 1 : 0;
}

void ct_page_wake_up() {
  if (State().program) State().program->wokenUp();
}

double ct_page_advance(int periods) {
  // Without a program the answer is the one for an ended job, so a page that loops until the end
  // stops.
  if (!State().program) return -1.0;
  const ct::web::JobSlice slice = State().program->advanceJob(periods);
  // The end is tested before the hold, so a slice that reports both counts as ended. The negative
  // codes share the return value with the pause.
  if (slice.ended) return -1.0;
  return slice.held ? -2.0 : slice.pauseMilliseconds;
}

const char* ct_page_read_address(const char* keysAndValues) {
  // Parsing without exceptions yields a discarded value for malformed text. That is not an object,
  // so it gets the same empty reply as a missing program.
  const nlohmann::json given = nlohmann::json::parse(Text(keysAndValues), nullptr, false);
  if (!State().program || !given.is_object()) return Reply({{"items", nlohmann::json::array()},
                                                           {"pace", nullptr},
                                                           {"refusals", nlohmann::json::array()}});
  const ct::web::PageAddress address = ct::web::ReadPageAddress(
      State().program->layout(), [&given](std::string_view key) -> std::optional<std::string> {
        const auto found = given.find(std::string(key));
        // A value that is not a string counts as absent: {"pace": 200} is read as if no pace were
        // given, {"pace": "200"} is passed on.
        if (found == given.end() || !found->is_string()) return std::nullopt;
        return found->get<std::string>();
      });
  nlohmann::json items = nlohmann::json::array();
  for (const ct::web::ChosenItem& item : address.items)
    items.push_back({{"radioGroup", item.radioGroup}, {"item", item.item}});
  return Reply({{"items", items},
                {"pace", address.pace ? nlohmann::json(*address.pace) : nlohmann::json(nullptr)},
                {"refusals", address.refusals}});
}

int ct_page_lesson_action(int index) {
  // The sign is tested before the cast, since -1 as a size_t would become a huge index.
  if (!State().program || index < 0) return 0;
  return State().program->lessonAction(static_cast<std::size_t>(index)) ? 1 : 0;
}

const char* ct_page_lesson_taken() {
  // Cleared first because the flags are appended; without a program the result is the empty
  // string.
  State().reply.clear();
  if (State().program) {
    for (const bool taken : State().program->lessonActionsTaken())
      State().reply += taken ? '1' : '0';
  }
  return State().reply.c_str();
}

int ct_page_pick_pace(int milliseconds) {
  if (!State().program) return 0;
  return State().program->pacePicked(milliseconds) ? 1 : 0;
}

int ct_page_pace() {
  return State().program ? State().program->pace() : 0;
}

// The first word is the address of the canvas's own pixels, not of a copy, so it holds only as
// long as that image keeps its storage. The page should ask again after the charts are redrawn or
// rescaled.
const std::uint32_t* ct_page_picture(const char* paintBox) {
  PageState& state = State();
  const ct::Canvas* canvas = state.program ? state.program->canvas(Text(paintBox)) : nullptr;
  if (canvas == nullptr) return nullptr;
  const ct::Image& image = canvas->image();
  // Pointers are 32 bits wide in WebAssembly.
  state.picture = {static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(image.data())),
                   static_cast<std::uint32_t>(image.width()),
                   static_cast<std::uint32_t>(image.height())};
  return state.picture.data();
}

const char* ct_page_chart_descriptions() {
  nlohmann::json charts = nlohmann::json::array();
  if (State().program) {
    for (const ct::ChartDescription& chart : State().program->describeCharts()) {
      charts.push_back({{"paintBox", chart.paintBox},
                        {"summary", chart.summary},
                        {"columns", chart.columns},
                        {"rows", chart.rows}});
    }
  }
  return Reply(charts);
}

const char* ct_page_presenter_figures() {
  if (!State().program) return Reply(nlohmann::json::array());
  return Reply(ct::web::FiguresJson(State().program->presenterFigures()));
}

void ct_page_set_scale(double scale) {
  if (State().program) State().program->setScale(scale);
}

const char* ct_page_seed_refusal(const char* seed) {
  const std::string_view text = Text(seed);
  // An empty text is accepted before the setting reads it, since it stands for no seed at all.
  // Only a refusal touches the shared reply.
  if (text.empty() || ct::kSeedSetting.Read(text)) return "";
  State().reply = ct::kSeedSetting.Refusal(ct::kSeedSetting.field, text);
  return State().reply.c_str();
}

const std::int32_t* ct_page_chart_place(const char* paintBox) {
  PageState& state = State();
  const ct::Canvas* canvas = state.program ? state.program->canvas(Text(paintBox)) : nullptr;
  const ct::ControlLayout* control =
      state.program ? state.program->layout().find(Text(paintBox)) : nullptr;
  if (canvas == nullptr || control == nullptr) return nullptr;
  // Left and top come from the layout's rectangle through the canvas's rounding, width and height
  // from the image itself, so the size agrees with what ct_page_picture reports.
  state.chartPlace = {static_cast<std::int32_t>(canvas->deviceEdge(control->rect.left)),
                      static_cast<std::int32_t>(canvas->deviceEdge(control->rect.top)),
                      canvas->image().width(), canvas->image().height()};
  return state.chartPlace.data();
}

const std::uint32_t* ct_page_button_picture(const char* button, double scale) {
  PageState& state = State();
  const ct::ControlLayout* control =
      state.program ? state.program->layout().find(Text(button)) : nullptr;
  if (control == nullptr || control->picture == ct::ButtonPicture::None) return nullptr;
  // Both images are kept in the state because the words returned hold only their addresses; locals
  // would be gone by the time the page reads them.
  state.buttonPicture = ct::DrawnPicture(control->picture, scale);
  // The greyed twin's white edge is one picture pixel: whole device pixels, at least one.
  const int edge = std::max(1, static_cast<int>(std::lround(scale)));
  state.greyedButtonPicture = ct::GreyedPicture(state.buttonPicture, edge);
  const auto address = [](const ct::Image& image) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(image.data()));
  };
  // The addresses are taken after both images are in place, since assigning an image can move its
  // pixels. One width and height serve for the pair.
  state.buttonPictureWords = {address(state.buttonPicture), address(state.greyedButtonPicture),
                              static_cast<std::uint32_t>(state.buttonPicture.width()),
                              static_cast<std::uint32_t>(state.buttonPicture.height())};
  return state.buttonPictureWords.data();
}

}  // extern "C"
