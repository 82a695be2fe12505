#include "foundation/text.h"

#include <cmath>
#include <cstring>

namespace reelpane {
namespace {

constexpr uint32_t kLastExactPower = 8;
constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
constexpr double kNegativePowers[] = {1, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8};

/// A run of digits, of which only the first count.
struct DigitGroup {
  static constexpr uint32_t kMaxKept = 9;

  uint32_t value = 0;
  uint32_t kept = 0;
  uint32_t skipped = 0;
};

class NumberScanner {
 public:
  explicit NumberScanner(const char* text) : next_(SkipWhitespace(text ? text : "")) {}

  bool Take(std::string_view anyOf) {
    const bool found = anyOf.find(*next_) != anyOf.npos;
    next_ += found;
    return found;
  }

  /// Takes one sign, if there is one, and answers whether it was '-'.
  bool TakeSign() { return !Take("+") && Take("-"); }

  /// Takes a run of signs, and answers whether any was '-'.
  bool TakeSigns() {
    bool negative = false;
    for (; *next_ == '+' || *next_ == '-'; ++next_) negative |= *next_ == '-';
    return negative;
  }

  bool TakeDigit(uint32_t& digit) {
    if (!IsDigit(*next_)) return false;
    digit = *next_++ - '0';
    return sawDigit_ = true;
  }

  DigitGroup TakeGroup(bool leadingZerosCount) {
    DigitGroup group;
    for (uint32_t digit; TakeDigit(digit);) {
      if (group.kept == DigitGroup::kMaxKept) {
        ++group.skipped;
      } else {
        group.value = group.value * 10 + digit;
        group.kept += leadingZerosCount || group.value != 0;
      }
    }
    return group;
  }

  bool Finish(const char** end) const {
    if (end) *end = next_;
    return sawDigit_ && (end || IsSpaceOrNul(*next_));
  }

 private:
  const char* next_;
  bool sawDigit_ = false;
};

}  // namespace

const char* SkipWhitespace(const char* text, uint32_t* count) {
  const char* rest = text;
  while (rest && IsSpace(*rest)) ++rest;
  if (count) *count = static_cast<uint32_t>(rest - text);
  return rest;
}

const char* SkipWhitespaceBackward(const char* start, const char* position) {
  while (position > start && IsSpaceOrNul(*position)) --position;
  return position;
}

double PowerOf10(uint32_t n) {
  double power = kPowers[std::min(n, kLastExactPower)];
  for (; n > kLastExactPower && !std::isinf(power); --n) power *= 10;
  return power;
}

double NegPowerOf10(uint32_t n) {
  double power = kNegativePowers[std::min(n, kLastExactPower)];
  for (; n > kLastExactPower && power != 0; --n) power *= double{0.1f};
  return power;
}

bool ParseInt(const char* text, int32_t* value, const char** end) {
  NumberScanner scanner(text);
  const bool negative = scanner.TakeSigns();
  uint32_t magnitude = 0;
  for (uint32_t digit; scanner.TakeDigit(digit);) magnitude = magnitude * 10 + digit;
  if (value) *value = static_cast<int32_t>(negative ? 0 - magnitude : magnitude);
  return scanner.Finish(end);
}

bool ParseFloat(const char* text, float* value, const char** end) {
  NumberScanner scanner(text);
  const bool negative = scanner.TakeSign();
  const DigitGroup whole = scanner.TakeGroup(false);
  auto number = static_cast<float>(whole.value);
  if (scanner.Take(".")) {
    const DigitGroup fraction = scanner.TakeGroup(true);
    if (!whole.skipped) number = static_cast<float>(number + fraction.value * NegPowerOf10(fraction.kept));
  }
  int64_t exponent = whole.skipped;
  if (scanner.Take("eEdD")) {
    const int64_t sign = scanner.TakeSign() ? -1 : 1;
    exponent += sign * scanner.TakeGroup(false).value;
  }
  if (number != 0) {
    const auto steps = static_cast<uint32_t>(std::abs(exponent));
    number = static_cast<float>(number * (exponent < 0 ? NegPowerOf10(steps) : PowerOf10(steps)));
  }
  if (value) *value = negative ? -number : number;
  return scanner.Finish(end);
}

void Str::Copy(char* destination, const char* source) {
  if (destination && source) std::strcpy(destination, source);
}

int Str::Compare(const char* a, const char* b) {
  if (a && b) return std::strcmp(a, b);
  return a ? -1 : b ? 1 : 0;
}

uint32_t Str::Length(const char* text) { return text ? static_cast<uint32_t>(std::strlen(text)) : 0; }

}  // namespace reelpane
