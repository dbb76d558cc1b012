/*
 * Turns a table of page calls into two source texts, returned as strings: C++ with EM_JS
 * functions, and a TypeScript interface. Small helpers each write one view of an argument, and
 * Listed joins them in the call's own order, so declaration, forwarding call and script agree by
 * position. PagePortGlue writes the EM_JS functions first because the C++ bodies after them call
 * those by name. The switches over PageValue depend on one another: a change to how a value
 * travels has to be made on both sides of the crossing.
 */
#include "web/tools/page_port_glue.h"

#include <cctype>
#include <string_view>

namespace ct::web {

namespace {

// "itemIndex": "item_index", for the name of the call's EM_JS function.
std::string SnakeCase(std::string_view name) {
  // Each capital gets its own underscore, a leading one too: "getURL" becomes "get_u_r_l".
  std::string snake;
  for (const char c : name) {
    // The cast matters because isupper and tolower are undefined for negative values other than
    // EOF, which a plain char can hold.
    if (std::isupper(static_cast<unsigned char>(c)) != 0) {
      snake += '_';
      snake += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else {
      snake += c;
    }
  }
  return snake;
}

// EmJs defines the function and CppBody calls it, both through this name. Two calls must therefore
// not come out alike after SnakeCase.
std::string JsFunction(const PageCall& call) {
  return "ct_js_" + SnakeCase(call.name);
}

std::string_view CppType(PageValue value) {
  switch (value) {
    case PageValue::None:
      return "void";
    case PageValue::Text:
      return "std::string_view";
    case PageValue::Integer:
      return "int";
    case PageValue::Flag:
      return "bool";
    case PageValue::Real:
      return "double";
    case PageValue::Colour:
      return "Rgb";
    case PageValue::Pixels:
      return "Rgb*";
    case PageValue::CellSize:
      return "TextCellSize";
  }
  // With no default above, a compiler can warn when an enumerator has no case; this line only
  // gives the function an end.
  return "void";
}

std::string_view TsType(PageValue value) {
  switch (value) {
    case PageValue::None:
      return "void";
    case PageValue::Text:
      return "string";
    case PageValue::Flag:
      return "boolean";
    case PageValue::CellSize:
      return "{ width: number; height: number }";
    case PageValue::Integer:
    case PageValue::Real:
    case PageValue::Colour:
    case PageValue::Pixels:
      // Pixels reach the page as a number too: the address in the module's memory, not an array.
      return "number";
  }
  return "void";
}

// The argument as the EM_JS function takes it.
std::string CParameter(const PageArgument& argument) {
  const std::string name(argument.name);
  switch (argument.value) {
    case PageValue::Text:
      // One text becomes two parameters: "title" gives "const char* title, int titleLength".
      // JsArgument relies on the same suffix, so no other argument of the call may have that name.
      return "const char* " + name + ", int " + name + "Length";
    case PageValue::Flag:
    case PageValue::Integer:
      return "int " + name;
    case PageValue::Real:
      return "double " + name;
    case PageValue::Colour:
      return "unsigned " + name;
    case PageValue::Pixels:
      return "unsigned* " + name;
    case PageValue::None:
    case PageValue::CellSize:
      break;
  }
  return name;
}

// The argument as C++ hands it to the EM_JS function.
std::string CArgument(const PageArgument& argument) {
  const std::string name(argument.name);
  switch (argument.value) {
    case PageValue::Text:
      return name + ".data(), static_cast<int>(" + name + ".size())";
    case PageValue::Flag:
      return name + " ? 1 : 0";
    default:
      // Colours and pixels pass without a cast, so Rgb must convert implicitly to unsigned, and
      // Rgb* to unsigned*.
      return name;
  }
}

// The argument as the page's method gets it.
std::string JsArgument(const PageArgument& argument) {
  const std::string name(argument.name);
  switch (argument.value) {
    case PageValue::Text:
      // The length is an upper bound: UTF8ToString also stops at a NUL, so a text holding one
      // arrives cut short.
      return "UTF8ToString(" + name + ", " + name + "Length)";
    case PageValue::Flag:
      return name + " != 0";
    case PageValue::Colour:
      // WebAssembly hands 32-bit integers to JavaScript as signed. 0xFF000000 would arrive as
      // -16777216; the shift makes it 4278190080 again.
      return name + " >>> 0";
    default:
      return name;
  }
}

// The separator depends on the list so far being non-empty, so `each` must not return an empty
// string for a first argument.
template <class Each>
std::string Listed(const PageCall& call, Each each) {
  std::string list;
  for (const PageArgument& argument : call.arguments()) {
    if (!list.empty()) list += ", ";
    list += each(argument);
  }
  return list;
}

std::string CppParameters(const PageCall& call) {
  return Listed(call, [](const PageArgument& argument) {
    return std::string(CppType(argument.value)) + " " + std::string(argument.name);
  });
}

// A text's cell comes back through two ints of the module's memory.
constexpr std::string_view kCellWidth = "cellWidth";
// Both names join the call's own parameters, so an argument of a call that returns a CellSize
// can't use them.
constexpr std::string_view kCellHeight = "cellHeight";

std::string EmJs(const PageCall& call) {
  std::string parameters = Listed(call, CParameter);
  if (call.result == PageValue::CellSize) {
    if (!parameters.empty()) parameters += ", ";
    // The two pointers come last, where CppBody passes the addresses.
    parameters += "int* " + std::string(kCellWidth) + ", int* " + std::string(kCellHeight);
  }
  const std::string invoked =
      "Module.page." + std::string(call.name) + "(" + Listed(call, JsArgument) + ")";
  std::string body;
  if (call.result == PageValue::Integer) {
    body = "  return " + invoked + ";\n";
  } else if (call.result == PageValue::CellSize) {
    // HEAP32 is indexed in four-byte elements, hence the shift: byte address 1024 is element 256.
    // Storing there drops fractions, so a width of 7.5 becomes 7. The page is called once and its
    // answer kept for both stores.
    body = "  const cell = " + invoked + ";\n  HEAP32[" + std::string(kCellWidth) +
           " >> 2] = cell.width;\n  HEAP32[" + std::string(kCellHeight) + " >> 2] = cell.height;\n";
  } else {
    body = "  " + invoked + ";\n";
  }
  const std::string_view result = call.result == PageValue::Integer ? "int" : "void";
  // `doing` has to stay on one line here, and must not contain the end of a block comment, since
  // PagePortTypes puts it inside one.
  return "// " + std::string(call.doing) + "\nEM_JS(" + std::string(result) + ", " +
         JsFunction(call) + ", (" + parameters + "), {\n" + body + "});\n";
}

// The C++ side's statements, each line after `indent`.
std::string CppBody(const PageCall& call, std::string_view indent) {
  const std::string at(indent);
  // The bracket is left open so that the cell's addresses can still be added.
  const std::string forwarded = JsFunction(call) + "(" + Listed(call, CArgument);
  if (call.result == PageValue::CellSize) {
    return at + "TextCellSize cell;\n" + at + forwarded + (call.arguments().empty() ? "" : ", ") +
           "&cell.width, &cell.height);\n" + at + "return cell;\n";
  }
  return at + (call.result == PageValue::None ? "" : "return ") + forwarded + ");\n";
}

// Starts without comment slashes because both users put them in front; the second line carries its
// own.
constexpr std::string_view kMade =
    "Made by the site's build from the calls declared in web/modules/page_port.h\n"
    "// (web/tools/page_port_glue.cpp): edit the declaration, not this file.\n";

}  // namespace

std::string PagePortGlue(std::span<const PageCall> calls) {
  std::string glue = "// " + std::string(kMade) +
                     "// Each call goes to the page's script (Module.page).\n"
                     "#include <string_view>\n\n"
                     "#include <emscripten.h>\n\n"
                     "#include \"common/ui/colours.h\"\n"
                     "#include \"web/modules/page_port.h\"\n\n"
                     "namespace {\n\n"
                     "// The JavaScript inside EM_JS is not C++.\n"
                     "// clang-format off\n";
  for (const PageCall& call : calls)
    glue += EmJs(call);
  glue += "// clang-format on\n\n}  // namespace\n\nnamespace ct::web {\n\nnamespace {\n\n";
  glue += "class DomWindow final : public PageWindow {\n public:\n";
  for (const PageCall& call : calls) {
    // Members become overrides, so the compiler rejects a row whose signature differs from
    // PageWindow's virtual function.
    if (!call.member) continue;
    glue += "  " + std::string(CppType(call.result)) + " " + std::string(call.name) + "(" +
            CppParameters(call) + ")" + (call.constant ? " const" : "") + " override {\n" +
            CppBody(call, "    ") + "  }\n";
  }
  glue +=
      "};\n\n}  // namespace\n\n"
      "PageWindow& ThePageWindow() {\n  static DomWindow window;\n  return window;\n}\n";
  for (const PageCall& call : calls) {
    // The remaining calls are defined with a qualified name, which compiles only if page already
    // declares a matching function.
    if (call.member) continue;
    glue += '\n';
    glue += std::string(CppType(call.result)) + " page::" + std::string(call.name) + "(" +
            CppParameters(call) + ") {\n" + CppBody(call, "  ") + "}\n";
  }
  glue += "\n}  // namespace ct::web\n";
  return glue;
}

std::string PagePortTypes(std::span<const PageCall> calls) {
  std::string types = "// " + std::string(kMade) +
                      "// What the windows module calls on its page (Module.page), which the "
                      "page's side\n// (web/site/window/module_port.js) is checked against.\n"
                      "interface PagePort {\n";
  // Members and free calls are listed alike, since the script reaches both through the one
  // Module.page object.
  for (const PageCall& call : calls) {
    types +=
        "  /** " + std::string(call.doing) + " */\n  " + std::string(call.name) + "(" +
        Listed(call,
               [](const PageArgument& argument) {
                 // A text is a single string here, as JsArgument has already joined pointer and
                 // length: "title: string".
                 return std::string(argument.name) + ": " + std::string(TsType(argument.value));
               }) +
        "): " + std::string(TsType(call.result)) + ";\n";
  }
  types += "}\n";
  return types;
}

}  // namespace ct::web
