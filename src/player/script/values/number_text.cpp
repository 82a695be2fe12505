#include "player/script/values/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "foundation/numeric.h"
#include "foundation/text.h"
#include "player/script/values/script_value.h"

namespace reelpane {
namespace {

constexpr int kSignificantDigits = 15;
constexpr size_t kLongestNumberText = 40;

/// Drops white space and a sign from the front of `text`; true for a minus.
bool TakeSign(std::string_view& text) {
  ChargeScan(text.size());
  while (!text.empty() && (IsSpace(text[0]) || text[0] == '\v' || text[0] == '\f')) text.remove_prefix(1);
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  return negative;
}

/// Whether a decimal that no double can hold is too large, rather than too small.
bool IsHuge(std::string_view decimal) {
  const std::string_view digits = decimal.substr(0, decimal.find_first_of("eE"));
  const auto point = static_cast<double>(std::min(digits.find('.'), digits.size()));
  const auto firstDigit = static_cast<double>(digits.find_first_not_of("0."));
  const std::string_view exponent = decimal.substr(std::min(digits.size() + 1, decimal.size()));
  return point - firstDigit + ReadDecimal(exponent).value_or(0) > 0;
}

}  // namespace

std::optional<double> ReadDecimal(std::string_view text) {
  const bool negative = TakeSign(text);
  if (text.empty() || !(IsDigit(text[0]) || text[0] == '.')) return std::nullopt;
  double number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error == std::errc::invalid_argument) return std::nullopt;
  if (error == std::errc::result_out_of_range) number = IsHuge({text.data(), end}) ? kScriptInfinity : 0;
  return negative ? -number : number;
}

std::optional<int32_t> ReadInteger(std::string_view text, int radix) {
  const bool negative = TakeSign(text);
  std::optional<int32_t> integer;
  for (char ch : text) {
    const int digit = HexDigitValue(ch);
    if (digit < 0 || digit >= radix) break;
    integer = WrapAdd(WrapMul(integer.value_or(0), radix), negative ? -digit : digit);
  }
  return integer;
}

double TextToNumber(std::string_view text) {
  constexpr std::pair<std::string_view, double> kWords[] = {
      {"", 0}, {"Infinity", kScriptInfinity}, {"-Infinity", -kScriptInfinity}, {"true", 1}, {"false", 0}};

  if (text.starts_with("0x")) {
    const std::optional<int32_t> integer = ReadInteger(text.substr(2), 16);
    return integer ? *integer : kScriptNaN;
  }
  if (const std::optional<double> number = ReadDecimal(text)) return *number;
  for (const auto& [word, number] : kWords) {
    if (EqualsNoCase(text, word)) return number;
  }
  return kScriptNaN;
}

ScriptString IntegerToText(int32_t integer, int radix) {
  char text[kLongestNumberText];
  return std::string_view(text, std::to_chars(text, std::end(text), integer, radix).ptr);
}

ScriptString NumberToText(double number) {
  if (std::isnan(number)) return "NaN";
  if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
  if (const int32_t whole = TruncToInt(number); whole == number && whole != 0) return IntegerToText(whole);

  WorkBudget::Spend(kWorkPerNumberText);
  char text[kLongestNumberText];
  char* end = std::to_chars(text, std::end(text), number, std::chars_format::general, kSignificantDigits).ptr;
  const char* exponent = std::find(text, end, 'e');
  if (end - exponent == std::ssize(std::string_view("e+00"))) {  // A third digit goes in front of the two.
    std::copy_backward(end - 2, end, end + 1);
    end[-2] = '0';
    ++end;
  }
  return std::string_view(text, end);
}

}  // namespace reelpane
