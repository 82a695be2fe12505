#pragma once

#include <cstdint>

namespace reelpane {

/// Four characters in one word, the first in the top byte: "real"_cc is 0x7265616C.
using FourCC = uint32_t;

/// The code that the first four characters of `text` spell.
constexpr FourCC MakeFourCC(const char* text) {
  FourCC code = 0;
  for (int i = 0; i < 4; ++i) code = code << 8 | static_cast<uint8_t>(text[i]);
  return code;
}

/// A literal that only compiles when it has exactly four characters.
struct FourCCLiteral {
  consteval FourCCLiteral(const char (&text)[5]) : code(MakeFourCC(text)) {}
  FourCC code;
};

template <FourCCLiteral kLiteral>
constexpr FourCC operator""_cc() {
  return kLiteral.code;
}

}  // namespace reelpane
