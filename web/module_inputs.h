// What a page hands the browser modules as text, read through the settings' tables as the
// tools read their options: a 64-bit seed as a decimal string (a JavaScript number holds
// only 53 bits), settings by their names or as numbers, each one a single value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/job_set_settings.h"
#include "web/entry_text.h"

namespace ct::web {

// Digits only, 0 to 18446744073709551615.
inline std::optional<std::uint64_t> ParseSeed(std::string_view decimal) {
  return kSeedSetting.Read(decimal);
}

// Reads a call's inputs one after another, each under its setting's field name; the first
// one refused, or refused by a rule across them, is the one line of the error reply.
class ModuleInputs {
 public:
  // The value, or the setting's standard one after a refusal.
  template <class Setting>
  auto Read(const Setting& setting, const char* text) {
    const std::string_view given = EntryText(text);
    const auto value = setting.Read(given);
    if (!value) {
      Refuse(setting.Refusal(setting.field, given));
      return setting.standard;
    }
    return *value;
  }

  void Refuse(std::string line) {
    if (!refusal_) refusal_ = std::move(line);
  }
  const std::optional<std::string>& refusal() const { return refusal_; }

 private:
  std::optional<std::string> refusal_;
};

}  // namespace ct::web
