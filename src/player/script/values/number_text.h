#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "player/script/values/script_string.h"

// Between numbers and texts, the same in every locale.

namespace reelpane {

/// The decimal number at the start of `text`, after any white space.
std::optional<double> ReadDecimal(std::string_view text);
/// The integer at the start of `text`, after any white space; it wraps at 32 bits.
std::optional<int32_t> ReadInteger(std::string_view text, int radix = 10);
/// What a text counts as in arithmetic: a decimal, "0x" and a hexadecimal, a word such as "true", or NaN.
double TextToNumber(std::string_view text);

/// `radix` is 2 to 36.
ScriptString IntegerToText(int32_t integer, int radix = 10);
/// Fifteen significant digits, and at least three in an exponent.
ScriptString NumberToText(double number);

}  // namespace reelpane
