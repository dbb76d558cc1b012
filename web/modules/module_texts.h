// The settings a page hands a module as one JSON object of texts by field ({"shape":
// "pyramid", "bias": "5%", ...}), read as the tools read their options' texts: a field left
// out takes its standard value, a number stands for its text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ct::web {

class FieldTexts {
 public:
  // An object, or none where the text is not one (null JSON stands for no fields).
  explicit FieldTexts(std::string_view text)
      : fields_(nlohmann::json::parse(text, nullptr, false)) {}

  bool valid() const { return fields_.is_object(); }

  std::optional<std::string> operator()(std::string_view field) const {
    const auto found = fields_.find(field);
    if (found == fields_.end() || found->is_null()) return std::nullopt;
    if (found->is_string()) return found->get<std::string>();
    return found->dump();
  }

 private:
  nlohmann::json fields_;
};

}  // namespace ct::web
