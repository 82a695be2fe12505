#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace reelpane {

enum class TextEncoding : uint32_t {
  kBytes = 0,  ///< Each byte is a character code.
  kUtf8 = 1,
  kUnits16 = 2,  ///< 16-bit codes in memory order. Markup in this encoding is read as kBytes.
};

inline constexpr uint16_t kNoBreakSpace = 0xA0;

/// A character and the bytes that it took. Code 0 ends the text.
struct TextChar {
  uint16_t code = 0;
  size_t length = 0;

  friend constexpr bool operator==(TextChar, TextChar) = default;
};

/// The character that `text` begins with; code 0 for one that is malformed or cut short.
TextChar DecodeChar(std::string_view text, TextEncoding encoding);
/// A character beyond 16 bits reads as '?'.
TextChar DecodeUtf8Char(std::string_view text);

/// The named or decimal entity that `text` begins with, such as "&amp;" or "&#233;".
std::optional<TextChar> ReadHtmlEntity(std::string_view text);

/// The first quoted text after `name`, which may stand anywhere in `tag` and in any letter case.
std::optional<std::string_view> ReadHtmlAttribute(std::string_view tag, std::string_view name);

}  // namespace reelpane
