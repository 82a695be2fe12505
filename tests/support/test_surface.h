#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/int_rect.h"
#include "foundation/pixel_buffer.h"

namespace reelpane {

/// Pixels of 8, 16 or 32 bits for a test to draw into and read back. Rows are padded to four bytes and no
/// further, so that a sanitizer sees a stray write.
class TestSurface {
 public:
  struct Options {
    uint32_t fill = 0;
    int32_t bitsPerPixel = 32;
    PixelLayout layout = PixelLayout::kNone;
    bool topDown = true;
  };

  TestSurface(int32_t width, int32_t height) : TestSurface(width, height, Options()) {}
  TestSurface(int32_t width, int32_t height, const Options& options);
  /// A copy of another's pixels.
  explicit TestSurface(const PixelBuffer& pixels);
  TestSurface(const TestSurface& other) : TestSurface(other.pixels_) {}
  TestSurface& operator=(const TestSurface&) = delete;

  const PixelBuffer& Pixels() const { return pixels_; }
  int32_t Width() const { return pixels_.width; }
  int32_t Height() const { return pixels_.height; }

  /// The pixel as it is stored, and as 0xRRGGBB whatever the depth.
  uint32_t At(int32_t x, int32_t y) const;
  uint32_t RgbAt(int32_t x, int32_t y) const;
  /// The stored pixels of row `y` from `left` up to `right`.
  std::vector<uint32_t> Row(int32_t y, int32_t left, int32_t right) const;

  void Set(int32_t x, int32_t y, uint32_t pixel);
  void Fill(uint32_t pixel);

  /// The bounds of the pixels that differ from `background`; all zeros when none does.
  IntRect PaintedBounds(uint32_t background = 0) const;
  /// A line for each row, with '.' for `background` and '#' for anything else.
  std::string Sketch(uint32_t background = 0) const;

 private:
  std::vector<uint8_t> bytes_;
  PixelBuffer pixels_;
};

}  // namespace reelpane
