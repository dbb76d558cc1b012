/*
 * Prepares the provenance folder, names the outputs in it, describes them once written and puts
 * the metadata file beside them. The outputs must be in place before OutputsInCrate runs, because
 * it takes digests and sizes from the files themselves; its result belongs in the CrateRun that
 * WriteCrate writes. Bad options raise UsageError, failed reads of outputs WriteError. For a
 * replay there are also a pinned report time and a temporary folder removed by its destructor.
 */
#include "cli/common/provenance.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "cli/common/output.h"
#include "cli/common/sha256.h"

namespace ct::cli {

namespace {

constexpr std::string_view kFolderAllowed = "a folder, or a new one in an existing folder";

}  // namespace

void MakeCrateFolder(const std::string& folder) {
  const std::string option(kProvenanceOption);
  if (folder.empty())
    throw UsageError(option + ": '' is not allowed; allowed: " + std::string(kFolderAllowed));
  struct stat status {};
  // A link to a folder passes too, since stat follows it. When stat fails for whatever reason,
  // mkdir is tried and its error is the one reported.
  if (::stat(folder.c_str(), &status) == 0) {
    if (!S_ISDIR(status.st_mode))
      throw UsageError(option + ": '" + folder +
                       "' is not a folder; allowed: " + std::string(kFolderAllowed));
    return;
  }
  if (::mkdir(folder.c_str(), 0777) != 0)
    throw UsageError(option + ": cannot make '" + folder + "': " + std::strerror(errno) +
                     "; allowed: " + std::string(kFolderAllowed));
}

// The name is joined to the folder with a slash, so it must name an entry directly inside. The
// metadata file's own name is refused because WriteCrate writes there.
std::string PlainName(std::string_view option, const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == ".." ||
      name == kCrateFile) {
    throw UsageError(std::string(option) + ": '" + name + "' is not allowed with " +
                     std::string(kProvenanceOption) +
                     "; allowed: a plain file name, written into the provenance folder (not " +
                     std::string(kCrateFile) + ")");
  }
  return name;
}

std::string ReportNameInCrate(const RunOptions& run, const std::optional<std::string>& given) {
  if (given) return PlainName("--output", *given);
  // A shard's report is named .json whatever form was asked for: shard 2 of 5 gives
  // "shard-2-of-5.json".
  if (run.sharded)
    return "shard-" + std::to_string(run.shard.index) + "-of-" + std::to_string(run.shard.count) +
           ".json";
  switch (run.format) {
    case OutputFormat::Csv:
      return "report.csv";
    case OutputFormat::Json:
      return "report.json";
    case OutputFormat::Table:
      break;
  }
  return "report.txt";
}

std::vector<CrateOutput> OutputsInCrate(
    const std::string& folder, const std::vector<std::pair<std::string, std::string>>& namedBy) {
  std::vector<CrateOutput> outputs;
  for (const auto& [option, name] : namedBy) {
    const std::string path = folder + "/" + name;
    const std::optional<std::string> read = ReadWholeFile(path);
    if (!read)
      throw WriteError(std::string(kProvenanceOption) + ": cannot read '" + path +
                       "' back: " + std::strerror(errno));
    const std::string& bytes = *read;
    outputs.push_back({name, option, EncodingFormatOf(name), Sha256Hex(bytes), bytes.size()});
  }
  return outputs;
}

// Changes the environment of the whole process, replacing a value already set, so call it while no
// other thread uses the environment.
void PinReportTime(std::int64_t seconds) {
  ::setenv(std::string(ct::report::kSourceDateEpoch).c_str(), std::to_string(seconds).c_str(), 1);
}

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/" + prefix + "-XXXXXX";
  // mkdtemp fills in the X's in place, so afterwards the pattern is the real path.
  if (::mkdtemp(pattern.data()) == nullptr)
    throw WriteError("cannot make a temporary folder '" + pattern + "': " + std::strerror(errno));
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  // Only the files the replay wrote there, then the folder itself.
  if (DIR* folder = ::opendir(path_.c_str())) {
    while (const dirent* entry = ::readdir(folder)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") ::unlink((path_ + "/" + name).c_str());
    }
    ::closedir(folder);
  }
  ::rmdir(path_.c_str());
}

void WriteCrate(const std::string& folder, const CrateRun& run) {
  AtomicOutput crate(std::string(kProvenanceOption), folder + "/" + std::string(kCrateFile));
  crate.Write(CrateJson(run).dump(2) + "\n");
  crate.Publish();
}

}  // namespace ct::cli
