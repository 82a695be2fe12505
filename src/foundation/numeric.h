#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

namespace reelpane {

/// 2^64 over the golden ratio: a product with it spreads similar words across its upper bits, which hashes
/// that keep the upper bits, or fold them down, then use.
inline constexpr uint64_t kHashMultiplier = 0x9E3779B97F4A7C15;

/// The one conversion from floating point to integer. It drops the fraction, gives the nearest end of
/// `Int`'s range for a value beyond it, and gives 0 for NaN. Never cast a float to an integer directly.
template <std::integral Int>
constexpr Int TruncTo(double value) {
  constexpr Int kMin = std::numeric_limits<Int>::min();
  constexpr Int kMax = std::numeric_limits<Int>::max();
  if (value > static_cast<double>(kMin) && value < static_cast<double>(kMax)) [[likely]] {
    return static_cast<Int>(value);
  }
  return value > 0 ? kMax : value < 0 ? kMin : 0;
}

/// TruncTo for 32 bits, in each direction of rounding. All saturate, and give 0 for NaN.
constexpr int32_t TruncToInt(double value) { return TruncTo<int32_t>(value); }

constexpr int32_t FloorToInt(double value) {
  const int32_t whole = TruncToInt(value);
  return whole - (value < whole && whole != INT32_MIN);
}

constexpr int32_t CeilToInt(double value) {
  const int32_t whole = TruncToInt(value);
  return whole + (value > whole && whole != INT32_MAX);
}

/// To the nearest integer, halves to the even one. For halves upward use FloorToInt(value + 0.5).
inline int32_t RoundToInt(double value) { return TruncToInt(std::rint(value)); }

/// The nearest 32-bit value.
constexpr int32_t SaturateToInt(int64_t value) {
  return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
}

constexpr uint8_t SaturateToByte(int32_t value) {
  return static_cast<uint8_t>(value > 255 ? 255 : value < 0 ? 0 : value);
}

/// 32-bit arithmetic that wraps around where the built-in operators would be undefined.
constexpr int32_t WrapAdd(int32_t a, int32_t b) { return static_cast<int32_t>(int64_t{a} + b); }
constexpr int32_t WrapSub(int32_t a, int32_t b) { return static_cast<int32_t>(int64_t{a} - b); }
constexpr int32_t WrapMul(int32_t a, int32_t b) { return static_cast<int32_t>(int64_t{a} * b); }
constexpr int32_t WrapNeg(int32_t a) { return WrapSub(0, a); }

}  // namespace reelpane
