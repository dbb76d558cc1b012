// The memory a run may fill without the system taking it away: what the kernel says is
// available, less where the tool's control group (a container, a Slurm job's --mem) or its
// resource limits (ulimit -v, -d) allow less; and sizes of memory as the tools' lines say them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ct::cli {

// In bytes; none where the system says nothing of it.
std::optional<std::uint64_t> AvailableMemory();

// "3.2 GB", "750 MB", "12 KB": to two significant figures at least.
std::string MemoryText(double bytes);

}  // namespace ct::cli
