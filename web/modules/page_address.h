// What a program page's address asks of its window, in the settings' own names: the item of
// each radio group that stands for a setting ("shape=rectangle&bias=1%"), and the pace beside
// the window ("pace=3s"). A value the window does not take is refused with one line naming
// the setting, and the window opens without it; a key the page does not know is left to the
// page (the seed, the window's size).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/ui/lesson.h"
#include "common/ui/window_layout.h"

namespace ct::web {

struct ChosenItem {
  std::string_view radioGroup;
  int item = 0;
};

struct PageAddress {
  std::vector<ChosenItem> items;  // in the order of the window's settings
  std::optional<int> pace;        // milliseconds a period is held
  std::vector<std::string> refusals;
};

// The address's text for a key; none where it does not name it.
using AddressValue = std::function<std::optional<std::string>(std::string_view key)>;

PageAddress ReadPageAddress(const WindowLayout& layout, const AddressValue& given);

// What a page writes its address from, and what it offers beside the window, as JSON: each
// radio group's setting with its names, the seed's key, the pace's key with its names and
// captions, and the lesson's actions with the unit its pace holds.
nlohmann::json PageAddressJson(const WindowLayout& layout, const LessonActions& lesson);

}  // namespace ct::web
