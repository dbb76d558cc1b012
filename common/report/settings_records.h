// A combination's settings as the tools' files hold them, made from the model's schema: an
// object with a field for each row, a setting that takes numbers as its number, one of names
// alone as its name, a count as a whole number; and read back through each row's table, so a
// value the tool would not have written is refused naming the field.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "common/report/record_reader.h"
#include "common/settings_schema.h"

namespace ct::report {

template <class Value>
nlohmann::json RecordValue(const Setting<Value>& setting, const Value& value) {
  if constexpr (std::is_floating_point_v<Value>) {
    if (setting.WritesNumbers()) return value;
  }
  return setting.TextOf(value);
}
template <class Number, std::size_t N>
nlohmann::json RecordValue(const ListSetting<Number, N>& setting,
                           const typename ListSetting<Number, N>::ValueType& value) {
  return setting.TextOf(value);
}
template <class Whole>
nlohmann::json RecordValue(const WholeSetting<Whole>&, const Whole& value) {
  return value;
}

// A value written as text that is more than a name: read as the table reads it.
template <class Table>
auto ReadRecordText(const Record& record, const Table& table) {
  const std::string text = record.Text();
  const auto value = table.Read(text);
  if (!value) record.Refuse("is '" + text + "', not " + table.Allowed());
  return *value;
}

template <class Value>
Value ReadRecordValue(const Record& record, const Setting<Value>& setting) {
  if constexpr (std::is_floating_point_v<Value>) {
    if (setting.WritesNumbers()) return record.Number(setting);
    if (setting.numbers) return ReadRecordText(record, setting);
  }
  return record.Named(setting);
}
template <class Number, std::size_t N>
auto ReadRecordValue(const Record& record, const ListSetting<Number, N>& setting) {
  return ReadRecordText(record, setting);
}
template <class Whole>
Whole ReadRecordValue(const Record& record, const WholeSetting<Whole>& setting) {
  return record.Count(setting);
}

// The rows the job set shows (by default, those this combination shows).
template <class Schema>
nlohmann::json SettingsRecord(const Schema& schema, const typename Schema::SettingsType& settings,
                              ShownFields shown) {
  nlohmann::json record = nlohmann::json::object();
  ForEachShownField(schema, shown, [&](const auto& row) {
    record[std::string(row.table->field)] = RecordValue(*row.table, settings.*row.member);
  });
  return record;
}
template <class Schema>
nlohmann::json SettingsRecord(const Schema& schema, const typename Schema::SettingsType& settings) {
  return SettingsRecord(schema, settings, ShownIn(schema, settings));
}

// Throws RecordError naming the field at fault. A row written only where given may be
// missing: it then takes its standard value.
template <class Schema>
typename Schema::SettingsType SettingsFromRecord(const Schema& schema, const Record& record) {
  typename Schema::SettingsType settings{};
  ForEachField(schema, [&](const auto& row) {
    if (row.look.written == Written::WhereGiven) {
      const std::optional<Record> field = record.OptionalField(row.table->field);
      settings.*row.member = field ? ReadRecordValue(*field, *row.table) : row.table->standard;
      return;
    }
    settings.*row.member = ReadRecordValue(record.Field(row.table->field), *row.table);
  });
  return settings;
}

}  // namespace ct::report
