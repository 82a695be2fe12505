#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace reelpane {

struct alignas(8) DevicePoint {
  int32_t x = 0;
  int32_t y = 0;
};

struct DeviceRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

/// The widths of the channels of a pixel; blue is lowest.
struct ChannelBits {
  int32_t red = 5;
  int32_t green = 5;
  int32_t blue = 5;

  friend constexpr bool operator==(ChannelBits, ChannelBits) = default;
};

/// Borrowed pixels of 1, 8, 16, 24 or 32 bits. Those of 24 bits are the bytes red, green, blue.
struct DeviceBitmap {
  uint8_t* firstRow = nullptr;  ///< The top row.
  ptrdiff_t stride = 0;         ///< Bytes from a row to the one below it.
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitsPerPixel = 32;
  ChannelBits channels;               ///< For 16 bits.
  std::span<const uint32_t> palette;  ///< For 1 and 8 bits; without one, a pixel is its grey level.
};

/// Somewhere to draw, whatever its depth. Colours are 0xAARRGGBB; only 32-bit pixels keep the alpha.
class DeviceContext {
 public:
  explicit DeviceContext(const DeviceBitmap& bitmap) : bitmap_(bitmap) {}

  const DeviceBitmap& Bitmap() const { return bitmap_; }

  /// Outside the bitmap these read 0 and write nothing.
  uint32_t GetPixel(int32_t x, int32_t y) const;
  void SetPixel(int32_t x, int32_t y, uint32_t color);

  /// Copies by repeating or dropping pixels, converting their depth. What lies outside either bitmap
  /// is left out. False for a rectangle without area.
  bool StretchFrom(const DeviceRect& to, const DeviceContext& source, const DeviceRect& from);

 private:
  bool Contains(int64_t x, int64_t y) const {
    return x >= 0 && x < bitmap_.width && y >= 0 && y < bitmap_.height;
  }
  uint8_t* Row(int64_t y) const { return bitmap_.firstRow + y * bitmap_.stride; }

  DeviceBitmap bitmap_;
};

}  // namespace reelpane
