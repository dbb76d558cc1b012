// A model's settings as one schema: the ordered list of its settings, each row its setting's
// table, the member of the model's settings it sets, whether it varies by combination (a
// list, one combination per value) or is one value for the whole job set, and how the
// front ends show it. Every front end makes what it needs of a model's settings from its
// schema alone: the tools' options, help and reading, the files' fields and columns, the
// experiment page's form, plan and workers' inputs, the windows' standard values. The order
// of the rows is the order of the combinations: the first setting varies slowest.
//
// Reading follows the tools: the settings are read last first, so that a command line or an
// address with several faults is always refused for the same one, and a row's rule across
// settings is checked for each of its values as soon as its list is read, with the settings
// below it already known.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/number_text.h"
#include "common/setting_lists.h"
#include "common/setting_table.h"

namespace ct {

// Whether a setting takes a list of values, each a combination of its own, or one value for
// every combination of the job set.
enum class Varies { ByCombination, ByJobSet };

// Where the tools' CSV puts a setting's column: with the settings that lead each row, or at
// its end, after the statistics (where a setting added later went, so that no column moved).
enum class CsvColumn { Leading, Trailing };

// How a combination's name shows the setting: its value ("pyramid", "7.25 points"), its field
// and value ("turnover 0.15"), or not at all (a setting every combination shares).
enum class InLabel { Value, FieldAndValue, Left };

// How a table's heading shows it: "bias 4.58", "1000 runs", or not at all.
enum class InHeading { FieldAndValue, ValueAndField, Left };

// Whether a job set's files, headings, names and command lines always show the setting, or
// only where some combination gives it a value other than its standard one (a setting added
// later, so that a job set that leaves it alone is written as before). A record without it
// reads as its standard value.
enum class Written { Always, WhereGiven };

// How a setting is shown, beside its table's names and ranges.
struct SettingLook {
  std::string_view label;  // the experiment page's field: "Shapes", "Period limit"
  std::string_view what;   // the tools' help, before what it allows: "the organisation's shape"
  CsvColumn column = CsvColumn::Leading;
  InLabel inLabel = InLabel::Value;
  InHeading inHeading = InHeading::FieldAndValue;
  Written written = Written::Always;
};

// A rule across settings, checked for each value of its row: the line that refuses the value,
// given as `item`, or none. It may read the rows below its own that vary by job set.
template <class Settings, class Value>
using SettingRule = std::optional<std::string> (*)(const Value& value, std::string_view item,
                                                   const Settings& below, Naming naming);

template <class Settings, class Table>
struct SchemaField {
  using Value = typename Table::ValueType;

  const Table* table;
  Value Settings::*member;
  Varies varies;
  SettingLook look;
  SettingRule<Settings, Value> rule = nullptr;
};

template <class Settings, class... Tables>
struct SettingsSchema {
  using SettingsType = Settings;
  static constexpr std::size_t kFields = sizeof...(Tables);

  std::tuple<SchemaField<Settings, Tables>...> fields;
};

// The rows of a model's schema, made with the model's settings named once.
template <class Settings>
struct SchemaOf {
  template <class Table>
  static constexpr SchemaField<Settings, Table> Field(
      const Table& table, typename Table::ValueType Settings::*member, Varies varies,
      SettingLook look, SettingRule<Settings, typename Table::ValueType> rule = nullptr) {
    return {&table, member, varies, look, rule};
  }

  template <class... Tables>
  static constexpr SettingsSchema<Settings, Tables...> Make(SchemaField<Settings, Tables>... rows) {
    return {{rows...}};
  }
};

// Calls f(row) for every row, first to last.
template <class Schema, class F>
constexpr void ForEachField(const Schema& schema, F&& f) {
  std::apply([&](const auto&... rows) { (f(rows), ...); }, schema.fields);
}

// Calls f(row) for every row, last to first.
template <class Schema, class F>
constexpr void ForEachFieldBackward(const Schema& schema, F&& f) {
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (f(std::get<Schema::kFields - 1 - I>(schema.fields)), ...);
  }
  (std::make_index_sequence<Schema::kFields>{});
}

// The row of a field's name; f(row) is called for it. False where no row has that name.
template <class Schema, class F>
bool WithField(const Schema& schema, std::string_view field, F&& f) {
  bool found = false;
  ForEachField(schema, [&](const auto& row) {
    if (!found && row.table->field == field) {
      found = true;
      f(row);
    }
  });
  return found;
}

// -- the rows a job set shows ----------------------------------------------------------------

// The rows of a schema that a job set's files, headings, names and command lines show: every
// row written always, and a row written where given wherever a combination gives it a value
// other than its standard one.
class ShownFields {
 public:
  static ShownFields All() { return ShownFields(~std::uint64_t{0}); }
  static ShownFields None() { return ShownFields(0); }
  bool Shows(std::size_t row) const { return (rows_ >> row) & 1u; }
  void Show(std::size_t row) { rows_ |= std::uint64_t{1} << row; }

 private:
  explicit ShownFields(std::uint64_t rows) : rows_(rows) {}

  std::uint64_t rows_ = 0;
};

template <class Schema, class Settings>
ShownFields ShownIn(const Schema& schema, std::span<const Settings> combinations) {
  static_assert(Schema::kFields <= 64);
  ShownFields shown = ShownFields::None();
  std::size_t index = 0;
  ForEachField(schema, [&](const auto& row) {
    bool show = row.look.written == Written::Always;
    for (const Settings& settings : combinations)
      show = show || !(settings.*row.member == row.table->standard);
    if (show) shown.Show(index);
    ++index;
  });
  return shown;
}
template <class Schema, class Settings>
ShownFields ShownIn(const Schema& schema, const std::vector<Settings>& combinations) {
  return ShownIn(schema, std::span<const Settings>(combinations));
}
// One combination alone.
template <class Schema>
ShownFields ShownIn(const Schema& schema, const typename Schema::SettingsType& settings) {
  return ShownIn(schema, std::span<const typename Schema::SettingsType>(&settings, 1));
}

// Of the rows shown, those written only where given: what a file that has always had its own
// set of a model's settings adds at the end of its rows.
template <class Schema>
ShownFields WhereGivenOf(const Schema& schema, ShownFields shown) {
  ShownFields kept = ShownFields::None();
  std::size_t index = 0;
  ForEachField(schema, [&](const auto& row) {
    if (row.look.written == Written::WhereGiven && shown.Shows(index)) kept.Show(index);
    ++index;
  });
  return kept;
}

// Calls f(row) for every row the job set shows, first to last.
template <class Schema, class F>
void ForEachShownField(const Schema& schema, ShownFields shown, F&& f) {
  std::size_t index = 0;
  ForEachField(schema, [&](const auto& row) {
    if (shown.Shows(index++)) f(row);
  });
}

// -- values as text ------------------------------------------------------------------------

// A value as the user gives it: its name where it has one, else its number (or percentage).
template <class Value>
std::string GivenText(const Setting<Value>& setting, const Value& value) {
  return setting.TextOf(value);
}
template <class Number, std::size_t N>
std::string GivenText(const ListSetting<Number, N>& setting,
                      const typename ListSetting<Number, N>::ValueType& value) {
  return setting.TextOf(value);
}
template <class Whole>
std::string GivenText(const WholeSetting<Whole>&, const Whole& value) {
  return std::to_string(value);
}

// A value as the tools' files write it: a setting that takes plain numbers by its number, one
// of names (and percentages, or lists of numbers) as it is given, a count as a whole number.
template <class Value>
std::string RecordText(const Setting<Value>& setting, const Value& value) {
  if constexpr (std::is_floating_point_v<Value>) {
    if (setting.WritesNumbers()) return ShortestText(value);
  }
  return setting.TextOf(value);
}
template <class Number, std::size_t N>
std::string RecordText(const ListSetting<Number, N>& setting,
                       const typename ListSetting<Number, N>::ValueType& value) {
  return setting.TextOf(value);
}
template <class Whole>
std::string RecordText(const WholeSetting<Whole>&, const Whole& value) {
  return std::to_string(value);
}

// A value in a combination's name: its name, or its number with the setting's unit.
template <class Value>
std::string LabelText(const Setting<Value>& setting, const Value& value) {
  std::string text = GivenText(setting, value);
  if (setting.Find(text) == nullptr && !setting.unit.empty()) text.append(" ").append(setting.unit);
  return text;
}
template <class Number, std::size_t N>
std::string LabelText(const ListSetting<Number, N>& setting,
                      const typename ListSetting<Number, N>::ValueType& value) {
  return GivenText(setting, value);
}
template <class Whole>
std::string LabelText(const WholeSetting<Whole>& setting, const Whole& value) {
  return GivenText(setting, value);
}

// The values of a list as the user gives them, comma-separated: what the address and the
// equivalent command line show.
template <class Table, class Value>
std::string ListText(const Table& table, const std::vector<Value>& values) {
  std::string text;
  for (const Value& value : values) {
    if (!text.empty()) text += ',';
    text += GivenText(table, value);
  }
  return text;
}

// What a row allows, as its refusals say it ("pyramid, rectangle, or a comma-separated list of
// them"), and its help: what it is, then what it allows.
template <class Table>
std::string AllowedText(const Table& table, Varies varies) {
  const std::string allowed = table.Allowed();
  return varies == Varies::ByCombination ? ListAllowed(allowed) : allowed;
}
template <class Table>
std::string HelpText(const Table& table, Varies varies, const SettingLook& look) {
  return std::string(look.what) + ": " + AllowedText(table, varies);
}

// -- reading a job set's settings -----------------------------------------------------------

// The settings of a job set as read: its combinations in order, and each row's values as the
// user gives them (a list, or the one value), by row.
template <class Settings>
struct SettingsRead {
  std::vector<Settings> combinations;
  std::vector<std::string> texts;  // row by row, in the schema's order
};

namespace schema_reading {

// One row's values while the rows are read: the list, or the one value.
template <class Value>
struct RowValues {
  std::vector<Value> values;
};

}  // namespace schema_reading

// Reads every row's text (given(field), or the setting's standard value where it gives none)
// last row first, checking each row's rule as its list is read, into the combinations in
// the schema's order. The refusal names the setting as the front end does.
template <class Schema, class Given>
Reading<SettingsRead<typename Schema::SettingsType>> ReadSettings(const Schema& schema,
                                                                  Given&& given, Naming naming) {
  using Settings = typename Schema::SettingsType;
  using Result = Reading<SettingsRead<Settings>>;
  Settings below{};  // the rows read so far that vary by job set
  std::optional<std::string> refusal;
  auto values = std::apply(
      [](const auto&... rows) {
        return std::make_tuple(
            schema_reading::RowValues<typename std::decay_t<decltype(rows)>::Value>{}...);
      },
      schema.fields);
  std::vector<std::string> texts(Schema::kFields);

  [&]<std::size_t... I>(std::index_sequence<I...>) {
    const auto readRow = [&]<std::size_t Row>(std::integral_constant<std::size_t, Row>) {
      if (refusal) return;
      const auto& row = std::get<Row>(schema.fields);
      const std::optional<std::string> text = given(row.table->field);
      const std::string typed = text ? *text : row.table->StandardText();
      auto& out = std::get<Row>(values).values;
      if (row.varies == Varies::ByJobSet) {
        auto value = ReadValue(*row.table, typed, naming);
        if (!value.ok()) {
          refusal = value.refusal();
          return;
        }
        if (row.rule != nullptr) {
          if (auto line = row.rule(value.value(), typed, below, naming)) {
            refusal = std::move(*line);
            return;
          }
        }
        below.*row.member = value.value();
        out = {value.value()};
        texts[Row] = GivenText(*row.table, value.value());
        return;
      }
      auto list = ReadValueList(*row.table, typed, naming);
      if (!list.ok()) {
        refusal = list.refusal();
        return;
      }
      if (row.rule != nullptr) {
        for (std::size_t i = 0; i < list.value().values.size(); ++i) {
          if (auto line = row.rule(list.value().values[i], list.value().items[i], below, naming)) {
            refusal = std::move(*line);
            return;
          }
        }
      }
      out = list.value().values;
      texts[Row] = ListText(*row.table, out);
    };
    (readRow(std::integral_constant<std::size_t, Schema::kFields - 1 - I>{}), ...);
  }
  (std::make_index_sequence<Schema::kFields>{});
  if (refusal) return Result::Refused(std::move(*refusal));

  // Every combination of the lists, the first row varying slowest.
  SettingsRead<Settings> read;
  read.texts = std::move(texts);
  std::size_t count = 1;
  std::apply([&](const auto&... rows) { ((count *= rows.values.size()), ...); }, values);
  read.combinations.reserve(count);
  for (std::size_t index = 0; index < count; ++index) {
    Settings settings = below;
    std::size_t rest = index;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      const auto place = [&]<std::size_t Row>(std::integral_constant<std::size_t, Row>) {
        const auto& row = std::get<Row>(schema.fields);
        const auto& rowValues = std::get<Row>(values).values;
        settings.*row.member = rowValues[rest % rowValues.size()];
        rest /= rowValues.size();
      };
      (place(std::integral_constant<std::size_t, Schema::kFields - 1 - I>{}), ...);
    }
    (std::make_index_sequence<Schema::kFields>{});
    read.combinations.push_back(settings);
  }
  return Result::Of(std::move(read));
}

// One job's settings, each row a single value (no lists), as a page hands them over: every row
// read in the schema's order, the first refused named, then the rules across rows.
template <class Schema, class Given>
Reading<typename Schema::SettingsType> ReadSingleSettings(const Schema& schema, Given&& given,
                                                          Naming naming) {
  using Settings = typename Schema::SettingsType;
  Settings settings{};
  std::optional<std::string> refusal;
  std::vector<std::string> typed;
  ForEachField(schema, [&](const auto& row) {
    const std::optional<std::string> text = given(row.table->field);
    typed.push_back(text ? *text : row.table->StandardText());
    auto value = ReadValue(*row.table, typed.back(), naming);
    if (!value.ok()) {
      if (!refusal) refusal = value.refusal();
      return;
    }
    settings.*row.member = value.value();
  });
  std::size_t index = 0;
  ForEachField(schema, [&](const auto& row) {
    const std::string& item = typed[index++];
    if (refusal || row.rule == nullptr) return;
    refusal = row.rule(settings.*row.member, Trimmed(item), settings, naming);
  });
  if (refusal) return Reading<Settings>::Refused(std::move(*refusal));
  return Reading<Settings>::Of(settings);
}

// -- what the front ends show ----------------------------------------------------------------

// A combination's name in legends: "pyramid, 7.25 points, turnover 0.15", "rate 5%, bell";
// the rows its job set shows (by default, those this combination shows).
template <class Schema>
std::string CombinationLabel(const Schema& schema, const typename Schema::SettingsType& settings,
                             ShownFields shown) {
  std::string label;
  ForEachShownField(schema, shown, [&](const auto& row) {
    if (row.look.inLabel == InLabel::Left) return;
    if (!label.empty()) label += ", ";
    if (row.look.inLabel == InLabel::FieldAndValue) label.append(row.table->field).append(" ");
    label += LabelText(*row.table, settings.*row.member);
  });
  return label;
}

template <class Schema>
std::string CombinationLabel(const Schema& schema, const typename Schema::SettingsType& settings) {
  return CombinationLabel(schema, settings, ShownIn(schema, settings));
}

// The settings in a table's heading: "shape pyramid, bias 4.58, turnover 0.15", "rate 10%,
// dist bell, 1000 runs".
template <class Schema>
std::string HeadingText(const Schema& schema, const typename Schema::SettingsType& settings,
                        ShownFields shown) {
  std::string heading;
  ForEachShownField(schema, shown, [&](const auto& row) {
    if (row.look.inHeading == InHeading::Left) return;
    if (!heading.empty()) heading += ", ";
    const std::string value = RecordText(*row.table, settings.*row.member);
    const std::string field(row.table->field);
    heading +=
        row.look.inHeading == InHeading::FieldAndValue ? field + " " + value : value + " " + field;
  });
  return heading;
}

// The CSV's setting columns of one place, and a combination's values in them, each
// comma-separated; empty where no setting has its column there.
template <class Schema>
std::string CsvSettingNames(const Schema& schema, CsvColumn column, ShownFields shown) {
  std::string names;
  ForEachShownField(schema, shown, [&](const auto& row) {
    if (row.look.column != column) return;
    if (!names.empty()) names += ',';
    names += row.table->field;
  });
  return names;
}
template <class Schema>
std::string CsvSettingValues(const Schema& schema, const typename Schema::SettingsType& settings,
                             CsvColumn column, ShownFields shown) {
  std::string values;
  ForEachShownField(schema, shown, [&](const auto& row) {
    if (row.look.column != column) return;
    if (!values.empty()) values += ',';
    values += RecordText(*row.table, settings.*row.member);
  });
  return values;
}

}  // namespace ct
