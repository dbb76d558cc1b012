/*
 * Builds the R package's generated files as strings in memory: the R functions, the NAMESPACE and
 * the Rd help pages. RPackageTexts reads the models once, passes the whole list to one generator
 * for each package-wide file, and calls HelpPage twice per model. The names ending in _report and
 * _jobs are put together separately in Functions, Namespace, HelpPage and PackagePage, so a change
 * to that scheme has to reach all four. Signature serves both the R code and the usage section,
 * which keeps the two alike.
 */
#include "cli/bindings/r_package_texts.h"

#include <string_view>

#include "cli/bindings/binding_core.h"

namespace ct::bindings {

namespace {

// A text in an Rd file: its special characters escaped.
std::string Rd(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    // An unescaped % starts a comment in Rd and hides the rest of its line, and a stray brace
    // upsets the nesting. The input is read once, so an added backslash is not escaped again: "5%"
    // becomes "5\%".
    if (c == '%' || c == '{' || c == '}' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// "..., shape = NULL, bias = NULL, ...": every keyword, each NULL (not given) unless passed,
// after the dots so that each must be given by its name; an argument without one falls into
// the dots and is refused by the tool's core.
std::string Signature(const ModelHelp& model) {
  std::string text = "...";
  for (const KeywordHelp& keyword : model.keywords)
    text += ", " + keyword.keyword + " = NULL";
  return text;
}

// The given arguments as a list, NULL ones as not given, and any others passed on for the
// tool to refuse.
std::string Arguments(const ModelHelp& model) {
  // R's list() keeps an element that is NULL, so a setting left out still arrives under its name
  // and ArgumentsOf in the package's C++ code skips it there. For shape and bias the text is
  // c(list(...), list(shape = shape, bias = bias)).
  std::string text = "c(list(...), list(";
  for (std::size_t i = 0; i < model.keywords.size(); ++i)
    text += (i > 0 ? ", " : "") + model.keywords[i].keyword + " = " + model.keywords[i].keyword;
  return text + "))";
}

std::string Functions(const std::vector<ModelHelp>& models) {
  std::string text =
      "# Made by the build from the models' settings: each function passes its named "
      "arguments,\n# each a value or a vector, to the tools' own command line and core; a "
      "refused value\n# stops with the tool's one-line message.\n";
  for (const ModelHelp& model : models) {
    for (const char* kind : {"report", "jobs"}) {
      // The kind picks the native routine as well as the function's name: "report" calls ct_report
      // and "jobs" calls ct_jobs, which must match the names registered in kCallMethods. They are
      // written as R variables, without quotes; the useDynLib line in the NAMESPACE defines them.
      text += "\n" + model.name + "_" + kind + " <- function(" + Signature(model) + ") {\n" +
              "  .Call(ct_" + kind + ", \"" + model.name + "\", " + Arguments(model) + ")\n}\n";
    }
  }
  return text;
}

// Emptiness of the list so far decides on the comma, so that it comes out right across both loops.
// With .registration = TRUE the registered routines become R variables, and the import from Rcpp
// has R load that package's namespace before this one is used.
std::string Namespace(const std::vector<ModelHelp>& models) {
  std::string exports;
  for (const ModelHelp& model : models) {
    for (const char* kind : {"report", "jobs"})
      exports += (exports.empty() ? "" : ", ") + model.name + "_" + kind;
  }
  return "useDynLib(clarveltamsel, .registration = TRUE)\nimportFrom(Rcpp, evalCpp)\nexport(" +
         exports + ")\n";
}

std::string ArgumentItems(const ModelHelp& model) {
  std::string text;
  for (const KeywordHelp& keyword : model.keywords) {
    text += "\\item{" + keyword.keyword + "}{" + Rd(keyword.help);
    // The sentence on the standard value is left out where there is none. The closing full stop is
    // added after either form.
    if (!keyword.standard.empty()) text += ". Not given: \\code{" + Rd(keyword.standard) + "}";
    text += ".";
    text += "}\n";
  }
  return "\\item{...}{Any other argument, or one without its name, is refused with the tool's "
         "message.}\n" +
         text;
}

// The flag chooses the title, the value section and the example; the other sections are the same
// for both kinds. Texts from the model pass through Rd, while names go in as they are, because
// they must equal the R identifiers.
std::string HelpPage(const ModelHelp& model, bool report) {
  const std::string name = model.name + (report ? "_report" : "_jobs");
  std::string text = "\\name{" + name + "}\n\\alias{" + name + "}\n";
  text += report ? "\\title{" + Rd(model.title) + " job sets: the report of \\code{" +
                       Rd(model.tool) + "}}\n"
                 : "\\title{" + Rd(model.title) + " job sets: each job's records}\n";
  text += "\\description{\n" + Rd(model.description) +
          " The jobs run in process on the core of \\code{" + Rd(model.tool) +
          "}, on every core unless \\code{threads} says otherwise.\n}\n";
  text += "\\usage{\n" + name + "(" + Signature(model) + ")\n}\n";
  text += "\\arguments{\n" + ArgumentItems(model) + "}\n";
  text += report ? "\\value{The report as one character string: byte for byte what \\code{" +
                       Rd(model.tool) +
                       "} writes for the same options (format \\code{\"table\"} unless given).}\n"
                 : "\\value{A data frame with one row per job and recorded value: the columns "
                   "\\code{seed} (as text, since a seed may exceed what a double holds exactly), "
                   "\\code{combination} (from 1), each setting, \\code{job} (from 0, as the "
                   "tools' files count them), \\code{record} (the field and its place, such as "
                   "\\code{\"women:2\"} or \\code{\"M:1:3\"}) and \\code{value}.}\n";
  text +=
      "\\details{\nEach argument is the tool's option without its dashes, a value or a vector "
      "of values, each value one combination. A value the tool refuses stops with the tool's "
      "own one-line message. An interrupt (Ctrl-C, Esc) stops the workers between two "
      "periods.\n}\n";
  text += "\\examples{\n";
  // R CMD check runs these examples, so each asks for just a few jobs on one thread.
  text += report ? "cat(" + name + "(jobs = 3, seed = 1, threads = 1, format = \"csv\"))\n"
                 : "head(" + name + "(jobs = 2, seed = 7, threads = 1))\n";
  return text + "}\n";
}

std::string PackagePage(const std::vector<ModelHelp>& models) {
  std::string titles;
  std::string links;
  for (std::size_t i = 0; i < models.size(); ++i) {
    // The first title gets no separator, the last " and ", those between a comma: three titles
    // read "A, B and C", two "A and B". Testing for the first one before the last keeps a single
    // model free of "and".
    titles += (i == 0 ? "" : i + 1 == models.size() ? " and " : ", ") + Rd(models[i].title);
    links += "\\code{\\link{" + models[i].name + "_report}}, \\code{\\link{" + models[i].name +
             "_jobs}}\n";
  }
  return "\\name{clarveltamsel-package}\n\\alias{clarveltamsel-package}\n\\alias{clarveltamsel}\n"
         "\\docType{package}\n\\title{" +
         titles + " job sets on the tools' own core}\n\\description{\nThe models of " + titles +
         ", run in process on the C++ core of the command-line tools: the same reports, byte "
         "for byte, and the same numbers for the same seed. See\n" +
         links + "}\n";
}

}  // namespace

std::vector<PackageFile> RPackageTexts() {
  const std::vector<ModelHelp> models = Models();
  std::vector<PackageFile> files{{"R/models.R", Functions(models)},
                                 {"NAMESPACE", Namespace(models)},
                                 {"man/clarveltamsel-package.Rd", PackagePage(models)}};
  // Two pages per model join the three fixed files, so two models give seven files in all.
  for (const ModelHelp& model : models) {
    files.push_back({"man/" + model.name + "_report.Rd", HelpPage(model, true)});
    files.push_back({"man/" + model.name + "_jobs.Rd", HelpPage(model, false)});
  }
  return files;
}

}  // namespace ct::bindings
