#pragma once

#include <cstdint>

#include "foundation/pixel_buffer.h"
#include "platform/device_context.h"

namespace reelpane {

/// Where the channels of a 16-bit pixel lie.
struct PixelFormat {
  /// The right shift that brings a channel's top five bits to the bottom.
  int32_t redShift = 10;
  int32_t greenShift = 5;
  int32_t blueShift = 0;
  uint32_t redMask = 0x7C00;
  uint32_t greenMask = 0x03E0;
  uint32_t blueMask = 0x001F;
  uint32_t redBlueMask = 0x7C1F;
  /// All bits but the three that the shifts name.
  uint32_t shiftBitsMask = 0xFFFFFBDE;

  /// The layout in which all 16-bit drawing is done; 5-5-5 until it is set.
  static const PixelFormat& Current();

  /// Sets it from the channels' widths and answers its shiftBitsMask. Widths that no 16-bit pixel has,
  /// such as all zeros, mean 5-5-5.
  static uint32_t Set16BitLayout(int32_t redBits, int32_t greenBits, int32_t blueBits);
};

/// Anything unknown counts as 5-5-5.
PixelLayout LayoutOf(ChannelBits channels);
ChannelBits ChannelsOf(PixelLayout layout);

}  // namespace reelpane
