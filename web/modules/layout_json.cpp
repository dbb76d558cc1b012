/*
 * Translates a window layout into one JSON object, from single values outwards: enums become
 * names, colours become text, and fonts, shapes and item places become small objects that Control
 * gathers for each control. LayoutJson joins these with the window's own sizes, the timers and the
 * button pictures. The functions keep no state and only read the layout.
 */
#include "web/modules/layout_json.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ui/button_pictures.h"
#include "common/ui/radio_items.h"
#include "web/modules/served_font.h"

namespace ct::web {

namespace {

using nlohmann::json;

// The names are what the page receives as kind, so a change here needs the same change in its
// script. Without a default case, a compiler can warn when a ControlKind is added and not named.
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
  // A value outside the enumerators still needs an answer and goes out as a Label.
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
  // No picture is the empty text, which is no key of the pictures object built in LayoutJson.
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

// #rrggbb.
json Colour(Rgb colour) {
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string text = "#";
  // Takes four bits at a time from the top: for 0x1a2b3c, i = 0 shifts by 20 and gives 1, i = 5
  // shifts by 0 and gives c, so the text is #1a2b3c. Leading zeros are kept, and bits above the
  // lowest 24 are ignored.
  for (int i = 0; i < 6; ++i)
    text += kHex[(colour >> (20 - 4 * i)) & 0xfu];
  return text;
}

json OptionalColour(std::optional<Rgb> colour) {
  // null says that there is no colour, which #000000 could not, being black.
  return colour ? Colour(*colour) : json(nullptr);
}

// The family the site serves for the face, with the weight a heaviest stand-in asks for.
json Font(const FontSpec& font) {
  // Face and bold go through the mapping; italic, height and colour are passed on as the layout
  // has them.
  const ServedFont served = ServedFontFor(font.face, font.bold);
  return {{"family", served.family},         {"generic", served.serif ? "serif" : "sans-serif"},
          {"weight", served.weight},         {"italic", font.italic},
          {"pixelHeight", font.pixelHeight}, {"colour", Colour(font.colour)}};
}

json Shapes(ButtonPicture picture) {
  json shapes = json::array();
  for (const PictureShape& shape : ButtonPictureShapes(picture)) {
    json points = json::array();
    // Each point becomes a pair [x, y], and only the points the shape uses are sent.
    for (const PicturePoint& point : shape.usedPoints())
      points.push_back({point.x, point.y});
    shapes.push_back({{"kind", ShapeKindName(shape.kind)},
                      {"points", points},
                      {"pen", OptionalColour(shape.pen)},
                      {"penWidth", shape.penWidth},
                      {"roundPen", shape.roundPen},
                      {"brush", OptionalColour(shape.brush)},
                      {"antialiased", shape.antialiased}});
  }
  return shapes;
}

// A radio group's caption on the page is one line of the group's font: its pixel height and
// 2 px; the items stand below it.
json ItemPlaces(const ControlLayout& control) {
  json places = json::array();
  // With a 13 px font the caption takes 13 + 2 = 15 px. A control without items has a count of 0
  // and gets an empty list, so Control can call this for any kind.
  const RadioItemGrid grid{control.rect.width, control.rect.height, control.columns,
                           static_cast<int>(control.items.size()), control.font.pixelHeight + 2};
  for (int i = 0; i < grid.itemCount; ++i) {
    const Rect place = RadioItemRect(grid, i);
    places.push_back({{"left", place.left},
                      {"top", place.top},
                      {"width", place.width},
                      {"height", place.height}});
  }
  return places;
}

// 1 for the first control Tab reaches, 0 for one it does not reach.
int TabIndex(const std::vector<std::string_view>& stops, std::string_view name) {
  // Positions count from 0, so 1 is added to keep 0 free for a name not found: with the stops a,
  // b, c, the name c is at 2 and gives 3.
  const auto found = std::find(stops.begin(), stops.end(), name);
  return found == stops.end() ? 0 : static_cast<int>(found - stops.begin()) + 1;
}

// The same fields are written whatever the kind, so a button carries scroll values too and no
// field is ever absent.
json Control(const ControlLayout& control, int tabIndex) {
  json items = json::array();
  for (const std::string_view item : control.items)
    items.push_back(item);
  return {{"kind", KindName(control.kind)},
          {"name", control.name},
          {"parent", control.parent},
          {"left", control.rect.left},
          {"top", control.rect.top},
          {"width", control.rect.width},
          {"height", control.rect.height},
          {"caption", control.caption},
          {"items", items},
          {"itemPlaces", ItemPlaces(control)},
          {"columns", control.columns},
          {"selected", control.selected},
          {"font", Font(control.font)},
          {"background", OptionalColour(control.background)},
          {"bevel", BevelName(control.bevel)},
          {"centred", control.alignment == Alignment::Centre},
          {"picture", PictureName(control.picture)},
          {"scroll",
           {{"minimum", control.scroll.minimum},
            {"maximum", control.scroll.maximum},
            {"position", control.scroll.position},
            {"smallStep", control.scroll.smallStep},
            {"largeStep", control.scroll.largeStep}}},
          {"tabIndex", tabIndex},
          {"chart", control.chart}};
}

}  // namespace

json LayoutJson(const WindowLayout& layout) {
  // Worked out once for the window; each control then looks up its own name in it.
  const std::vector<std::string_view> stops = layout.tabStops();
  json controls = json::array();
  for (const ControlLayout& control : layout.controls)
    controls.push_back(Control(control, TabIndex(stops, control.name)));
  json pictures = json::object();
  // Each picture's shapes are sent once under its name, and a control refers to them by that name,
  // so two buttons with a check mark share one entry. A picture added to ButtonPicture must join
  // this list too, or its name would lead nowhere.
  for (const ButtonPicture picture : {ButtonPicture::CheckMark, ButtonPicture::OpenDoor})
    pictures[std::string(PictureName(picture))] = Shapes(picture);
  json timers = json::array();
  for (const TimerLayout& timer : layout.timers) {
    timers.push_back(
        {{"name", timer.name}, {"interval", timer.interval}, {"enabled", timer.enabled}});
  }
  // The font at this level is the constant kWindowDefaultFont, not a value of the layout; each
  // control brings its own.
  return {{"program", layout.program},
          {"name", layout.name},
          {"title", layout.title},
          {"outerWidth", layout.outer.width},
          {"outerHeight", layout.outer.height},
          {"clientWidth", layout.clientWidth()},
          {"clientHeight", layout.clientHeight()},
          {"frameBorder", kFrameBorder},
          {"titleBarHeight", kTitleBarHeight},
          {"colour", Colour(layout.colour)},
          {"font", Font(kWindowDefaultFont)},
          {"defaultButton", layout.defaultButton},
          {"initialFocus", layout.initialFocus},
          {"controls", controls},
          {"pictureSize", kButtonPictureSize},
          {"pictures", pictures},
          {"timers", timers}};
}

}  // namespace ct::web
