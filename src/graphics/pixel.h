#pragma once

#include <cstdint>

#include "foundation/blend.h"
#include "foundation/pixel_format.h"

namespace reelpane {

/// Arithmetic on 16-bit pixels of the layout that is current when it is made. Each channel uses five bits.
class Pixel16 {
 public:
  /// From channels of 0 to 31.
  uint16_t Pack(uint32_t red, uint32_t green, uint32_t blue) const {
    return static_cast<uint16_t>(red << format_.redShift | green << format_.greenShift |
                                 blue << format_.blueShift);
  }
  uint16_t FromRgb(uint32_t rgb) const { return Pack(rgb >> 19 & 31, rgb >> 11 & 31, rgb >> 3 & 31); }

  /// Moves each channel `weight` / 32 of the way towards `to`, rounding down.
  uint16_t Blend16(uint32_t from, uint32_t to, uint32_t weight) const {
    const auto blend = [&](uint32_t mask) {
      return ((from & mask) * (32 - weight) + (to & mask) * weight) >> 5 & mask;
    };
    return static_cast<uint16_t>(blend(format_.redBlueMask) | blend(~format_.redBlueMask));
  }

 private:
  PixelFormat format_ = PixelFormat::Current();
};

struct Pixel {
  /// `a` over `b`, with a weight from 0 to 255.
  static constexpr uint32_t BlendArgb(uint32_t a, uint32_t b, uint32_t weight) {
    return weight == 0 ? b : weight >= 255 ? a : BlendPixel(b, a, weight);
  }

  /// `a` over `b`, with a weight from 0 to 31. Other layouts than 5-5-5 are blended by their own fields.
  static uint16_t BlendRgb555(uint16_t a, uint16_t b, uint32_t weight, const Pixel16& format = {}) {
    return weight == 0 ? b : weight >= 31 ? a : format.Blend16(b, a, weight + 1);
  }

  /// Brightness times alpha, from 0 to 254.
  static constexpr uint32_t Luminance(uint32_t argb) {
    return ((argb >> 16 & 0xFF) * 54 + (argb >> 8 & 0xFF) * 183 + (argb & 0xFF) * 19) * (argb >> 24) >> 16;
  }
};

}  // namespace reelpane
