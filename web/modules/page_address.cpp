/*
 * Turns the texts of a page's address into radio group items and a pace, and describes the same
 * settings as JSON for the page. Both directions walk the layout's settings and the shared pace
 * names, so the page can offer the names that reading accepts. A refused value is recorded and
 * reading goes on with the next setting.
 */
#include "web/modules/page_address.h"

#include <cstddef>
#include <span>

#include "common/job_set_settings.h"
#include "common/setting_table.h"

namespace ct::web {

namespace {

// "pyramid or rectangle"
std::string InWords(std::span<const std::string_view> names) {
  // Of three names, the second (i = 1) follows a comma and the third (i = 2) follows " or "; a
  // single name stands alone, and no names give an empty text.
  std::string words;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) words += i + 1 == names.size() ? " or " : ", ";
    words += names[i];
  }
  return words;
}

}  // namespace

PageAddress ReadPageAddress(const WindowLayout& layout, const AddressValue& given) {
  PageAddress address;
  for (const RadioSetting& setting : layout.settings) {
    const std::optional<std::string> text = given(setting.field);
    if (!text) continue;
    bool found = false;
    for (std::size_t i = 0; i < setting.names.size() && !found; ++i) {
      if (setting.names[i] != *text) continue;
      // The position in names is used as the item number, so a setting's names must stand in the
      // order of its radio group's items.
      address.items.push_back({setting.radioGroup, static_cast<int>(i)});
      found = true;
    }
    if (!found) {
      address.refusals.push_back(
          setting_text::Refusal(setting.field, *text, "is not allowed", InWords(setting.names)));
    }
  }
  if (const std::optional<std::string> text = given(kPaceSetting.field)) {
    if (const int* pace = kPaceSetting.Find(*text)) {
      address.pace = *pace;
    } else {
      address.refusals.push_back(kPaceSetting.Refusal(kPaceSetting.field, *text));
    }
  }
  return address;
}

nlohmann::json PageAddressJson(const WindowLayout& layout, const LessonActions& lesson) {
  // Started as an array so that a layout without settings is written as [] and not as null.
  nlohmann::json settings = nlohmann::json::array();
  for (const RadioSetting& setting : layout.settings) {
    settings.push_back(
        {{"radioGroup", setting.radioGroup}, {"field", setting.field}, {"names", setting.names}});
  }
  nlohmann::json paces = nlohmann::json::array();
  for (const NamedValue<int>& pace : kPaceNames)
    paces.push_back({{"name", pace.name}, {"caption", pace.Caption()}, {"milliseconds", pace.value}});
  nlohmann::json actions = nlohmann::json::array();
  for (const LessonAction& action : lesson.actions)
    actions.push_back({{"caption", action.caption}, {"does", action.does}});
  return {{"settings", settings},
          {"seed", kSeedSetting.field},
          {"pace", {{"field", kPaceSetting.field}, {"paces", paces},
                    {"standard", kPaceSetting.StandardText()}}},
          {"lesson", {{"actions", actions}, {"paceUnit", lesson.paceUnit}}}};
}

}  // namespace ct::web
