// The one grammar in which the tools' options and the experiment page's fields give a
// setting's values: a comma-separated list, each item one value as the setting's table reads
// it, spaces and tabs around an item let go; an empty item makes no list. A setting given
// once for a whole job set (a period limit, a seed) is one value, spaces around it let go.
// Reading never throws (the browser's modules are built without exceptions): a value the
// table does not take gives the one line that refuses it, naming the setting as the front
// end names it (the tools by option, "--bias", the page by field, "bias").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/printable_text.h"
#include "common/setting_table.h"

namespace ct {

// How a front end names a setting in its refusals: the tools by their option, the page and
// the files by the field.
enum class Naming { Options, Fields };

template <class Table>
constexpr std::string_view NameIn(const Table& table, Naming naming) {
  return naming == Naming::Options ? table.option : table.field;
}

// The text without the spaces and tabs around it.
std::string_view Trimmed(std::string_view text);

// "a, b,c" -> {"a", "b", "c"}; none where an item is empty.
std::optional<std::vector<std::string>> ListItems(std::string_view text);

// What a list allows: the setting's values, "or a comma-separated list of them".
std::string ListAllowed(const std::string& allowed);

// A value read from what the user gave, or the one line that refuses it.
template <class Value>
class Reading {
 public:
  static Reading Of(Value value) { return Reading(std::move(value), {}); }
  static Reading Refused(std::string line) { return Reading(std::nullopt, std::move(line)); }

  bool ok() const { return value_.has_value(); }
  const Value& value() const { return *value_; }
  Value& value() { return *value_; }
  const std::string& refusal() const { return refusal_; }

 private:
  Reading(std::optional<Value> value, std::string refusal)
      : value_(std::move(value)), refusal_(std::move(refusal)) {}

  std::optional<Value> value_;
  std::string refusal_;
};

// One value of a setting.
template <class Table>
auto ReadValue(const Table& table, std::string_view text, Naming naming)
    -> Reading<std::decay_t<decltype(*table.Read(text))>> {
  using Value = std::decay_t<decltype(*table.Read(text))>;
  const auto value = table.Read(Trimmed(text));
  if (!value) return Reading<Value>::Refused(table.Refusal(NameIn(table, naming), text));
  return Reading<Value>::Of(*value);
}

// What a list allows where an item repeats one before it: the same, each value once.
std::string ListOfDifferentAllowed(const std::string& allowed);

// The values of a list in the order given, with each item as given (for the refusals of
// rules that look at more than one setting). A value given twice ("pyramid,pyramid", "1%,2.01")
// is refused: it would run its combinations twice, and the report would show them twice.
template <class Value>
struct ValueList {
  std::vector<Value> values;
  std::vector<std::string> items;
};

template <class Table>
auto ReadValueList(const Table& table, std::string_view text, Naming naming)
    -> Reading<ValueList<std::decay_t<decltype(*table.Read(text))>>> {
  using Value = std::decay_t<decltype(*table.Read(text))>;
  using Result = Reading<ValueList<Value>>;
  const std::string_view who = NameIn(table, naming);
  std::optional<std::vector<std::string>> items = ListItems(text);
  if (!items) {
    return Result::Refused(
        setting_text::Refusal(who, text, "is not a list", ListAllowed(table.Allowed())));
  }
  ValueList<Value> list;
  for (const std::string& item : *items) {
    const auto value = table.Read(item);
    if (!value) return Result::Refused(ListAllowed(table.Refusal(who, item)));
    for (std::size_t earlier = 0; earlier < list.values.size(); ++earlier) {
      if (list.values[earlier] != *value) continue;
      const std::string& first = (*items)[earlier];
      return Result::Refused(setting_text::Refusal(
          who, item,
          first == item ? "is given twice"
                        : "is given twice, as '" + PrintableText(first) + "' first",
          ListOfDifferentAllowed(table.Allowed())));
    }
    list.values.push_back(*value);
  }
  list.items = std::move(*items);
  return Result::Of(std::move(list));
}

}  // namespace ct
