// A row of the page port (page_port.h): a call the windows module makes on its page, its
// arguments and result by kind, and what the page does. A row is made from the C++ signature
// it fills, a member of an interface or a function, so its kinds cannot disagree with it;
// the compiler refuses a row whose names or values do not fit.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <type_traits>

#include "common/ui/colours.h"

namespace ct::web {

// A text's cell as the page measures it, in device pixels.
struct TextCellSize {
  int width = 0;
  int height = 0;
};

// What crosses to the page, by its C++ type.
enum class PageValue : std::uint8_t {
  None,      // void
  Text,      // std::string_view: a string on the page
  Integer,   // int: a number
  Flag,      // bool: a boolean
  Real,      // double: a number
  Colour,    // Rgb, 0xAARRGGBB: a number
  Pixels,    // Rgb*, pixels in the module's memory: their address, a number
  CellSize,  // TextCellSize: an object with the cell's width and height
};

struct PageArgument {
  std::string_view name;
  PageValue value = PageValue::None;
};

inline constexpr std::size_t kMostPageArguments = 10;

struct PageCall {
  std::string_view name;   // the member's or function's, and the page's method's
  std::string_view doing;  // what the page does, for the page's type
  PageValue result = PageValue::None;
  std::array<PageArgument, kMostPageArguments> argumentList{};
  std::size_t argumentCount = 0;
  bool member = false;    // fills a member of PageWindow's interfaces; else a function of page::
  bool constant = false;  // a const member

  constexpr std::span<const PageArgument> arguments() const {
    return {argumentList.data(), argumentCount};
  }
};

namespace page_call {

template <class T>
consteval PageValue ValueOf() {
  if constexpr (std::is_void_v<T>)
    return PageValue::None;
  else if constexpr (std::is_same_v<T, std::string_view>)
    return PageValue::Text;
  else if constexpr (std::is_same_v<T, int>)
    return PageValue::Integer;
  else if constexpr (std::is_same_v<T, bool>)
    return PageValue::Flag;
  else if constexpr (std::is_same_v<T, double>)
    return PageValue::Real;
  else if constexpr (std::is_same_v<T, Rgb>)
    return PageValue::Colour;
  else if constexpr (std::is_same_v<T, Rgb*>)
    return PageValue::Pixels;
  else if constexpr (std::is_same_v<T, TextCellSize>)
    return PageValue::CellSize;
  else
    static_assert(!sizeof(T), "the page port carries no value of this type");
}

// A failed check of a row stops the compiler here, in the row that calls it.
inline void RowRefused(const char*) {}

template <class Result, class... Arguments>
consteval PageCall Row(std::string_view name, std::initializer_list<std::string_view> names,
                       std::string_view doing, bool member, bool constant) {
  PageCall call{name, doing, ValueOf<Result>(), {}, sizeof...(Arguments), member, constant};
  if (call.result != PageValue::None && call.result != PageValue::Integer &&
      call.result != PageValue::CellSize)
    RowRefused("a page call returns nothing, an int or a text's cell");
  if (names.size() != sizeof...(Arguments)) RowRefused("a page call names each argument");
  if (sizeof...(Arguments) > kMostPageArguments) RowRefused("too many arguments for a row");
  // What it does stands in a line comment and in a type's comment.
  if (doing.find('\n') != std::string_view::npos || doing.find("*/") != std::string_view::npos)
    RowRefused("what a page call does is one line of plain text");
  const std::array<PageValue, sizeof...(Arguments)> values{ValueOf<Arguments>()...};
  std::size_t index = 0;
  for (const std::string_view argument : names) {
    if (values[index] == PageValue::CellSize) RowRefused("a text's cell is a result only");
    for (std::size_t before = 0; before < index; ++before) {
      if (call.argumentList[before].name == argument) RowRefused("arguments named twice");
    }
    call.argumentList[index] = {argument, values[index]};
    ++index;
  }
  return call;
}

template <class>
struct Signature;
template <class Result, class Interface, class... Arguments>
struct Signature<Result (Interface::*)(Arguments...)> {
  static consteval PageCall Of(std::string_view name, std::initializer_list<std::string_view> names,
                               std::string_view doing) {
    return Row<Result, Arguments...>(name, names, doing, true, false);
  }
};
template <class Result, class Interface, class... Arguments>
struct Signature<Result (Interface::*)(Arguments...) const> {
  static consteval PageCall Of(std::string_view name, std::initializer_list<std::string_view> names,
                               std::string_view doing) {
    return Row<Result, Arguments...>(name, names, doing, true, true);
  }
};
template <class Result, class... Arguments>
struct Signature<Result (*)(Arguments...)> {
  static consteval PageCall Of(std::string_view name, std::initializer_list<std::string_view> names,
                               std::string_view doing) {
    return Row<Result, Arguments...>(name, names, doing, false, false);
  }
};

}  // namespace page_call

// A row: the member of an interface or the function of page:: it fills, the same name, the
// names of its arguments, and what the page does.
template <auto filled>
consteval PageCall Call(std::string_view name, std::initializer_list<std::string_view> arguments,
                        std::string_view doing) {
  return page_call::Signature<decltype(filled)>::Of(name, arguments, doing);
}

// Each call has a name of its own: the page's side is one object of methods.
consteval bool NamesAreDistinct(std::span<const PageCall> calls) {
  for (std::size_t i = 0; i < calls.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (calls[i].name == calls[j].name) return false;
    }
  }
  return true;
}

}  // namespace ct::web
