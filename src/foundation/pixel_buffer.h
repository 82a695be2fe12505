#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/int_rect.h"

namespace reelpane {

/// The widths of red, green and blue in a 16-bit pixel; blue is lowest.
enum class PixelLayout : uint32_t { kNone = 0, k555 = 9, k655 = 10, k556 = 11, k565 = 12 };

/// Says where pixels are and how their rows lie; it owns nothing. A 32-bit pixel is 0xAARRGGBB,
/// a 24-bit one the bytes red, green, blue.
struct PixelBuffer {
  uint8_t* base = nullptr;  ///< The lowest address.
  int32_t pitch = 0;        ///< Bytes from a row to the next in memory.
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitsPerPixel = 0;
  int32_t depth = 0;  ///< The bits that the blitter steps for each pixel.
  int32_t bytesPerPixel = 0;
  bool topDown = false;  ///< Whether the top row is the first in memory.
  PixelLayout format = PixelLayout::kNone;
  bool valid = false;

  // Derived by ComputeRows.
  uint8_t* firstRow = nullptr;  ///< The top row.
  int32_t stride = 0;           ///< Bytes from a row to the one below it.
  int32_t rowBytes = 0;
  int32_t rowPadding = 0;
  int32_t rowSkip = 0;  ///< Bytes from the end of a row to the start of the one below it.

  /// Describes an image in memory. The sign of `height` is ignored.
  void Set(void* base, int32_t pitch, int32_t width, int32_t height, int32_t bitsPerPixel, int32_t depth,
           int32_t bytesPerPixel, bool topDown, PixelLayout format = PixelLayout::kNone);
  void SetSameDepth(void* base, int32_t pitch, int32_t width, int32_t height, int32_t bitsPerPixel,
                    int32_t bytesPerPixel, bool topDown, PixelLayout format = PixelLayout::kNone) {
    Set(base, pitch, width, height, bitsPerPixel, bitsPerPixel, bytesPerPixel, topDown, format);
  }
  void ComputeRows();
  void Clear() { *this = {}; }

  IntRect GetBounds() const { return {0, 0, width, height}; }

  /// Row `y` from the top, which must exist.
  template <typename Pixel = uint8_t>
  Pixel* Row(int32_t y) const {
    return reinterpret_cast<Pixel*>(firstRow + ptrdiff_t{y} * stride);
  }

  /// The part of the same pixels that lies in `rect`; not valid when there is none.
  PixelBuffer View(const IntRect& rect) const;
};

}  // namespace reelpane
