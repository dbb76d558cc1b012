// The font a page uses for a face the programs ask for: the family the site serves for it
// (font_faces.h) and the CSS weight, which for a heaviest stand-in is black (900) whatever
// the bold flag says.
#pragma once

#include <optional>
#include <string_view>

#include "common/ui/font_faces.h"

namespace ct::web {

struct ServedFont {
  std::string_view family;
  bool serif = false;
  int weight = 400;
};

inline ServedFont ServedFontFor(std::string_view face, bool bold) {
  const std::optional<FaceStandIn> standIn = StandInFor(face);
  return {InstalledFamily(face), standIn && standIn->serif,
          standIn && standIn->heaviest ? 900 : (bold ? 700 : 400)};
}

}  // namespace ct::web
