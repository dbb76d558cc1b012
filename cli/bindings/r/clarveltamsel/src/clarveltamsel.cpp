// The R package clarveltamsel: the tools' reports as a character string and each job's records
// as a data.frame, for named arguments, each a value or a vector. While the workers run, the
// main thread looks for R's interrupts; a refused value stops with the tool's message.
#include <Rcpp.h>

#include <R_ext/Rdynload.h>

#include <string>

#include "cli/bindings/binding_core.h"

namespace {

using ct::bindings::Argument;
using ct::bindings::Arguments;

// The model as the package's functions name it (clarvel_report: "clarvel").
std::string ModelOf(SEXP name) {
  return Rcpp::as<std::string>(name);
}

// One element of a vector as the tools' option takes it.
std::string ItemText(const std::string& name, SEXP value, R_xlen_t i) {
  switch (TYPEOF(value)) {
    case STRSXP:
      if (STRING_ELT(value, i) == NA_STRING) break;
      return CHAR(STRING_ELT(value, i));
    case REALSXP:
      if (ISNAN(REAL(value)[i])) break;
      return ct::bindings::NumberText(REAL(value)[i]);
    case INTSXP:
      if (INTEGER(value)[i] == NA_INTEGER) break;
      return std::to_string(INTEGER(value)[i]);
    case LGLSXP:
      if (LOGICAL(value)[i] == NA_LOGICAL) break;
      return LOGICAL(value)[i] != 0 ? "true" : "false";
    default:
      throw ct::bindings::BadArgument(name + ": neither numbers, texts nor TRUE or FALSE");
  }
  throw ct::bindings::BadArgument(name + ": NA is not allowed");
}

// The named arguments; each vector as the tools' comma-separated list, NULL as not given.
Arguments ArgumentsOf(SEXP list) {
  Arguments arguments;
  const Rcpp::List given(list);
  if (given.size() == 0) return arguments;
  SEXP names = Rf_getAttrib(list, R_NamesSymbol);
  for (R_xlen_t a = 0; a < given.size(); ++a) {
    const std::string name = Rf_isNull(names) ? "" : CHAR(STRING_ELT(names, a));
    if (name.empty())
      throw ct::bindings::BadArgument("every argument needs its name, as in shape = \"pyramid\"");
    SEXP value = given[a];
    if (Rf_isNull(value)) continue;
    std::string text;
    for (R_xlen_t i = 0; i < Rf_xlength(value); ++i)
      text += (i > 0 ? "," : "") + ItemText(name, value, i);
    arguments.push_back(Argument{name, text});
  }
  return arguments;
}

void CheckInterrupt(void*) {
  R_CheckUserInterrupt();
}

// R's interrupt, looked for without leaving the C++ frames: a pending one ends the check's
// top-level context instead of jumping out of ours.
bool InterruptPending() {
  return R_ToplevelExec(CheckInterrupt, nullptr) == FALSE;
}

template <class F>
auto Checked(F&& f) {
  try {
    return f();
  } catch (const ct::bindings::BadArgument& error) {
    throw Rcpp::exception(error.what(), false);
  } catch (const ct::bindings::RunInterrupted&) {
    throw Rcpp::internal::InterruptedException();
  }
}

SEXP Report(SEXP model, SEXP list) {
  BEGIN_RCPP
  const std::string text = Checked([&] {
    return ct::bindings::ReportText(ModelOf(model), ArgumentsOf(list), InterruptPending);
  });
  return Rcpp::wrap(text);
  END_RCPP
}

SEXP Jobs(SEXP model, SEXP list) {
  BEGIN_RCPP
  const ct::bindings::JobTable table = Checked([&] {
    return ct::bindings::JobRecords(ModelOf(model), ArgumentsOf(list), InterruptPending);
  });
  const auto rows = static_cast<R_xlen_t>(table.rows);
  Rcpp::List columns(static_cast<R_xlen_t>(table.columns.size() + 1));
  Rcpp::CharacterVector names(columns.size());
  // A seed may exceed what a double holds exactly: it is given as its digits.
  columns[0] = Rcpp::CharacterVector(rows, std::to_string(table.seed));
  names[0] = "seed";
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    const ct::bindings::Column& column = table.columns[c];
    if (!column.numeric) {
      columns[static_cast<R_xlen_t>(c + 1)] =
          Rcpp::CharacterVector(column.texts.begin(), column.texts.end());
    } else if (column.whole) {
      Rcpp::IntegerVector numbers(rows);
      for (R_xlen_t i = 0; i < rows; ++i)
        numbers[i] = static_cast<int>(column.numbers[static_cast<std::size_t>(i)]);
      columns[static_cast<R_xlen_t>(c + 1)] = numbers;
    } else {
      columns[static_cast<R_xlen_t>(c + 1)] =
          Rcpp::NumericVector(column.numbers.begin(), column.numbers.end());
    }
    names[static_cast<R_xlen_t>(c + 1)] = column.name;
  }
  columns.attr("names") = names;
  columns.attr("row.names") = Rcpp::IntegerVector::create(NA_INTEGER, -static_cast<int>(rows));
  columns.attr("class") = "data.frame";
  return columns;
  END_RCPP
}

const R_CallMethodDef kCallMethods[] = {
    {"ct_report", reinterpret_cast<DL_FUNC>(&Report), 2},
    {"ct_jobs", reinterpret_cast<DL_FUNC>(&Jobs), 2},
    {nullptr, nullptr, 0},
};

}  // namespace

extern "C" void R_init_clarveltamsel(DllInfo* info) {
  R_registerRoutines(info, nullptr, kCallMethods, nullptr, nullptr);
  R_useDynamicSymbols(info, FALSE);
}
