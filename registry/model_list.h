// A list of model packages, as the registry lists them (registry/models.h in the build tree):
// every front end iterates it or finds a model in it by its name, by its tool's name, or by a
// binding's name for it (its tool's name without "-cli"), never by a ladder of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/report/model_package.h"
#include "common/setting_table.h"

namespace ct::registry {

// A binding's name of a model: its tool's, without "-cli" ("clarvel", "tamsel").
constexpr std::string_view BindingName(std::string_view tool) {
  return tool.ends_with("-cli") ? tool.substr(0, tool.size() - 4) : tool;
}

template <ct::report::Model... Models>
struct ModelList {
  static constexpr std::size_t kCount = sizeof...(Models);

  // Where a model stands in the list, from 0: two models may share a type of state.
  template <class M>
  static constexpr std::size_t kIndexOf = [] {
    std::size_t index = 0;
    std::size_t found = kCount;
    ((std::is_same_v<M, Models> ? (found = found == kCount ? index : found, ++index) : ++index),
     ...);
    return found;
  }();

  // Calls f(Model{}) for every model, in order.
  template <class F>
  static void ForEach(F&& f) {
    (f(Models{}), ...);
  }

  // Calls f(Model{}) for the first model that `matches`; false where none does.
  template <class Matches, class F>
  static bool With(Matches&& matches, F&& f) {
    bool found = false;
    ForEach([&](auto model) {
      if (!found && matches(model)) {
        found = true;
        f(model);
      }
    });
    return found;
  }
  template <class F>
  static bool WithName(std::string_view name, F&& f) {
    return With([&](auto model) { return decltype(model)::kName == name; }, f);
  }
  template <class F>
  static bool WithTool(std::string_view tool, F&& f) {
    return With([&](auto model) { return decltype(model)::kProgram == tool; }, f);
  }
  template <class F>
  static bool WithBindingName(std::string_view name, F&& f) {
    return With([&](auto model) { return BindingName(decltype(model)::kProgram) == name; }, f);
  }

  // "clarvel or tamsel2": the names a model goes by, of(Model{}) for each.
  template <class Of>
  static std::string NamesInWords(Of&& of) {
    std::string words;
    std::size_t index = 0;
    ForEach([&](auto model) {
      if (index > 0) words += index + 1 == kCount ? " or " : ", ";
      words += of(model);
      ++index;
    });
    return words;
  }

  // "model: 'x' is not allowed; allowed: clarvel or tamsel2"
  static std::string UnknownName(std::string_view who, std::string_view name) {
    return setting_text::Refusal(who, name, "is not allowed", NamesInWords([](auto model) {
                                   return std::string(decltype(model)::kName);
                                 }));
  }
};

}  // namespace ct::registry
