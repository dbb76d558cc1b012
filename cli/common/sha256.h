// SHA-256 (FIPS 180-4) of a text, as the lowercase hexadecimal digits a provenance record
// keeps for each output file, so that a run made again can be checked byte for byte.
#pragma once

#include <string>
#include <string_view>

namespace ct::cli {

std::string Sha256Hex(std::string_view bytes);

}  // namespace ct::cli
