// The tools' version, shown by --version and written into partial results, so that only
// shards of the same build are merged.
#pragma once

namespace ct::cli {

inline constexpr const char* kVersion = "1.0.0";

}  // namespace ct::cli
