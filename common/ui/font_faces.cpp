/*
 * Maps a requested face to an installed family through one fixed table.
 */
#include "common/ui/font_faces.h"

#include <array>

namespace ct {

namespace {

struct NamedStandIn {
  std::string_view face;
  FaceStandIn standIn;
};

constexpr std::string_view kDefaultFamily = "Liberation Sans";

constexpr std::array kStandIns{
    NamedStandIn{kMsPGothic, {"IPAPGothic", false, false}},
    NamedStandIn{kMsGothic, {"IPAGothic", false, false}},
    NamedStandIn{"Times New Roman", {"Liberation Serif", true, false}},
    NamedStandIn{"Arial Black", {kDefaultFamily, false, true}},
    NamedStandIn{"Arial", {kDefaultFamily, false, false}},
    NamedStandIn{"MS Sans Serif", {kDefaultFamily, false, false}},
    NamedStandIn{"Tahoma", {kDefaultFamily, false, false}},
};

}  // namespace

std::optional<FaceStandIn> StandInFor(std::string_view face) {
  // An empty face relies on the "MS Sans Serif" entry staying in the table.
  if (face.empty()) face = "MS Sans Serif";
  // Names are compared whole, so "Arial" does not catch "Arial Black" whatever their order.
  for (const NamedStandIn& named : kStandIns) {
    if (named.face == face) return named.standIn;
  }
  return std::nullopt;
}

std::string_view InstalledFamily(std::string_view face) {
  const std::optional<FaceStandIn> standIn = StandInFor(face);
  return standIn ? standIn->family : face;
}

}  // namespace ct
