// A model's settings on a tool's command line, made from its schema: one option for each row,
// in the schema's order, its help what the row is and allows, its standard value shown; read
// back through the schema into the job set's combinations, last option first, as the tools
// always have, refused with one line naming the option.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/common/option_values.h"
#include "common/settings_schema.h"

namespace ct::cli {

// The options' texts as typed, row by row; each starts as its setting's standard value.
using SchemaOptionTexts = std::vector<std::string>;

template <class Schema>
void AddSchemaOptions(CLI::App& app, const Schema& schema, SchemaOptionTexts& texts) {
  texts.resize(Schema::kFields);  // before any option holds on to its text
  std::size_t row = 0;
  ForEachField(schema, [&](const auto& field) {
    std::string& text = texts[row++];
    text = field.table->StandardText();
    app.add_option(std::string(field.table->option), text,
                   HelpText(*field.table, field.varies, field.look))
        ->capture_default_str();
  });
}

// The text of a field, as typed.
template <class Schema>
std::optional<std::string> TypedText(const Schema& schema, const SchemaOptionTexts& texts,
                                     std::string_view field) {
  std::size_t row = 0;
  std::optional<std::string> text;
  ForEachField(schema, [&](const auto& each) {
    if (each.table->field == field) text = texts[row];
    ++row;
  });
  return text;
}

template <class Schema>
std::vector<typename Schema::SettingsType> ReadSchemaOptions(const Schema& schema,
                                                             const SchemaOptionTexts& texts) {
  return Accepted(ReadSettings(
                      schema,
                      [&](std::string_view field) { return TypedText(schema, texts, field); },
                      Naming::Options))
      .combinations;
}

}  // namespace ct::cli
