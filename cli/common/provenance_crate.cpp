/*
 * Turns a CrateRun into the crate's JSON and reads such a file back into a CrateRun. The JSON is a
 * flat graph of entities that point to each other by "@id"; the single CreateAction is the hub,
 * leading to the program, the options and the output files. CrateJson and ReadCrate must change
 * together, as the reader depends on which field the writer put each value in. The reader follows
 * references from the action and reports whatever does not fit as a UsageError.
 */
#include "cli/common/provenance_crate.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "cli/common/option_values.h"
#include "cli/common/sha256.h"
#include "common/report/record_reader.h"

namespace ct::cli {

namespace {

using ct::report::Record;
using ct::report::RecordError;
using nlohmann::json;

constexpr std::string_view kRoCrate = "https://w3id.org/ro/crate/1.1";
constexpr std::string_view kProcessRunCrate = "https://w3id.org/ro/wfrun/process/0.5";
constexpr std::string_view kCompleted = "http://schema.org/CompletedActionStatus";

// The form in which one entity of the graph points to another.
json Reference(std::string_view id) {
  return {{"@id", id}};
}

// "#clarvel-cli", "#clarvel_tamsel-python" for "clarvel_tamsel (Python)".
std::string ProgramId(std::string_view program) {
  // Letters are lowered and a run of other characters becomes one hyphen, so " (" adds a single
  // one; the hyphen that ")" leaves at the end is cut off below.
  std::string id(1, '#');
  for (const char c : program) {
    const bool kept = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (c >= 'A' && c <= 'Z') {
      id += static_cast<char>(c - 'A' + 'a');
    } else if (kept) {
      id += c;
    } else if (id.back() != '-') {
      id += '-';
    }
  }
  while (id.size() > 1 && id.back() == '-')
    id.pop_back();
  return id;
}

// An option's PropertyValue: "#option-max-periods" for --max-periods.
std::string OptionId(const std::string& option) {
  // The option needs a character other than a hyphen, or substr would throw.
  return "#option-" + option.substr(option.find_first_not_of('-'));
}

std::string Allowed(std::string_view program) {
  return "; allowed: a folder that " + std::string(program) + " --provenance wrote, holding its " +
         std::string(kCrateFile);
}

}  // namespace

// An empty file gives an empty string, which is distinct from the nullopt of a failed read.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  std::string text;
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(descriptor, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // close may change errno, and callers put errno in their messages, so the read's error is
      // kept across it.
      const int error = errno;
      ::close(descriptor);
      errno = error;
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(descriptor);
  return text;
}

// The match is case-sensitive: "report.CSV" counts as text/plain.
std::string EncodingFormatOf(std::string_view name) {
  if (name.ends_with(".csv")) return "text/csv";
  if (name.ends_with(".json")) return "application/json";
  return "text/plain";
}

json CrateJson(const CrateRun& run) {
  const ct::report::CommandOptions& options = run.options;
  const std::string command = ct::report::CommandText(run.program, options);
  const std::string created = ct::report::IsoTime(run.made);
  // Derived from the command and the time made, so the same run described twice gets the same id.
  // 16 hexadecimal digits of the digest are kept.
  const std::string actionId = "#run-" + Sha256Hex(command + " " + created).substr(0, 16);
  const std::string maker = run.madeBy.empty() ? run.program : run.madeBy;

  json parts = json::array();
  json results = json::array();
  for (const CrateOutput& output : run.outputs) {
    parts.push_back(Reference(output.name));
    results.push_back(Reference(output.name));
  }
  // The references keep the command's order, and ReadCrate rebuilds the options by walking this
  // list.
  json objects = json::array();
  for (const auto& [option, value] : options)
    objects.push_back(Reference(OptionId(option)));

  json graph = json::array();
  graph.push_back({{"@id", kCrateFile},
                   {"@type", "CreativeWork"},
                   {"conformsTo", Reference(kRoCrate)},
                   {"about", Reference("./")}});
  graph.push_back({{"@id", "./"},
                   {"@type", "Dataset"},
                   {"conformsTo", Reference(kProcessRunCrate)},
                   {"name", run.program + " run, seed " + std::to_string(run.seed)},
                   {"description", "The outputs of " + maker + " " + run.version +
                                       ", with the command line "
                                       "and settings that make them again (" +
                                       run.program +
                                       " replay runs it "
                                       "and says whether every output is byte-identical): " +
                                       command},
                   {"datePublished", created},
                   {"license", "Not stated: the outputs belong to whoever ran the program"},
                   {"hasPart", parts},
                   {"mentions", Reference(actionId)}});
  graph.push_back({{"@id", kProcessRunCrate},
                   {"@type", "CreativeWork"},
                   {"name", "Process Run Crate"},
                   {"version", "0.5"}});
  graph.push_back({{"@id", ProgramId(run.program)},
                   {"@type", "SoftwareApplication"},
                   {"name", run.program},
                   {"description", run.description},
                   {"softwareVersion", run.version}});
  // The action's instrument is then the maker rather than the program, so the maker needs an
  // entity of its own for that reference to resolve.
  if (!run.madeBy.empty()) {
    graph.push_back({{"@id", ProgramId(run.madeBy)},
                     {"@type", "SoftwareApplication"},
                     {"name", run.madeBy},
                     {"description", "runs the job sets of " + run.program +
                                         " in process, on the tool's own core, writing its bytes"},
                     {"softwareVersion", run.version}});
  }
  // ReadCrate takes the command from this description and the time made from "endTime", so neither
  // can be reworded freely.
  graph.push_back(
      {{"@id", actionId},
       {"@type", "CreateAction"},
       {"name", "The run of " + maker},
       {"description", command},
       {"instrument", Reference(ProgramId(run.madeBy.empty() ? run.program : run.madeBy))},
       {"object", objects},
       {"result", results},
       {"startTime", ct::report::IsoTime(run.started)},
       {"endTime", created},
       {"actionStatus", Reference(kCompleted)}});
  for (const auto& [option, value] : options) {
    json property{{"@id", OptionId(option)}, {"@type", "PropertyValue"}, {"name", option}};
    // An option without a value is stored as the boolean true, which keeps it apart from one whose
    // value is the text "true".
    property["value"] = value ? json(*value) : json(true);
    graph.push_back(std::move(property));
  }
  for (const CrateOutput& output : run.outputs) {
    graph.push_back({{"@id", output.name},
                     {"@type", "File"},
                     {"name", output.name},
                     {"description", "written by " + output.option},
                     {"encodingFormat", output.encodingFormat},
                     {"contentSize", std::to_string(output.size)},
                     {"sha256", output.sha256}});
  }
  // Calling data() on the view is sound here because kRoCrate views a whole string literal, which
  // ends in a null character.
  return {{"@context",
           {kRoCrate.data() + std::string("/context"),
            "https://w3id.org/ro/terms/workflow-run/context"}},
          {"@graph", graph}};
}

// Fills in the program, version, time made, options and, for each output, its name and digest. The
// other fields keep their defaults: seed, started and the outputs' sizes stay 0.
CrateRun ReadCrate(const std::string& folder, std::string_view program) {
  const std::string path = folder + "/" + std::string(kCrateFile);
  const std::optional<std::string> read = ReadWholeFile(path);
  if (!read)
    throw UsageError("replay: '" + path + "': cannot be read: " + std::strerror(errno) +
                     Allowed(program));
  const std::string& text = *read;
  // With exceptions switched off, malformed text comes back as a discarded value, tested below.
  const json parsed = json::parse(text, nullptr, false);
  const auto refuse = [&](const std::string& what) -> UsageError {
    return UsageError("replay: '" + path + "': " + what + Allowed(program));
  };
  if (parsed.is_discarded()) throw refuse("is not JSON");
  try {
    const Record root(parsed);
    const Record graph = root.Field("@graph");
    // The whole graph is indexed before a reference is followed, since an entity may stand after
    // the one that points to it.
    std::map<std::string, std::size_t> byId;
    std::optional<std::size_t> action;
    for (std::size_t i = 0; i < graph.Length(); ++i) {
      const Record entity = graph.Item(i);
      byId[entity.Field("@id").Text()] = i;
      const auto type = entity.OptionalField("@type");
      // Entities of other types, or with none, are passed over but stay in the index.
      if (type && type->json() == "CreateAction") {
        if (action) type->Refuse("is a second CreateAction: a crate of one run has one");
        action = i;
      }
    }
    if (!action) graph.Refuse("holds no CreateAction, the run");
    const Record run = graph.Item(*action);
    // Follows a reference to its entity; one that leads nowhere is refused at the reference
    // itself.
    const auto entityOf = [&](const Record& reference) {
      const std::string id = reference.Field("@id").Text();
      const auto found = byId.find(id);
      if (found == byId.end())
        reference.Refuse("names '" + id + "', which the crate does not hold");
      return graph.Item(found->second);
    };

    CrateRun read;
    const std::string command = run.Field("description").Text();
    // The program is the command's first word, not the instrument's name, because the instrument
    // may be the maker that ran it in process.
    read.program = command.substr(0, command.find(' '));
    if (read.program != program)
      throw refuse("is a run of " + read.program + ", not of " + std::string(program) +
                   ": replay it with " + read.program + " replay");
    // Whether this is the program or its maker, CrateJson gave both the same version.
    const Record software = entityOf(run.Field("instrument"));
    read.version = software.Field("softwareVersion").Text();
    const auto made = ct::report::ReadIsoTime(run.Field("endTime").Text());
    if (!made) run.Field("endTime").Refuse("is not a time such as 2026-12-18T06:40:12Z");
    read.made = *made;
    const Record objects = run.Field("object");
    for (std::size_t i = 0; i < objects.Length(); ++i) {
      const Record property = entityOf(objects.Item(i));
      const std::string name = property.Field("name").Text();
      if (!name.starts_with("--")) property.Field("name").Refuse("is no option of " + read.program);
      const Record value = property.Field("value");
      if (value.json().is_boolean()) {
        // An option that was not given has no entity at all, so false has no meaning here.
        if (!value.Flag()) value.Refuse("is false: a flag given is true");
        read.options.emplace_back(name, std::nullopt);
      } else {
        read.options.emplace_back(name, value.Text());
      }
    }
    const Record results = run.Field("result");
    for (std::size_t i = 0; i < results.Length(); ++i) {
      const Record file = entityOf(results.Item(i));
      CrateOutput output;
      output.name = file.Field("@id").Text();
      // The same rule as PlainName: the name must stand for an entry directly in the folder, and
      // not for the metadata file.
      if (output.name.empty() || output.name.find('/') != std::string::npos || output.name == "." ||
          output.name == ".." || output.name == kCrateFile)
        file.Field("@id").Refuse("is not the name of a file in the crate's folder");
      output.sha256 = file.Field("sha256").Text();
      // Requires the full 64 digits in lower case; capitals are refused.
      if (output.sha256.size() != 64 ||
          output.sha256.find_first_not_of("0123456789abcdef") != std::string::npos)
        file.Field("sha256").Refuse("is not a SHA-256 in hexadecimal");
      read.outputs.push_back(std::move(output));
    }
    return read;
  } catch (const RecordError& error) {
    // Record errors are given the crate's path and the hint on what is allowed, so callers meet
    // one kind of error.
    throw refuse(error.what());
  }
}

}  // namespace ct::cli
