/*
 * Reads one character, entity or attribute from a piece of text, keeping no state and copying
 * nothing but codes. The character readers answer a code with the bytes it took, so that a caller
 * can step through the text by adding up lengths. A code of 0 with length 0 stands both for the
 * end and for bytes that cannot be decoded.
 */
#include "graphics/text/markup.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "foundation/text.h"

namespace reelpane {
namespace {

struct Entity {
  std::string_view name;
  uint16_t code;
};

// Bounds the search for the semicolon, so it must grow with the table if a longer name is added.
constexpr size_t kLongestEntityName = 6;

constexpr Entity kEntities[] = {
    {"quot", 0x22},    {"amp", 0x26},     {"apos", 0x27},   {"lt", 0x3C},     {"gt", 0x3E},
    {"ndash", 0x2013}, {"mdash", 0x2014}, {"nbsp", 0xA0},   {"iexcl", 0xA1},  {"cent", 0xA2},
    {"pound", 0xA3},   {"curren", 0xA4},  {"yen", 0xA5},    {"brvbar", 0xA6}, {"sect", 0xA7},
    {"uml", 0xA8},     {"copy", 0xA9},    {"ordf", 0xAA},   {"laquo", 0xAB},  {"not", 0xAC},
    {"reg", 0xAE},     {"macr", 0xAF},    {"deg", 0xB0},    {"plusmn", 0xB1}, {"sup2", 0xB2},
    {"sup3", 0xB3},    {"acute", 0xB4},   {"micro", 0xB5},  {"para", 0xB6},   {"middot", 0xB7},
    {"cedil", 0xB8},   {"sup1", 0xB9},    {"ordm", 0xBA},   {"raquo", 0xBB},  {"frac14", 0xBC},
    {"frac12", 0xBD},  {"frac34", 0xBE},  {"iquest", 0xBF}, {"Agrave", 0xC0}, {"Aacute", 0xC1},
    {"Acirc", 0xC2},   {"Atilde", 0xC3},  {"Auml", 0xC4},   {"Aring", 0xC5},  {"AElig", 0xC6},
    {"Ccedil", 0xC7},  {"Egrave", 0xC8},  {"Eacute", 0xC9}, {"Ecirc", 0xCA},  {"Euml", 0xCB},
    {"Igrave", 0xCC},  {"Iacute", 0xCD},  {"Icirc", 0xCE},  {"Iuml", 0xCF},   {"ETH", 0xD0},
    {"Ntilde", 0xD1},  {"Ograve", 0xD2},  {"Oacute", 0xD3}, {"Ocirc", 0xD4},  {"Otilde", 0xD5},
    {"Ouml", 0xD6},    {"times", 0xD7},   {"Oslash", 0xD8}, {"Ugrave", 0xD9}, {"Uacute", 0xDA},
    {"Ucirc", 0xDB},   {"Uuml", 0xDC},    {"Yacute", 0xDD}, {"THORN", 0xDE},  {"szlig", 0xDF},
    {"agrave", 0xE0},  {"aacute", 0xE1},  {"acirc", 0xE2},  {"atilde", 0xE3}, {"auml", 0xE4},
    {"aring", 0xE5},   {"aelig", 0xE6},   {"ccedil", 0xE7}, {"egrave", 0xE8}, {"eacute", 0xE9},
    {"ecirc", 0xEA},   {"euml", 0xEB},    {"igrave", 0xEC}, {"iacute", 0xED}, {"icirc", 0xEE},
    {"iuml", 0xEF},    {"eth", 0xF0},     {"ntilde", 0xF1}, {"ograve", 0xF2}, {"oacute", 0xF3},
    {"ocirc", 0xF4},   {"otilde", 0xF5},  {"ouml", 0xF6},   {"divide", 0xF7}, {"oslash", 0xF8},
    {"ugrave", 0xF9},  {"uacute", 0xFA},  {"ucirc", 0xFB},  {"uuml", 0xFC},   {"yacute", 0xFD},
    {"thorn", 0xFE},   {"yuml", 0xFF},
};

// Expects the "&#" to be there already and starts behind it. For "&#233;" the digits stop at index
// 5 and the length is 6. Only the low 16 bits of the number are kept.
std::optional<TextChar> ReadDecimalEntity(std::string_view text) {
  uint16_t code = 0;
  size_t end = 2;
  for (; end < text.size() && IsDigit(text[end]); ++end) {
    code = static_cast<uint16_t>(code * 10 + text[end] - '0');
  }
  if (!text.substr(end).starts_with(';')) return std::nullopt;
  return TextChar{code, end + 1};
}

}  // namespace

TextChar DecodeUtf8Char(std::string_view text) {
  if (text.empty() || text[0] == '\0') return {};
  const auto lead = static_cast<uint8_t>(text[0]);
  // The leading one bits give the length of the sequence: none for ASCII, while a single one marks
  // a continuation byte, which cannot begin a character.
  const size_t length = std::countl_one(lead);
  if (length == 0) return {lead, 1};
  if (length == 1 || length > std::min<size_t>(text.size(), 4)) return {};
  // Bytes C3 A9 have length 2, so the lead keeps 0xC3 & 0x1F = 3, and 3 << 6 | 0x29 gives 0xE9.
  uint32_t code = lead & 0x7F >> length;
  for (char byte : text.substr(1, length - 1)) {
    if (byte == '\0') return {};
    code = code << 6 | (byte & 0x3F);
  }
  // All four bytes count as read, so the '?' replaces the whole character.
  return {static_cast<uint16_t>(length == 4 ? '?' : code), length};
}

TextChar DecodeChar(std::string_view text, TextEncoding encoding) {
  if (encoding == TextEncoding::kUtf8) return DecodeUtf8Char(text);
  const size_t length = encoding == TextEncoding::kUnits16 ? 2 : 1;
  if (text.size() < length) return {};
  uint16_t code = static_cast<uint8_t>(text[0]);
  // Copied because the text need not be aligned for 16-bit access.
  if (length == 2) std::memcpy(&code, text.data(), sizeof code);
  return {code, code ? length : 0};
}

std::optional<TextChar> ReadHtmlEntity(std::string_view text) {
  if (text.starts_with("&#")) return ReadDecimalEntity(text);
  // The two extra places are the ampersand and the semicolon. For "&amp;" the semicolon is at 4,
  // the name has 3 letters and the length is 5.
  const size_t semicolon = text.substr(0, kLongestEntityName + 2).find(';');
  if (!text.starts_with('&') || semicolon == text.npos) return std::nullopt;
  // Letter case matters, as it tells "Agrave" from "agrave".
  const Entity* entity = std::ranges::find(kEntities, text.substr(1, semicolon - 1), &Entity::name);
  if (entity == std::end(kEntities)) return std::nullopt;
  return TextChar{entity->code, semicolon + 1};
}

std::optional<std::string_view> ReadHtmlAttribute(std::string_view tag, std::string_view name) {
  while (!tag.empty() && !StartsWithNoCase(tag, name)) tag.remove_prefix(1);
  // The closing quote must be of the same kind as the opening one, so a value in double quotes may
  // hold an apostrophe. When the name was not found, the tag is empty by now and the answer is
  // none.
  const size_t open = tag.find_first_of("\"'");
  const size_t close = open == tag.npos ? tag.npos : tag.find(tag[open], open + 1);
  if (close == tag.npos) return std::nullopt;
  return tag.substr(open + 1, close - open - 1);
}

}  // namespace reelpane
