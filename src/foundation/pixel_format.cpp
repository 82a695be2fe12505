#include "foundation/pixel_format.h"

namespace reelpane {
namespace {

struct KnownLayout {
  PixelLayout layout;
  ChannelBits channels;
};

constexpr KnownLayout kLayouts[] = {
    {PixelLayout::k655, {6, 5, 5}},
    {PixelLayout::k556, {5, 5, 6}},
    {PixelLayout::k565, {5, 6, 5}},
};

constinit PixelFormat current;

}  // namespace

PixelLayout LayoutOf(ChannelBits channels) {
  for (const KnownLayout& known : kLayouts) {
    if (known.channels == channels) return known.layout;
  }
  return PixelLayout::k555;
}

ChannelBits ChannelsOf(PixelLayout layout) {
  for (const KnownLayout& known : kLayouts) {
    if (known.layout == layout) return known.channels;
  }
  return {5, 5, 5};
}

const PixelFormat& PixelFormat::Current() { return current; }

uint32_t PixelFormat::Set16BitLayout(int32_t redBits, int32_t greenBits, int32_t blueBits) {
  const auto [red, green, blue] = ChannelsOf(LayoutOf({redBits, greenBits, blueBits}));
  current.blueShift = blue - 5;
  current.greenShift = current.blueShift + green;
  current.redShift = current.greenShift + red;
  current.blueMask = (1u << blue) - 1;
  current.greenMask = ((1u << green) - 1) << blue;
  current.redMask = ((1u << red) - 1) << (green + blue);
  current.redBlueMask = current.redMask | current.blueMask;
  current.shiftBitsMask = ~(1u << current.redShift | 1u << current.greenShift | 1u << current.blueShift);
  return current.shiftBitsMask;
}

}  // namespace reelpane
