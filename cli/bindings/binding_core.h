// What the Python module and the R package share: a tool's report and each job's records for
// keyword arguments, by the tools' own command line and core. Each argument is turned into the
// tool's option (max_periods -> --max-periods), its text in the tools' list grammar, and read
// by the tool's own options, so that the texts, the refusals and the numbers are the tool's.
// Standard C++ only, so that a binding's glue sees none of the tools' headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ct::bindings {

// A keyword argument: its name and its value as the tools' option takes it ("0.15,0.3");
// compare takes "true" or "false".
struct Argument {
  std::string keyword;
  std::string text;
};
using Arguments = std::vector<Argument>;

// An argument the tool refuses; the message is the tool's own line.
class BadArgument : public std::invalid_argument {
 public:
  explicit BadArgument(const std::string& message) : std::invalid_argument(message) {}
};

// The run was stopped by the binding's interrupt (Ctrl-C), once every worker had stopped.
class RunInterrupted : public std::runtime_error {
 public:
  RunInterrupted() : std::runtime_error("interrupted") {}
};

// Asked on the calling thread a few times a second while the jobs run; true stops the run.
using InterruptCheck = std::function<bool()>;

// A model as a binding offers it: its name there (its tool's without "-cli": "clarvel",
// "tamsel"), its tool and title, and what each keyword is, allows and stands at unless given,
// from the model's schema and the run options, in the tool's order.
struct KeywordHelp {
  std::string keyword;
  std::string help;      // "the organisation's shape: pyramid, rectangle, or a ... list of them"
  std::string standard;  // its standard value as the tool takes it; empty: none
};
struct ModelHelp {
  std::string name;
  std::string tool;
  std::string title;
  std::string description;  // the tool's
  std::vector<KeywordHelp> keywords;
};
// Every model of the registry, in its order.
std::vector<ModelHelp> Models();

// A number as a tool's option is given it: a whole number by its digits (100000, not 1e+05),
// any other by the shortest text that reads back as the same value.
std::string NumberText(double value);

// The tool's report of the job set (format csv, json or table), as the tool writes it; the
// model named as Models() names it (BadArgument for any other name).
std::string ReportText(std::string_view model, const Arguments& arguments,
                       const InterruptCheck& check);

// A column of the jobs' table: numbers, or texts.
struct Column {
  std::string name;
  bool numeric = true;
  bool whole = false;  // numbers that are whole: counts, combinations, jobs
  std::vector<double> numbers;
  std::vector<std::string> texts;
};

// Each job's records in long form: one row per job and recorded value, with the combination
// (from 1), each setting, the job (from 0, as the tools' files count them), the record's name
// ("women:2" of level 2, "M:1:3" of group 1 and period 3; a twin's under the tool's field,
// "no_bias.women:2") and its value. The seed is the job set's.
struct JobTable {
  std::uint64_t seed = 0;
  std::size_t rows = 0;
  std::vector<Column> columns;
};
JobTable JobRecords(std::string_view model, const Arguments& arguments,
                    const InterruptCheck& check);

}  // namespace ct::bindings
