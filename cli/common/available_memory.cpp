#include "cli/common/available_memory.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace ct::cli {

namespace {

// The first number of a file, such as a control group's memory.max ("max" reads as none).
std::optional<std::uint64_t> NumberIn(const std::string& path) {
  std::ifstream file(path);
  std::uint64_t value = 0;
  if (!(file >> value)) return std::nullopt;
  return value;
}

// MemAvailable of /proc/meminfo, in bytes.
std::optional<std::uint64_t> KernelAvailable() {
  std::ifstream file("/proc/meminfo");
  std::string line;
  while (std::getline(file, line)) {
    if (!line.starts_with("MemAvailable:")) continue;
    std::istringstream fields(line.substr(13));
    std::uint64_t kilobytes = 0;
    if (fields >> kilobytes) return kilobytes * 1024;
  }
  return std::nullopt;
}

// What the control group lets it have beyond what it has: cgroup v2's memory.max less
// memory.current, or v1's limit less its usage (an unlimited v1 group reads as a huge limit).
std::optional<std::uint64_t> GroupAvailable() {
  for (const auto& [limit, usage] :
       {std::pair<const char*, const char*>{"/sys/fs/cgroup/memory.max",
                                            "/sys/fs/cgroup/memory.current"},
        {"/sys/fs/cgroup/memory/memory.limit_in_bytes",
         "/sys/fs/cgroup/memory/memory.usage_in_bytes"}}) {
    const auto most = NumberIn(limit);
    if (!most) continue;
    const std::uint64_t used = NumberIn(usage).value_or(0);
    return *most > used ? *most - used : 0;
  }
  return std::nullopt;
}

std::optional<std::uint64_t> ResourceLimit(int resource) {
  rlimit limit{};
  if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  return static_cast<std::uint64_t>(limit.rlim_cur);
}

}  // namespace

std::optional<std::uint64_t> AvailableMemory() {
  std::optional<std::uint64_t> least;
  for (const auto& bound : {KernelAvailable(), GroupAvailable(), ResourceLimit(RLIMIT_AS),
                            ResourceLimit(RLIMIT_DATA)}) {
    if (bound) least = least ? std::min(*least, *bound) : *bound;
  }
  return least;
}

std::string MemoryText(double bytes) {
  const char* const units[] = {"bytes", "KB", "MB", "GB", "TB", "PB"};
  int unit = 0;
  while (bytes >= 1000.0 && unit < 5) {
    bytes /= 1000.0;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, bytes < 10.0 && unit > 0 ? "%.1f %s" : "%.0f %s", bytes,
                units[unit]);
  return text;
}

}  // namespace ct::cli
