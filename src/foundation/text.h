#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace reelpane {

/// Character classes and letter case are those of ASCII, whatever the locale.
constexpr bool IsSpace(char ch) { return ch == ' ' || ch == '\r' || ch == '\n' || ch == '\t'; }
constexpr bool IsSpaceOrNul(char ch) { return ch == '\0' || IsSpace(ch); }
constexpr bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
constexpr char ToLowerAscii(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch + 32) : ch; }
constexpr char ToUpperAscii(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 32) : ch; }
constexpr bool IsLetter(char ch) { return ToLowerAscii(ch) != ToUpperAscii(ch); }

/// 0 to 15, or -1 for a character that is no hexadecimal digit.
constexpr int HexDigitValue(char ch) {
  const char lower = ToLowerAscii(ch);
  return IsDigit(ch) ? ch - '0' : lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

constexpr bool EqualsNoCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return ToLowerAscii(x) == ToLowerAscii(y); });
}

constexpr bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

/// The first character of `text` that is not white space; `count` receives how many were skipped.
const char* SkipWhitespace(const char* text, uint32_t* count = nullptr);

/// Moves `position` back over white space and NULs, but not before `start`.
const char* SkipWhitespaceBackward(const char* start, const char* position);

/// 10 to the power of `n` and of -`n`. The negative ones are exact to single precision only.
double PowerOf10(uint32_t n);
double NegPowerOf10(uint32_t n);

/// Both read a decimal number after any white space, and answer whether it had a digit. With `end`,
/// which receives where they stopped, anything may follow it; without, only white space may.
/// What was read is stored in either case.
bool ParseInt(const char* text, int32_t* value, const char** end = nullptr);  ///< Wraps around.
bool ParseFloat(const char* text, float* value, const char** end = nullptr);  ///< Exponent: e, E, d or D.

/// C strings that may be null.
struct Str {
  static void Copy(char* destination, const char* source);
  /// As strcmp; null sorts after every text.
  static int Compare(const char* a, const char* b);
  static uint32_t Length(const char* text);
};

}  // namespace reelpane
