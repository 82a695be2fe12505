/*
 * Reads numbers, words and separators off the front of a text without copying it. The unread rest
 * is the whole state, and each step forward goes through Take, so nothing ever moves back after a
 * failure. The Scan functions answer 0 where no number stands, while the Parse functions also tell
 * how much they found. Returned views point into the scanned text and are valid only as long as it
 * is.
 */
#include "svg/syntax/scanner.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include "foundation/text.h"

namespace reelpane {
namespace {

constexpr double kLargestNumber = std::numeric_limits<float>::max();

constexpr bool IsNameStart(char c) { return IsLetter(c) || c == '_'; }

/// The value of an unsigned decimal; `isTiny` tells on which side one that no double can hold lies.
double ReadDecimal(std::string_view text, bool isTiny) {
  double value = 0;
  // On overflow and underflow alike from_chars reports the same error and leaves `value` alone,
  // hence `isTiny`: "1e-999" becomes 0 and "1e999" the largest float. Text without digits leaves
  // the initial 0.
  if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc::result_out_of_range) {
    return isTiny ? 0 : kLargestNumber;
  }
  return std::min(value, kLargestNumber);
}

}  // namespace

// A count beyond the end takes all that is left. ReadUntil and ReadToken rely on this when their
// search finds nothing and passes npos.
std::string_view SvgScanner::Take(size_t count) {
  const std::string_view taken = rest_.substr(0, count);
  rest_.remove_prefix(taken.size());
  return taken;
}

char SvgScanner::TakeOneOf(std::string_view characters) {
  // At the end Peek gives NUL, which is in none of the sets passed here, so front() is not called
  // on an empty view.
  return characters.find(Peek()) == std::string_view::npos ? '\0' : Take(1).front();
}

std::string_view SvgScanner::TakeDigits() {
  return Take(std::ranges::find_if_not(rest_, IsDigit) - rest_.begin());
}

void SvgScanner::SkipWhiteSpace() { Take(std::ranges::find_if_not(rest_, IsSpace) - rest_.begin()); }

void SvgScanner::SkipSeparator() { MatchLiteral(","); }

bool SvgScanner::SkipPast(char character) { return ReadUntil(character).has_value(); }

std::optional<std::string_view> SvgScanner::ReadUntil(char character) {
  const std::string_view text = Take(rest_.find(character));
  // A character that was found is still unread here, so an empty rest means that there was none.
  if (AtEnd()) return std::nullopt;
  Advance();
  return text;
}

bool SvgScanner::MatchLiteral(std::string_view literal) {
  SkipWhiteSpace();
  if (!rest_.starts_with(literal)) return false;
  Take(literal.size());
  return true;
}

std::optional<size_t> SvgScanner::MatchKeywordTable(std::span<const std::string_view> keywords) {
  SkipWhiteSpace();
  std::optional<size_t> best;
  size_t length = 0;
  for (size_t row = 0; row < keywords.size(); ++row) {
    if (keywords[row].size() > length && rest_.starts_with(keywords[row])) {
      best = row;
      length = keywords[row].size();
    }
  }
  Take(length);
  return best;
}

double SvgScanner::ScanNumber() {
  SkipWhiteSpace();
  const double sign = TakeOneOf("+-") == '-' ? -1 : 1;
  const std::string_view start = rest_;
  // Without an exponent, a number that no double can hold is too small if its integer part is
  // zero, and too large otherwise.
  const bool isBelowOne = TakeDigits().find_first_not_of('0') == std::string_view::npos;
  if (TakeOneOf(".")) TakeDigits();
  const std::string_view mantissa = start.substr(0, start.size() - rest_.size());
  if (!TakeOneOf("eEdD")) return sign * ReadDecimal(mantissa, isBelowOne);

  const bool isNegativeExponent = TakeOneOf("+-") == '-';
  // The exponent is written anew with 'e', since from_chars does not know 'd': "1.5D-3" becomes
  // "1.5e-3".
  std::string number(mantissa);
  number.append(isNegativeExponent ? "e-" : "e").append(TakeDigits());
  return sign * ReadDecimal(number, isNegativeExponent);
}

std::optional<float> SvgScanner::ParseNumber() {
  // White space goes first, so that skipping it does not pass for a number below.
  SkipWhiteSpace();
  const size_t before = rest_.size();
  const double value = ScanNumber();
  if (rest_.size() == before) return std::nullopt;
  return static_cast<float>(value);
}

int32_t SvgScanner::ScanInt() {
  SkipWhiteSpace();
  const int32_t sign = TakeOneOf("+-") == '-' ? -1 : 1;
  int64_t value = 0;
  for (char digit : TakeDigits()) {
    // Clamping at each digit keeps the product far inside 64 bits, however many digits follow.
    value = std::min<int64_t>(value * 10 + (digit - '0'), std::numeric_limits<int32_t>::max());
  }
  return sign * static_cast<int32_t>(value);
}

size_t SvgScanner::ParseNumbers(std::span<float> numbers) {
  for (size_t count = 0; count < numbers.size(); ++count) {
    if (count > 0) SkipSeparator();
    const std::optional<float> number = ParseNumber();
    if (!number) return count;
    // Entries after a failure keep their old values, on which the path reader depends.
    numbers[count] = *number;
  }
  return numbers.size();
}

size_t SvgScanner::ParseArgList(std::span<float> numbers) {
  if (!MatchLiteral("(")) return 0;
  const size_t count = ParseNumbers(numbers);
  return MatchLiteral(")") ? count : 0;
}

std::string_view SvgScanner::ReadToken() {
  SkipWhiteSpace();
  return Take(rest_.find_first_of(" \r\n\t;()"));
}

std::string_view SvgScanner::ReadIdentifier() {
  SkipWhiteSpace();
  if (!IsNameStart(Peek())) return {};
  return Take(std::ranges::find_if_not(rest_, [](char c) { return IsNameStart(c) || IsDigit(c); }) -
              rest_.begin());
}

}  // namespace reelpane
