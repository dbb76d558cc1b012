// Reading the records of a partial result, which may have been cut short, edited or come
// from anywhere: every field is looked up and checked for its kind and range here, and a
// refusal names the field as a path from the top of the file ("combinations[1].jobs[4].women")
// and says what is wrong with it in the tools' own words, never in the JSON library's. A
// setting is read through its table. Refusals are exceptions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <type_traits>

#include <nlohmann/json.hpp>

#include "common/setting_table.h"

namespace ct::report {

// A field that is missing or not what a partial result holds there.
class RecordError : public std::runtime_error {
 public:
  RecordError(const std::string& field, const std::string& problem);
  const std::string& field() const { return field_; }

 private:
  std::string field_;
};

// A value of a partial result and where it stands in the file.
class Record {
 public:
  // The whole file; its fields are named from the top.
  explicit Record(const nlohmann::json& value) : value_(value) {}
  // A part of something larger, named by its path there ("combinations[2].jobs").
  Record(const nlohmann::json& value, std::string path) : value_(value), path_(std::move(path)) {}

  const std::string& path() const { return path_; }
  const nlohmann::json& json() const { return value_; }

  // The field of an object; refused if this is no object or the field is missing.
  Record Field(std::string_view name) const;
  std::optional<Record> OptionalField(std::string_view name) const;
  // An array's length, refused if this is no array (or not of the length required).
  std::size_t Length() const;
  std::size_t Length(std::size_t required) const;
  Record Item(std::size_t index) const;

  // The value itself, refused if of another kind or outside the range.
  std::int64_t Whole(std::int64_t low, std::int64_t high) const;
  std::uint64_t Unsigned(const std::string& allowed) const;  // 0 .. 2^64 - 1
  double Real() const;                                       // any finite number
  std::string Text() const;
  bool Flag() const;

  // A setting's value through its table: one of its names ("is 'circle', not pyramid or
  // rectangle"), a number in its range, or a whole number within its limits.
  template <class Value>
  Value Named(const Setting<Value>& setting) const {
    const std::string name = Text();
    const Value* value = setting.Find(name);
    if (value == nullptr) Refuse("is '" + name + "', not " + setting.NamesInWords());
    return *value;
  }
  double Number(const Setting<double>& setting) const {
    const double value = Real();
    if (!setting.numbers || !setting.numbers->Holds(value))
      Refuse("is out of range; allowed: " +
             std::string(setting.numbers ? setting.numbers->description : setting.Allowed()));
    return value;
  }
  template <class Integer>
  Integer Count(const WholeSetting<Integer>& setting) const {
    if constexpr (std::is_same_v<Integer, std::uint64_t>) {
      const std::uint64_t value = Unsigned(setting.Allowed());
      if (!setting.Holds(value))
        Refuse("is " + std::to_string(value) + ", not " + setting.Allowed());
      return value;
    } else {
      return static_cast<Integer>(Whole(setting.low, setting.high));
    }
  }

  // Refuses this field: "<path> <problem>", e.g. "combinations[0].settings.shape is
  // 'circle', not pyramid or rectangle".
  [[noreturn]] void Refuse(const std::string& problem) const;

 private:
  const nlohmann::json& value_;
  std::string path_;  // empty for the whole file
};

}  // namespace ct::report
