/*
 * Writes a window layout as one JSON object in a single pass, straight into the JsonText, whose
 * failure flag is the one sign that something went wrong. WriteLayout emits the window's own
 * fields, then the controls, pictures and timers. Colour, Font, Shapes and Control each write
 * exactly one complete value, so each needs a key or an open array before it. A control refers to
 * its picture by name, and the shapes stand once under that name.
 */
#include "web/layout_json.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "common/ui/button_pictures.h"
#include "web/served_font.h"

namespace ct::web {

namespace {

std::string_view KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::PaintBox:
      return "PaintBox";
    case ControlKind::Label:
      return "Label";
    case ControlKind::StaticText:
      return "StaticText";
    case ControlKind::Panel:
      return "Panel";
    case ControlKind::RadioGroup:
      return "RadioGroup";
    case ControlKind::Button:
      return "Button";
    case ControlKind::Edit:
      return "Edit";
    case ControlKind::Memo:
      return "Memo";
    case ControlKind::ScrollBar:
      return "ScrollBar";
  }
  // Reached only by a value outside the cases above, which is then written as a plain label.
  return "Label";
}

std::string_view BevelName(Bevel bevel) {
  switch (bevel) {
    case Bevel::Raised:
      return "raised";
    case Bevel::RaisedOuterAndInner:
      return "raisedOuterAndInner";
    case Bevel::None:
      break;
  }
  return "none";
}

std::string_view PictureName(ButtonPicture picture) {
  switch (picture) {
    case ButtonPicture::CheckMark:
      return "checkMark";
    case ButtonPicture::OpenDoor:
      return "openDoor";
    case ButtonPicture::None:
      break;
  }
  // A control without a picture gets an empty string here, not null, so the "picture" key keeps a
  // string value.
  return "";
}

std::string_view ShapeKindName(PictureShapeKind kind) {
  switch (kind) {
    case PictureShapeKind::Path:
      return "path";
    case PictureShapeKind::Polygon:
      return "polygon";
    case PictureShapeKind::Ellipse:
      return "ellipse";
    case PictureShapeKind::Rectangle:
      return "rectangle";
  }
  return "path";
}

void Colour(Rgb colour, JsonText& json) {
  constexpr std::string_view kHex = "0123456789abcdef";
  std::array<char, 7> text{'#'};
  // The highest hex digit comes first: i = 0 shifts by 20 bits and i = 5 by none, so 0x1A2B3C
  // becomes "#1a2b3c".
  for (int i = 0; i < 6; ++i)
    text[static_cast<std::size_t>(i + 1)] = kHex[(colour >> (20 - 4 * i)) & 0xfu];
  // The array has no room for a terminator, so the length is passed along with the pointer.
  json.string(std::string_view(text.data(), text.size()));
}

// A missing colour is written as null, which keeps the key present and distinct from black,
// "#000000".
void OptionalColour(std::optional<Rgb> colour, JsonText& json) {
  if (colour) {
    Colour(*colour, json);
  } else {
    json.null();
  }
}

// The family the site serves for the face, with the weight a heaviest stand-in asks for.
void Font(const FontSpec& font, JsonText& json) {
  // The bold wish goes into the choice of family, and the weight written below is the one that
  // comes back with it, not one derived from font.bold here.
  const ServedFont served = ServedFontFor(font.face, font.bold);
  json.beginObject();
  json.key("family");
  json.string(served.family);
  json.key("generic");
  json.string(served.serif ? "serif" : "sans-serif");
  json.key("weight");
  json.number(served.weight);
  json.key("italic");
  json.boolean(font.italic);
  json.key("pixelHeight");
  json.number(font.pixelHeight);
  json.key("colour");
  Colour(font.colour, json);
  json.endObject();
}

void Shapes(ButtonPicture picture, JsonText& json) {
  json.beginArray();
  for (const PictureShape& shape : ButtonPictureShapes(picture)) {
    json.beginObject();
    json.key("kind");
    json.string(ShapeKindName(shape.kind));
    json.key("points");
    json.beginArray();
    // The points form an array of two-element arrays, such as [[1,2],[3,4]]. Under WriteLayout
    // this is the deepest nesting, six levels with the window, pictures, shape list, shape, point
    // list and point, against the eight that JsonText allows.
    for (const PicturePoint& point : shape.usedPoints()) {
      json.beginArray();
      json.number(point.x);
      json.number(point.y);
      json.endArray();
    }
    json.endArray();
    json.key("pen");
    OptionalColour(shape.pen, json);
    json.key("penWidth");
    json.number(shape.penWidth);
    json.key("roundPen");
    json.boolean(shape.roundPen);
    json.key("brush");
    OptionalColour(shape.brush, json);
    json.key("antialiased");
    json.boolean(shape.antialiased);
    json.endObject();
  }
  json.endArray();
}

// 1 for the first control Tab reaches, 0 for one it does not reach.
int TabIndex(const std::vector<std::string_view>& stops, std::string_view name) {
  // The search is by name and stops at the first match, so controls sharing a name would get the
  // same index. A name in third place is found at offset 2 and gives 3.
  const auto found = std::find(stops.begin(), stops.end(), name);
  return found == stops.end() ? 0 : static_cast<int>(found - stops.begin()) + 1;
}

// All keys are written whatever the kind, including the scroll range of a control that is no
// scroll bar, so the reader can rely on their presence and picks what it needs by "kind".
void Control(const ControlLayout& control, int tabIndex, JsonText& json) {
  json.beginObject();
  json.key("kind");
  json.string(KindName(control.kind));
  json.key("name");
  json.string(control.name);
  json.key("parent");
  json.string(control.parent);
  json.key("left");
  json.number(control.rect.left);
  json.key("top");
  json.number(control.rect.top);
  json.key("width");
  json.number(control.rect.width);
  json.key("height");
  json.number(control.rect.height);
  json.key("caption");
  json.string(control.caption);
  json.key("items");
  json.beginArray();
  for (const std::string_view item : control.items)
    json.string(item);
  json.endArray();
  json.key("columns");
  json.number(control.columns);
  json.key("selected");
  json.number(control.selected);
  json.key("font");
  Font(control.font, json);
  json.key("background");
  OptionalColour(control.background, json);
  json.key("bevel");
  json.string(BevelName(control.bevel));
  json.key("centred");
  json.boolean(control.alignment == Alignment::Centre);
  json.key("picture");
  // This name must equal a key of the window's "pictures" object; both come from PictureName,
  // which keeps them in step.
  json.string(PictureName(control.picture));
  json.key("scroll");
  json.beginObject();
  json.key("minimum");
  json.number(control.scroll.minimum);
  json.key("maximum");
  json.number(control.scroll.maximum);
  json.key("position");
  json.number(control.scroll.position);
  json.key("smallStep");
  json.number(control.scroll.smallStep);
  json.key("largeStep");
  json.number(control.scroll.largeStep);
  json.endObject();
  json.key("tabIndex");
  json.number(tabIndex);
  json.key("chart");
  json.string(control.chart);
  json.endObject();
}

}  // namespace

void WriteLayout(const WindowLayout& layout, JsonText& json) {
  // Fetched once before the loop over the controls, since each control's index is looked up in the
  // same sequence.
  const std::vector<std::string_view> stops = layout.tabStops();

  json.beginObject();
  json.key("program");
  json.string(layout.program);
  json.key("name");
  json.string(layout.name);
  json.key("title");
  json.string(layout.title);
  json.key("outerWidth");
  json.number(layout.outer.width);
  json.key("outerHeight");
  json.number(layout.outer.height);
  json.key("clientWidth");
  // The client size is derived, not stored: an outer size of 400 by 300 leaves 392 by 269, the 31
  // px of height being the title bar's 23 and two edges of 4.
  json.number(layout.outer.width - kFrameWidth);
  json.key("clientHeight");
  json.number(layout.outer.height - kFrameHeight);
  json.key("titleBarHeight");
  json.number(kTitleBarHeight);
  json.key("colour");
  Colour(layout.colour, json);
  json.key("font");
  // The window's font is the shared default constant, not a field of this layout; each control
  // still writes its own font.
  Font(kWindowDefaultFont, json);
  json.key("defaultButton");
  json.string(layout.defaultButton);
  json.key("initialFocus");
  json.string(layout.initialFocus);
  json.key("controls");
  json.beginArray();
  for (const ControlLayout& control : layout.controls)
    Control(control, TabIndex(stops, control.name), json);
  json.endArray();
  json.key("pictures");
  json.beginObject();
  // Both pictures are written whether or not a control shows them. A new ButtonPicture value has
  // to be added to this list and to PictureName, or a control could name a picture that has no
  // shapes here.
  for (const ButtonPicture picture : {ButtonPicture::CheckMark, ButtonPicture::OpenDoor}) {
    json.key(PictureName(picture));
    Shapes(picture, json);
  }
  json.endObject();
  json.key("timers");
  json.beginArray();
  for (const TimerLayout& timer : layout.timers) {
    json.beginObject();
    json.key("name");
    json.string(timer.name);
    json.key("interval");
    json.number(timer.interval);
    json.key("enabled");
    json.boolean(timer.enabled);
    json.endObject();
  }
  json.endArray();
  json.endObject();
}

}  // namespace ct::web
