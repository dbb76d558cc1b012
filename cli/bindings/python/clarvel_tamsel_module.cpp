// The Python module clarvel_tamsel: the tools' reports as text and each job's records as a
// pandas DataFrame, for keyword arguments, each a value or a list. The jobs run with the GIL
// released, on every core unless threads= says otherwise; Ctrl-C stops them.
#include <pybind11/eval.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>

#include "cli/bindings/binding_core.h"

namespace py = pybind11;

namespace {

using ct::bindings::Argument;
using ct::bindings::Arguments;
using ct::bindings::ModelHelp;

// One value as the tools' option takes it.
std::string ItemText(const std::string& keyword, py::handle value) {
  if (py::isinstance<py::bool_>(value)) return value.cast<bool>() ? "true" : "false";
  if (py::isinstance<py::str>(value)) return value.cast<std::string>();
  if (py::hasattr(value, "__index__"))
    return py::str(py::int_(py::reinterpret_borrow<py::object>(value)));
  if (py::hasattr(value, "__float__"))
    return ct::bindings::NumberText(py::float_(py::reinterpret_borrow<py::object>(value)));
  throw py::value_error(keyword + ": " + py::repr(value).cast<std::string>() +
                        " is neither a number nor a text");
}

// A value or a list of them (any iterable but a text) as the tools' comma-separated list.
std::string ArgumentText(const std::string& keyword, py::handle value) {
  if (py::isinstance<py::str>(value) || !py::isinstance<py::iterable>(value))
    return ItemText(keyword, value);
  std::string text;
  bool first = true;
  for (py::handle item : value) {
    if (!first) text += ',';
    first = false;
    text += ItemText(keyword, item);
  }
  return text;
}

Arguments ArgumentsOf(const py::kwargs& kwargs) {
  Arguments arguments;
  for (const auto& [key, value] : kwargs) {
    if (value.is_none()) continue;  // as not given
    const std::string keyword = key.cast<std::string>();
    arguments.push_back(Argument{keyword, ArgumentText(keyword, value)});
  }
  return arguments;
}

// Runs f with the GIL released; the interrupt check takes it back to look for Ctrl-C. The
// tool's refusals are ValueError, a stop the KeyboardInterrupt that asked for it.
template <class F>
auto Released(F&& f) {
  try {
    py::gil_scoped_release release;
    return f([] {
      py::gil_scoped_acquire acquire;
      return PyErr_CheckSignals() != 0;
    });
  } catch (const ct::bindings::BadArgument& error) {
    throw py::value_error(error.what());
  } catch (const ct::bindings::RunInterrupted&) {
    if (PyErr_Occurred() != nullptr) throw py::error_already_set();
    PyErr_SetNone(PyExc_KeyboardInterrupt);
    throw py::error_already_set();
  }
}

py::str Report(const std::string& model, const py::kwargs& kwargs) {
  const Arguments arguments = ArgumentsOf(kwargs);
  const std::string text = Released([&](const ct::bindings::InterruptCheck& check) {
    return ct::bindings::ReportText(model, arguments, check);
  });
  return py::str(text);
}

py::object Jobs(const std::string& model, const py::kwargs& kwargs) {
  const Arguments arguments = ArgumentsOf(kwargs);
  py::module_ pandas = py::module_::import("pandas");  // before any job runs
  const ct::bindings::JobTable table = Released([&](const ct::bindings::InterruptCheck& check) {
    return ct::bindings::JobRecords(model, arguments, check);
  });
  py::dict columns;
  py::array_t<std::uint64_t> seeds(static_cast<py::ssize_t>(table.rows));
  std::fill(seeds.mutable_data(), seeds.mutable_data() + table.rows, table.seed);
  columns["seed"] = seeds;
  for (const ct::bindings::Column& column : table.columns) {
    if (!column.numeric) {
      py::list texts(table.rows);
      for (std::size_t i = 0; i < table.rows; ++i)
        texts[i] = py::str(column.texts[i]);
      columns[py::str(column.name)] = texts;
    } else if (column.whole) {
      py::array_t<std::int64_t> numbers(static_cast<py::ssize_t>(table.rows));
      for (std::size_t i = 0; i < table.rows; ++i)
        numbers.mutable_data()[i] = static_cast<std::int64_t>(column.numbers[i]);
      columns[py::str(column.name)] = numbers;
    } else {
      columns[py::str(column.name)] =
          py::array_t<double>(static_cast<py::ssize_t>(table.rows), column.numbers.data());
    }
  }
  return pandas.attr("DataFrame")(columns);
}

// Each keyword with what it is and allows, as the tool's --help says it.
std::string KeywordList(const ModelHelp& model) {
  std::string text;
  for (const ct::bindings::KeywordHelp& keyword : model.keywords) {
    text += "\n  " + keyword.keyword + ": " + keyword.help;
    if (!keyword.standard.empty()) text += " (standard: " + keyword.standard + ")";
  }
  return text;
}

std::string ReportDoc(const ModelHelp& model) {
  return "The report " + model.tool +
         " writes for the same options, as text (format csv, json or table; table when not "
         "given). " +
         model.description +
         "\n\nEach keyword is the tool's option without its dashes (max_periods for "
         "--max-periods), a value or a list:" +
         KeywordList(model) +
         "\nA refused value raises ValueError with the tool's message; Ctrl-C stops the run.";
}

std::string JobsDoc(const ModelHelp& model) {
  return "Each job's records of " + model.title +
         " as a pandas DataFrame in long form: one row per job and recorded value, with the "
         "seed, the combination, its settings, the job (from 0), the record and its value.\n\n"
         "Keywords as for the report:" +
         KeywordList(model);
}

// A model's public function, as Python source: its settings and the run options as keyword
// arguments (each None unless given, so that a notebook completes them), and any other keyword
// passed on for the tool to refuse with its message.
std::string PublicFunction(const ModelHelp& model, const std::string& kind) {
  std::string parameters = "*";
  std::string passed;
  for (const ct::bindings::KeywordHelp& keyword : model.keywords) {
    parameters += ", " + keyword.keyword + "=None";
    passed += keyword.keyword + "=" + keyword.keyword + ", ";
  }
  const std::string name = model.name + "_" + kind;
  return "def " + name + "(" + parameters + ", **others):\n" + "    return _" + kind + "(\"" +
         model.name + "\", " + passed + "**others)\n" + name + ".__doc__ = _docs[\"" + name +
         "\"]\n";
}

}  // namespace

PYBIND11_MODULE(clarvel_tamsel, module) {
  module.doc() =
      "Job sets of every model on the tools' own core: the same reports, byte for byte, and the "
      "same numbers for the same seed.";
  module.def("_report", [](const std::string& model, const py::kwargs& kwargs) {
    return Report(model, kwargs);
  });
  module.def("_jobs", [](const std::string& model, const py::kwargs& kwargs) {
    return Jobs(model, kwargs);
  });
  py::dict docs;
  std::string source;
  for (const ModelHelp& model : ct::bindings::Models()) {
    docs[py::str(model.name + "_report")] = ReportDoc(model);
    docs[py::str(model.name + "_jobs")] = JobsDoc(model);
    source += PublicFunction(model, "report") + PublicFunction(model, "jobs");
  }
  module.attr("_docs") = docs;
  py::exec(source, module.attr("__dict__"));
}
