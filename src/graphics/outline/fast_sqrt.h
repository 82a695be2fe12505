#pragma once

#include <bit>
#include <cstdint>

#include "foundation/math_tables.h"

// Approximate roots of a positive number, which decide where the edges of a stroke fall. The exponent is
// halved and the mantissa looked up.

namespace reelpane {

inline constexpr uint32_t kFloatExponentMask = 0x7F800000;

/// 1 / sqrt(x) to about three digits. `table` is that of MathTables::InitRSqrt.
inline float FastRSqrt(float x, const MathTables::Table& table) {
  const auto bits = std::bit_cast<uint32_t>(x);
  const uint32_t exponent = (0xBE000000 - (bits & kFloatExponentMask)) >> 1 & kFloatExponentMask;
  return std::bit_cast<float>(exponent | table[(bits >> 14) % table.size()]);
}

/// sqrt(x) to about six digits, and 0 for anything that is not positive.
inline float FastSqrt(float x) {
  if (!(x > 0)) return 0;
  const MathTables::Table& table = MathTables::InitSqrt();
  const auto bits = std::bit_cast<uint32_t>(x);
  const uint32_t exponent = ((bits & kFloatExponentMask) + 0x3F800000) >> 1 & kFloatExponentMask;
  const double estimate = std::bit_cast<float>(exponent | table[(bits >> 14) % table.size()]);
  return static_cast<float>((3 - estimate * estimate / x) * estimate * 0.5);
}

}  // namespace reelpane
