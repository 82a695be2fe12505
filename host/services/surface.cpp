/*
 * Converts colours between 0xRRGGBB and pixels of 8, 16 or 32 bits, and manages the memory that a
 * component draws into. Reset lays out the rows and points the pixel buffer at them, and
 * BeginUpdate clears the area about to be drawn.
 */
#include "host/services/surface.h"

#include <cstring>

namespace reelpane::host {
namespace {

/// Scales a channel of `bits` to eight, so that its largest value becomes 255.
constexpr uint32_t Widen(uint32_t pixel, int shift, int bits) {
  const uint32_t channel = pixel >> shift & ((1u << bits) - 1);
  // The top bits are repeated in the free low bits. For five bits, 31 gives 248 | 7 = 255 and 16
  // gives 128 | 4 = 132.
  return channel << (8 - bits) | channel >> (2 * bits - 8);
}

}  // namespace

uint32_t ReadColor(const PixelBuffer& pixels, int32_t x, int32_t y) {
  // The mask drops the top byte, which is not part of the colour.
  if (pixels.bitsPerPixel == 32) return pixels.Row<uint32_t>(y)[x] & 0xFFFFFF;
  if (pixels.bitsPerPixel == 8) return pixels.Row(y)[x] * 0x010101u;
  const uint32_t pixel = pixels.Row<uint16_t>(y)[x];
  return Widen(pixel, 11, 5) << 16 | Widen(pixel, 5, 6) << 8 | Widen(pixel, 0, 5);
}

void WriteColor(PixelBuffer& pixels, int32_t x, int32_t y, uint32_t color) {
  const uint32_t red = color >> 16 & 0xFF, green = color >> 8 & 0xFF, blue = color & 0xFF;
  if (pixels.bitsPerPixel == 32) {
    pixels.Row<uint32_t>(y)[x] = color;
  } else if (pixels.bitsPerPixel == 8) {
    // Green counts double, and the weights add up to 4, so white stays (255 + 510 + 255) / 4 =
    // 255.
    pixels.Row(y)[x] = static_cast<uint8_t>((red + 2 * green + blue) / 4);
  } else {
    pixels.Row<uint16_t>(y)[x] = static_cast<uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | blue >> 3);
  }
}

// At every depth, white has all bits set.
void Surface::Reset(const SurfaceFormat& format) {
  const int32_t bytesPerPixel = format.depth / 8;
  // Rows are rounded up to whole 32-bit words: 5 pixels of 16 bits take 10 bytes, which makes 3
  // words or 12 bytes.
  const int32_t wordsPerRow = (format.width * bytesPerPixel + 3) / 4;
  // This may move the memory, so the pixel buffer must be set up again after it.
  memory_.assign(static_cast<size_t>(wordsPerRow) * format.height, ~0u);
  pixels_.SetSameDepth(memory_.data(), wordsPerRow * 4, format.width, format.height, format.depth,
                       bytesPerPixel, true, format.depth == 16 ? PixelLayout::k565 : PixelLayout::kNone);
  update_ = {};
}

void Surface::BeginUpdate(const IntRect& rect) {
  // Without an overlap the update rectangle is empty, and the loop below paints nothing.
  if (!rect.Intersect(Bounds(), &update_)) update_ = {};
  const size_t bytesPerPixel = pixels_.bytesPerPixel;
  for (int32_t y = update_.top; y < update_.bottom; ++y) {
    std::memset(pixels_.Row(y) + update_.left * bytesPerPixel, 0xFF, update_.Width() * bytesPerPixel);
  }
}

}  // namespace reelpane::host
