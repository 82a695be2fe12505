/*
 * Holds pixels in a byte vector, with pixels_ as the view through which they are reached. Pixels
 * are copied in and out as raw bytes at the surface's depth, and the bounds and the sketch compare
 * those stored values, not colours.
 */
#include "support/test_surface.h"

#include <cstring>
#include <optional>

#include "foundation/pixel_format.h"

namespace reelpane {

TestSurface::TestSurface(int32_t width, int32_t height, const Options& options) {
  const int32_t bytesPerPixel = options.bitsPerPixel / 8;
  // Rounds up to a multiple of four: three 16-bit pixels take 6 bytes and get 8.
  const int32_t pitch = (width * bytesPerPixel + 3) / 4 * 4;
  bytes_.resize(static_cast<size_t>(pitch) * height);
  // The view points into bytes_, so the vector must have its final size first and must not be
  // resized later. Copies build a new surface for the same reason.
  pixels_.SetSameDepth(bytes_.data(), pitch, width, height, options.bitsPerPixel, bytesPerPixel,
                       options.topDown, options.layout);
  if (options.fill != 0) Fill(options.fill);
}

TestSurface::TestSurface(const PixelBuffer& pixels)
    : TestSurface(pixels.width, pixels.height, {0, pixels.bitsPerPixel, pixels.format, pixels.topDown}) {
  for (int32_t y = 0; y < Height(); ++y) std::memcpy(pixels_.Row(y), pixels.Row(y), pixels_.rowBytes);
}

uint32_t TestSurface::At(int32_t x, int32_t y) const {
  // Shallow pixels fill only some of the bytes, so the rest must start as zero.
  uint32_t pixel = 0;
  std::memcpy(&pixel, pixels_.Row(y) + x * pixels_.bytesPerPixel, pixels_.bytesPerPixel);
  return pixel;
}

uint32_t TestSurface::RgbAt(int32_t x, int32_t y) const {
  const uint32_t pixel = At(x, y);
  // An 8-bit pixel is taken as grey: 0x80 gives 0x808080.
  if (pixels_.bitsPerPixel == 8) return pixel * 0x010101;
  if (pixels_.bitsPerPixel != 16) return pixel & 0xFFFFFF;

  const ChannelBits bits = ChannelsOf(pixels_.format);
  // Takes the top five bits below the channel's end, so a six-bit green loses its lowest bit; 31
  // becomes 255 and 16 becomes 131.
  const auto channel = [pixel](int end) { return (pixel >> (end - 5) & 31) * 255 / 31; };
  return channel(bits.red + bits.green + bits.blue) << 16 | channel(bits.green + bits.blue) << 8 |
         channel(bits.blue);
}

std::vector<uint32_t> TestSurface::Row(int32_t y, int32_t left, int32_t right) const {
  std::vector<uint32_t> row;
  for (int32_t x = left; x < right; ++x) row.push_back(At(x, y));
  return row;
}

void TestSurface::Set(int32_t x, int32_t y, uint32_t pixel) {
  std::memcpy(pixels_.Row(y) + x * pixels_.bytesPerPixel, &pixel, pixels_.bytesPerPixel);
}

void TestSurface::Fill(uint32_t pixel) {
  for (int32_t y = 0; y < Height(); ++y) {
    for (int32_t x = 0; x < Width(); ++x) Set(x, y, pixel);
  }
}

IntRect TestSurface::PaintedBounds(uint32_t background) const {
  std::optional<IntRect> bounds;
  for (int32_t y = 0; y < Height(); ++y) {
    for (int32_t x = 0; x < Width(); ++x) {
      const IntRect pixel = {x, y, x + 1, y + 1};
      // The first pixel that differs starts the bounds, so they don't take in the origin.
      if (At(x, y) != background) bounds = bounds.value_or(pixel).Union(pixel);
    }
  }
  return bounds.value_or(IntRect());
}

std::string TestSurface::Sketch(uint32_t background) const {
  std::string sketch;
  for (int32_t y = 0; y < Height(); ++y) {
    for (int32_t x = 0; x < Width(); ++x) sketch += At(x, y) == background ? '.' : '#';
    sketch += '\n';
  }
  return sketch;
}

}  // namespace reelpane
