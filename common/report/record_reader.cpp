/*
 * Checks parsed JSON values as they are read and turns a mismatch into a RecordError carrying the
 * value's path. Field, OptionalField and Item step down to a part and extend the parent's path,
 * while Whole, Text and the other readers test the kind before they convert. A Record holds a
 * reference to its value, so the JSON document must outlive every Record made from it.
 */
#include "common/report/record_reader.h"

namespace ct::report {

namespace {

// A value as the file has it, cut short if long, for a refusal's one line.
std::string Shown(const nlohmann::json& value) {
  std::string text = value.dump();
  // Exactly 40 bytes stay whole; from 41 on, 36 are kept and the four of " ..." bring the text
  // back to 40.
  if (text.size() > 40) text = text.substr(0, 36) + " ...";
  return text;
}

}  // namespace

RecordError::RecordError(const std::string& field, const std::string& problem)
    : std::runtime_error(field.empty() ? problem : "field " + field + " " + problem),
      field_(field) {}

Record Record::Field(std::string_view name) const {
  if (!value_.is_object()) Refuse("is not an object of fields");
  std::optional<Record> field = OptionalField(name);
  const std::string path = path_.empty() ? std::string(name) : path_ + "." + std::string(name);
  // Thrown directly because Refuse would name the enclosing object and not the missing field.
  if (!field) throw RecordError(path, "is missing");
  return *field;
}

std::optional<Record> Record::OptionalField(std::string_view name) const {
  if (!value_.is_object()) Refuse("is not an object of fields");
  const auto found = value_.find(name);
  if (found == value_.end()) return std::nullopt;
  return Record(*found, path_.empty() ? std::string(name) : path_ + "." + std::string(name));
}

std::size_t Record::Length() const {
  if (!value_.is_array()) Refuse("is not a list");
  return value_.size();
}

std::size_t Record::Length(std::size_t required) const {
  const std::size_t length = Length();
  if (length != required)
    Refuse("has " + std::to_string(length) + " items, not " + std::to_string(required));
  return length;
}

Record Record::Item(std::size_t index) const {
  // Length refuses anything but an array first, so the indexing below only meets an array and an
  // index within it.
  if (index >= Length()) Refuse("has no item " + std::to_string(index));
  return Record(value_[index], path_ + "[" + std::to_string(index) + "]");
}

std::int64_t Record::Whole(std::int64_t low, std::int64_t high) const {
  const std::string allowed =
      "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
  if (value_.is_number_unsigned()) {
    const std::uint64_t value = value_.get<std::uint64_t>();
    // The upper bound is compared unsigned, before the cast: 2^64 - 1 cast first would become -1
    // and pass a range from -5 to 5. A negative high is ruled out beforehand, as its own cast
    // would make it huge.
    if (high >= 0 && value <= static_cast<std::uint64_t>(high) &&
        static_cast<std::int64_t>(value) >= low)
      return static_cast<std::int64_t>(value);
  } else if (value_.is_number_integer()) {
    const std::int64_t value = value_.get<std::int64_t>();
    if (value >= low && value <= high) return value;
  }
  Refuse("is " + Shown(value_) + ", not " + allowed);
}

std::uint64_t Record::Unsigned(const std::string& allowed) const {
  if (value_.is_number_unsigned()) return value_.get<std::uint64_t>();
  // A JSON value built from a signed integer keeps the signed kind even when it is not negative,
  // so 7 is accepted here and -1 refused.
  if (value_.is_number_integer() && value_.get<std::int64_t>() >= 0)
    return static_cast<std::uint64_t>(value_.get<std::int64_t>());
  Refuse("is " + Shown(value_) + ", not " + allowed);
}

double Record::Real() const {
  if (!value_.is_number()) Refuse("is " + Shown(value_) + ", not a number");
  return value_.get<double>();  // JSON has no infinities or NaNs
}

std::string Record::Text() const {
  if (!value_.is_string()) Refuse("is " + Shown(value_) + ", not a text");
  return value_.get<std::string>();
}

bool Record::Flag() const {
  if (!value_.is_boolean()) Refuse("is " + Shown(value_) + ", not true or false");
  return value_.get<bool>();
}

void Record::Refuse(const std::string& problem) const {
  throw RecordError(path_, problem);
}

}  // namespace ct::report
