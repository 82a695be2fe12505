#pragma once

#include <cstdint>

#include "foundation/numeric.h"

namespace reelpane {

/// Scales and offsets each channel of a colour. The default is the identity. Stored values are never
/// clamped, only results.
struct ColorTransform {
  struct Channel {
    /// 255 leaves a value alone; the 256 that a file means as one raises it by a step.
    int32_t multiplier = 255;
    int32_t addend = 0;

    constexpr int32_t Scale(int32_t value) const { return WrapMul(WrapAdd(value, 1), multiplier) >> 8; }
    constexpr uint32_t Apply(uint32_t value) const {
      return SaturateToByte(WrapAdd(Scale(static_cast<int32_t>(value)), addend));
    }

    friend constexpr bool operator==(Channel, Channel) = default;
  };

  Channel red;
  Channel green;
  Channel blue;
  Channel alpha;

  /// The transform that applies `inner` and then `outer`.
  static constexpr ColorTransform Concat(const ColorTransform& outer, const ColorTransform& inner) {
    const auto concat = [](Channel second, Channel first) {
      return Channel{second.Scale(first.multiplier), WrapAdd(second.Scale(first.addend), second.addend)};
    };
    return {concat(outer.red, inner.red), concat(outer.green, inner.green), concat(outer.blue, inner.blue),
            concat(outer.alpha, inner.alpha)};
  }

  constexpr void Reset() { *this = {}; }
  constexpr bool IsIdentity() const { return Equals({}); }
  constexpr bool Equals(const ColorTransform& other) const { return *this == other; }
  friend constexpr bool operator==(const ColorTransform&, const ColorTransform&) = default;

  constexpr uint32_t ApplyArgb(uint32_t argb) const {
    return alpha.Apply(argb >> 24) << 24 | red.Apply(argb >> 16 & 0xFF) << 16 |
           green.Apply(argb >> 8 & 0xFF) << 8 | blue.Apply(argb & 0xFF);
  }
  constexpr uint32_t ApplyAlpha(uint32_t value) const { return alpha.Apply(value); }

  /// The three colour addends as 0xRRGGBB.
  constexpr int32_t GetRGB() const {
    return SaturateToByte(red.addend) << 16 | SaturateToByte(green.addend) << 8 | SaturateToByte(blue.addend);
  }
  /// Makes every colour come out as `rgb`; alpha is left alone.
  constexpr void SetRGB(int32_t rgb) {
    red = {0, rgb >> 16 & 0xFF};
    green = {0, rgb >> 8 & 0xFF};
    blue = {0, rgb & 0xFF};
  }
};

}  // namespace reelpane
