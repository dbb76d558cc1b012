// A job's raw result as a record of a shard's partial result and of a page's worker, made
// from the model's record schema: one row a field of the result, a whole number or a real,
// once per job or a list over the model's places (first axis slowest), or the mark of a job
// stopped before it ended, written only where it was. Read back through the same rows, each
// value checked for what a job can leave, so a record the tools would not have written is
// refused naming the field.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/report/measures.h"
#include "common/report/record_reader.h"

namespace ct::report {

// A whole number within [low, high], any finite number, or the mark "unfinished": true that
// a record carries only for a job stopped before it ended (its value 1; 0 for one that ended).
enum class FieldKind { Whole, Real, UnfinishedMark };

template <class JobResult>
struct RecordField {
  std::string_view name;  // "women"
  bool perPlace = false;
  FieldKind kind = FieldKind::Real;
  std::int64_t low = 0;  // a whole number's range
  std::int64_t high = 0;
  double (*get)(const JobResult& job, const Place& place) = nullptr;
  void (*set)(JobResult& job, const Place& place, double value) = nullptr;
};

// `fields`: the model's rows, a list of RecordField<JobResult>.
template <class JobResult, class Fields, class Settings>
nlohmann::json ResultRecord(const Fields& fields, const Places<Settings>& places,
                            const JobResult& job) {
  const auto value = [](const RecordField<JobResult>& field, double number) {
    return field.kind == FieldKind::Whole ? nlohmann::json(static_cast<std::int64_t>(number))
                                          : nlohmann::json(number);
  };
  nlohmann::json record = nlohmann::json::object();
  for (const RecordField<JobResult>& field : fields) {
    const std::string name(field.name);
    if (field.kind == FieldKind::UnfinishedMark) {
      if (field.get(job, Place{}) != 0.0) record[name] = true;
    } else if (!field.perPlace) {
      record[name] = value(field, field.get(job, Place{}));
    } else {
      nlohmann::json list = nlohmann::json::array();
      for (int i = 0; i < places.Count(); ++i)
        list.push_back(value(field, field.get(job, places.At(i))));
      record[name] = std::move(list);
    }
  }
  return record;
}

// Throws RecordError naming the field at fault.
template <class JobResult, class Fields, class Settings>
JobResult ResultFromRecord(const Fields& fields, const Places<Settings>& places,
                           const Record& record) {
  JobResult job{};
  const auto read = [](const RecordField<JobResult>& field, const Record& value) {
    return field.kind == FieldKind::Whole ? static_cast<double>(value.Whole(field.low, field.high))
                                          : value.Real();
  };
  for (const RecordField<JobResult>& field : fields) {
    if (field.kind == FieldKind::UnfinishedMark) {
      const std::optional<Record> mark = record.OptionalField(field.name);
      field.set(job, Place{}, mark && mark->Flag() ? 1.0 : 0.0);
    } else if (!field.perPlace) {
      field.set(job, Place{}, read(field, record.Field(field.name)));
    } else {
      const Record list = record.Field(field.name);
      list.Length(static_cast<std::size_t>(places.Count()));
      for (int i = 0; i < places.Count(); ++i)
        field.set(job, places.At(i), read(field, list.Item(static_cast<std::size_t>(i))));
    }
  }
  return job;
}

}  // namespace ct::report
