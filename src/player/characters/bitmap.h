#pragma once

#include <cstdint>
#include <span>

#include "foundation/dyn_array.h"
#include "foundation/pixel_buffer.h"
#include "player/core/allowance.h"
#include "player/core/char_object.h"

namespace reelpane {

class JpegDecoder;

/// A decoded image: 32-bit pixels, or 8-bit ones with a palette. Colours are not premultiplied.
/// Each Decode answers whether it succeeded; a bitmap without an image paints nothing.
class Bitmap final : public CharObject {
 public:
  static constexpr FourCC kClassId = kBitmapClass;
  static constexpr size_t kPaletteSize = 256;

  /// How the pixels of a lossless image are stored.
  struct LosslessFormat {
    int32_t width = 0;
    int32_t height = 0;
    uint32_t colorCount = 0;  ///< Entries in its colour table; 0 for direct colour.
    bool withAlpha = false;
  };

  /// Null when there is none.
  const PixelBuffer* GetImage() const { return image_.valid ? &image_ : nullptr; }
  /// kPaletteSize colours for an 8-bit image, else null.
  const uint32_t* GetPalette() const { return palette_.IsEmpty() ? nullptr : palette_.Data(); }
  bool HasAlpha() const { return hasAlpha_; }

  /// One ordinary JPEG file.
  bool DecodeJpegStandalone(std::span<const uint8_t> data);
  /// A JPEG image, with its tables inside it, before it, or already known to `decoder`.
  bool DecodeJpeg(std::span<const uint8_t> data, JpegDecoder& decoder, Allowance& allowance);
  /// Adds a zlib-compressed alpha plane, by which the image's colours have been multiplied.
  bool DecodeAlpha(std::span<const uint8_t> data, Allowance& allowance);
  /// A zlib-compressed colour table and pixels.
  bool DecodeLossless(std::span<const uint8_t> data, const LosslessFormat& format, Allowance& allowance);

  FourCC GetType() const override { return kClassId; }

 private:
  bool CreateImage(int32_t width, int32_t height, int32_t bitsPerPixel, Allowance& allowance);
  /// Drops a half-made image. Always false.
  bool Fail();

  DynArray<uint8_t> pixels_;
  PixelBuffer image_;
  DynArray<uint32_t> palette_;
  bool hasAlpha_ = false;
};

}  // namespace reelpane
