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

}  // namespace setting_text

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
      const std::optional<double> number = ReadDecimal(text);
      if (numbers && number && numbers->Holds(*number)) return *number;
    }
    return std::nullopt;
  }

  // The value's name; "?" for a value without one.
  std::string NameOf(const Value& value) const {
    for (const NamedValue<Value>& named : names) {
      if (named.value == value) return std::string(named.name);
    }
    return "?";
  }

  // The standard value as the user would give it: its name, or the number.
  std::string StandardText() const {
    for (const NamedValue<Value>& named : names) {
      if (named.value == standard) return std::string(named.name);
    }
    if constexpr (std::is_floating_point_v<Value>) {
      return setting_text::Number(standard);
    } else {
      return "?";
    }
  }

  // "1% (2.01 points), 5% (4.58 points), a number of points >= 0"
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
