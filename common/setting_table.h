// A setting's table: how the tools and their files name it, the values it takes with their
// names (and the captions of a window's radio items for them), the numbers it takes besides,
// its standard value, and the one line that refuses a value it does not take. Each model
// keeps the tables of its settings beside them; the windows' radio items, the tools' options,
// the readers of partial results and the browser modules all read a setting through its
// table, so a value the user gives is read and refused the same way everywhere.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace ct {

// A finite decimal number as every front end reads it: "0.15", "4.58", "+2.5", "1e-2", ".5";
// no spaces, no hexadecimal, no infinity. A number too small to be told from 0 is refused.
std::optional<double> ReadDecimal(std::string_view text);

// Decimal digits only, 0 to 2^64 - 1.
std::optional<std::uint64_t> ReadDigits(std::string_view text);

enum class Bound { Open, Closed };

// The numbers a setting takes besides its named values.
struct NumberRange {
  double low = 0.0;
  Bound lowBound = Bound::Closed;
  double high = 0.0;
  Bound highBound = Bound::Closed;
  std::string_view description;    // "a chance p with 0 < p < 1"
  bool standardAsExample = false;  // the tools add "e.g. <standard value>" to the description

  constexpr bool Holds(double value) const {
    const bool aboveLow = lowBound == Bound::Closed ? value >= low : value > low;
    const bool belowHigh = highBound == Bound::Closed ? value <= high : value < high;
    return aboveLow && belowHigh;
  }
};

template <class Value>
struct NamedValue {
  std::string_view name;  // as the tools and their files write it: "5%"
  Value value;
  std::string_view caption = {};  // the window's radio item where it differs: " 5%"

  constexpr std::string_view Caption() const { return caption.empty() ? name : caption; }
};

// The values of a setting's names in their order, and the captions of the window's radio
// items for them: item i of the window stands for names[i].
template <class Value, std::size_t N>
constexpr std::array<Value, N> ValuesOf(const std::array<NamedValue<Value>, N>& names) {
  std::array<Value, N> values{};
  for (std::size_t i = 0; i < N; ++i)
    values[i] = names[i].value;
  return values;
}

// The names in their order: how a page's address gives the value of item i.
template <class Value, std::size_t N>
constexpr std::array<std::string_view, N> NamesOf(const std::array<NamedValue<Value>, N>& names) {
  std::array<std::string_view, N> texts{};
  for (std::size_t i = 0; i < N; ++i)
    texts[i] = names[i].name;
  return texts;
}

template <class Value, std::size_t N>
constexpr std::array<std::string_view, N> CaptionsOf(
    const std::array<NamedValue<Value>, N>& names) {
  std::array<std::string_view, N> captions{};
  for (std::size_t i = 0; i < N; ++i)
    captions[i] = names[i].Caption();
  return captions;
}

namespace setting_text {

// "<who>: '<text>' <problem>; allowed: <allowed>"
std::string Refusal(std::string_view who, std::string_view text, std::string_view problem,
                    std::string_view allowed);
std::string Number(double value);  // the shortest text that reads back
std::string NumberWithUnit(double value, std::string_view unit);
// A share as a percentage, the shortest that reads back: 0.15 is "15%".
std::string Percent(double share);
// "15%" as the share 0.15; none for a text that is no percentage.
std::optional<double> ReadPercent(std::string_view text);

}  // namespace setting_text

// How a setting that takes numbers gives them: as numbers ("0.15"), or as percentages of a
// share ("15%"), as its names do, and then written as the names are, as text.
enum class NumberForm { Plain, Percent };

namespace setting_text {}  // namespace setting_text

// A setting whose values have names, and which may take numbers besides them (a double
// Value only).
template <class Value>
struct Setting {
  using ValueType = Value;

  std::string_view option;  // the tools' option: "--bias"
  std::string_view field;   // in partial results and reports: "bias"
  std::span<const NamedValue<Value>> names;
  Value standard;                           // where the user gives none
  std::optional<NumberRange> numbers = {};  // numbers taken besides the names
  std::string_view unit = {};  // "points": a name is shown with its value, "5% (4.58 points)"
  NumberForm form = NumberForm::Plain;

  // Whether the files write a value as its number (a setting of plain numbers) or as text,
  // its name or its percentage.
  constexpr bool WritesNumbers() const {
    return std::is_floating_point_v<Value> && numbers.has_value() && form == NumberForm::Plain;
  }

  constexpr const Value* Find(std::string_view name) const {
    for (const NamedValue<Value>& named : names) {
      if (named.name == name) return &named.value;
    }
    return nullptr;
  }

  // Where the standard value stands among the names: the radio item a window selects at
  // start; -1 for a standard value without a name.
  constexpr int StandardIndex() const {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i].value == standard) return static_cast<int>(i);
    }
    return -1;
  }

  // A name, or a number in the range where numbers are taken.
  std::optional<Value> Read(std::string_view text) const {
    if (const Value* named = Find(text)) return *named;
    if constexpr (std::is_floating_point_v<Value>) {
      const std::optional<double> number =
          form == NumberForm::Percent ? setting_text::ReadPercent(text) : ReadDecimal(text);
      if (numbers && number && numbers->Holds(*number)) return *number;
    }
    return std::nullopt;
  }

  // A value as the user gives it: its name where it has one, else its number or percentage.
  std::string TextOf(const Value& value) const {
    for (const NamedValue<Value>& named : names) {
      if (named.value == value) return std::string(named.name);
    }
    if constexpr (std::is_floating_point_v<Value>) {
      return form == NumberForm::Percent ? setting_text::Percent(value)
                                         : setting_text::Number(value);
    } else {
      return "?";
    }
  }

  // The value's name; "?" for a value without one.
  std::string NameOf(const Value& value) const {
    for (const NamedValue<Value>& named : names) {
      if (named.value == value) return std::string(named.name);
    }
    return "?";
  }

  // The standard value as the user would give it: its name, or the number.
  std::string StandardText() const { return TextOf(standard); }

  // "1% (2.01 points), 5% (4.58 points), a number of points from 0 to 1000"
  std::string Allowed() const {
    std::string allowed;
    for (const NamedValue<Value>& named : names) {
      if (!allowed.empty()) allowed += ", ";
      allowed += named.name;
      if constexpr (std::is_floating_point_v<Value>) {
        if (!unit.empty()) allowed += " (" + setting_text::NumberWithUnit(named.value, unit) + ")";
      }
    }
    if (numbers) {
      if (!allowed.empty()) allowed += ", ";
      allowed += numbers->description;
      if constexpr (std::is_floating_point_v<Value>) {
        if (numbers->standardAsExample) allowed += ", e.g. " + setting_text::Number(standard);
      }
    }
    return allowed;
  }

  // "table|csv|json"
  std::string NamesJoined(std::string_view separator) const {
    std::string joined;
    for (const NamedValue<Value>& named : names) {
      if (!joined.empty()) joined += separator;
      joined += named.name;
    }
    return joined;
  }

  // "pyramid or rectangle", "5%, 10%, 20% or 40%"
  std::string NamesInWords() const {
    std::string words;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i > 0) words += i + 1 == names.size() ? " or " : ", ";
      words += names[i].name;
    }
    return words;
  }

  // The one line that refuses a text; who names the option or field it was given as. A
  // setting of numbers alone calls a text it refuses out of range.
  std::string Refusal(std::string_view who, std::string_view text) const {
    return setting_text::Refusal(who, text, names.empty() ? "is out of range" : "is not allowed",
                                 Allowed());
  }
};

// A setting whose value is N numbers counted from 1 (a level's head-count, a category's
// weight), given by a name or as the numbers themselves parted by '/', a separator the lists
// of combinations do not use: "500/350/200/150/100/74/40/10". Each number lies within its
// range, and the numbers together pass the setting's check (a sum the tables need).
template <class Number, std::size_t N>
struct ListSetting {
  using ValueType = std::array<Number, N + 1>;  // [1..N]; [0] unused and 0

  std::string_view option;
  std::string_view field;
  std::span<const NamedValue<ValueType>> names;
  ValueType standard;
  Number low;  // each number's range
  Number high;
  std::string_view description;  // "8 head-counts from level 1 up, ..., adding up to 1424"
  bool (*together)(const ValueType& value) = nullptr;  // the numbers' check as a whole

  static constexpr char kSeparator = '/';

  constexpr const ValueType* Find(std::string_view name) const {
    for (const NamedValue<ValueType>& named : names) {
      if (named.name == name) return &named.value;
    }
    return nullptr;
  }

  constexpr int StandardIndex() const {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i].value == standard) return static_cast<int>(i);
    }
    return -1;
  }

  std::optional<ValueType> Read(std::string_view text) const {
    if (const ValueType* named = Find(text)) return *named;
    ValueType value{};
    std::size_t count = 0;
    while (true) {
      const std::size_t end = text.find(kSeparator);
      if (++count > N) return std::nullopt;
      const std::optional<Number> number = ReadNumber(text.substr(0, end));
      if (!number || *number < low || *number > high) return std::nullopt;
      value[count] = *number;
      if (end == std::string_view::npos) break;
      text.remove_prefix(end + 1);
    }
    if (count != N || (together != nullptr && !together(value))) return std::nullopt;
    return value;
  }

  // Its name, or its numbers parted by '/'.
  std::string TextOf(const ValueType& value) const {
    for (const NamedValue<ValueType>& named : names) {
      if (named.value == value) return std::string(named.name);
    }
    std::string text;
    for (std::size_t i = 1; i <= N; ++i) {
      if (i > 1) text += kSeparator;
      if constexpr (std::is_floating_point_v<Number>) {
        text += setting_text::Number(value[i]);
      } else {
        text += std::to_string(value[i]);
      }
    }
    return text;
  }
  std::string NameOf(const ValueType& value) const { return TextOf(value); }
  std::string StandardText() const { return TextOf(standard); }

  // "pyramid, rectangle, 8 head-counts ..."
  std::string Allowed() const {
    std::string allowed;
    for (const NamedValue<ValueType>& named : names)
      allowed.append(named.name).append(", ");
    return allowed.append(description);
  }

  std::string NamesInWords() const {
    std::string words;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i > 0) words += i + 1 == names.size() ? " or " : ", ";
      words += names[i].name;
    }
    return words;
  }

  std::string Refusal(std::string_view who, std::string_view text) const {
    return setting_text::Refusal(who, text, "is not allowed", Allowed());
  }

 private:
  static std::optional<Number> ReadNumber(std::string_view text) {
    if constexpr (std::is_floating_point_v<Number>) {
      return ReadDecimal(text);
    } else {
      const std::optional<std::uint64_t> digits = ReadDigits(text);
      if (!digits || *digits > static_cast<std::uint64_t>(std::numeric_limits<Number>::max()))
        return std::nullopt;
      return static_cast<Number>(*digits);
    }
  }
};

// A whole-number setting: a count with its limits, or a seed.
template <class Whole>
struct WholeSetting {
  using ValueType = Whole;

  std::string_view option;  // "--jobs"
  std::string_view field;   // "jobs"
  Whole low;
  Whole high;
  Whole standard = low;

  // The same setting with another standard value, for a tool whose own it is.
  constexpr WholeSetting WithStandard(Whole value) const {
    WholeSetting setting = *this;
    setting.standard = value;
    return setting;
  }

  constexpr bool Holds(std::uint64_t value) const {
    return value >= static_cast<std::uint64_t>(low) && value <= static_cast<std::uint64_t>(high);
  }

  std::optional<Whole> Read(std::string_view text) const {
    const std::optional<std::uint64_t> digits = ReadDigits(text);
    if (!digits || !Holds(*digits)) return std::nullopt;
    return static_cast<Whole>(*digits);
  }

  std::string StandardText() const { return std::to_string(standard); }

  // "a whole number from 1 to 100000000"
  std::string Allowed() const {
    return "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
  }

  std::string Refusal(std::string_view who, std::string_view text) const {
    return setting_text::Refusal(who, text, "is not allowed", Allowed());
  }
};

}  // namespace ct
