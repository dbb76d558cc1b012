// A combination's settings as the tools' files hold them, made from the model's schema: an
// object with a field for each row, a setting that takes numbers as its number, one of names
// alone as its name, a count as a whole number; and read back through each row's table, so a
// value the tool would not have written is refused naming the field.
#pragma once

#include <type_traits>

#include <nlohmann/json.hpp>

#include "common/report/record_reader.h"
#include "common/settings_schema.h"

namespace ct::report {

template <class Value>
nlohmann::json RecordValue(const Setting<Value>& setting, const Value& value) {
  if constexpr (std::is_floating_point_v<Value>) {
    if (setting.numbers) return value;
  }
  return setting.NameOf(value);
}
template <class Whole>
nlohmann::json RecordValue(const WholeSetting<Whole>&, const Whole& value) {
  return value;
}

template <class Value>
Value ReadRecordValue(const Record& record, const Setting<Value>& setting) {
  if constexpr (std::is_floating_point_v<Value>) {
    if (setting.numbers) return record.Number(setting);
  }
  return record.Named(setting);
}
template <class Whole>
Whole ReadRecordValue(const Record& record, const WholeSetting<Whole>& setting) {
  return record.Count(setting);
}

template <class Schema>
nlohmann::json SettingsRecord(const Schema& schema, const typename Schema::SettingsType& settings) {
  nlohmann::json record = nlohmann::json::object();
  ForEachField(schema, [&](const auto& row) {
    record[std::string(row.table->field)] = RecordValue(*row.table, settings.*row.member);
  });
  return record;
}

// Throws RecordError naming the field at fault.
template <class Schema>
typename Schema::SettingsType SettingsFromRecord(const Schema& schema, const Record& record) {
  typename Schema::SettingsType settings{};
  ForEachField(schema, [&](const auto& row) {
    settings.*row.member = ReadRecordValue(record.Field(row.table->field), *row.table);
  });
  return settings;
}

}  // namespace ct::report
