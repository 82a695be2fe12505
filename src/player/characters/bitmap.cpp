/*
 * Turns compressed image data into pixels that the bitmap owns. CreateImage drops the old image,
 * checks the limits and makes the buffers; the decoders then fill them, and a failure while
 * filling ends in Fail. DecodeAlpha is a second stage that needs an image already there. The
 * image_ member points into the memory of pixels_, so the two must change together.
 */
#include "player/characters/bitmap.h"

#include <algorithm>

#include "player/swf/inflater.h"
#include "player/swf/jpeg_decoder.h"

namespace reelpane {
namespace {

constexpr uint32_t Pack(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
  return alpha << 24 | red << 16 | green << 8 | blue;
}

/// The pixel for a colour that was stored multiplied by `alpha`.
uint32_t Unpremultiply(uint32_t alpha, uint8_t red, uint8_t green, uint8_t blue) {
  // Zero alpha leaves no colour to recover, and would divide by zero below.
  if (alpha == 0) return 0;
  if (alpha == 255) return Pack(alpha, red, green, blue);
  // A channel of 64 at alpha 128 becomes 127. One greater than its alpha would pass 255 and spill
  // into its neighbour in Pack, hence the cap.
  auto divide = [&](uint32_t channel) { return std::min(channel * 255 / alpha, 255u); };
  return Pack(alpha, divide(red), divide(green), divide(blue));
}

/// A stream that ends early leaves the rest of `output` as it is; one that is damaged or cut off fails.
bool Inflate(Inflater& inflater, std::span<uint8_t> output) {
  return inflater.Read(output) == output.size() || inflater.HasEnded();
}

}  // namespace

bool Bitmap::CreateImage(int32_t width, int32_t height, int32_t bitsPerPixel, Allowance& allowance) {
  Fail();
  if (width < 1 || height < 1) return false;
  if (int64_t{width} * height > kMaxBitmapPixels) {
    ReportLimit("bitmap pixels");
    return false;
  }
  if (!WorkBudget::SpendLoading(int64_t{width} * height)) {
    ReportLimit("loading work");
    return false;
  }
  const int32_t bytesPerPixel = bitsPerPixel / 8;
  // Rows are rounded up to four bytes: three 8-bit pixels take (3 + 3) & ~3 = 4.
  const int32_t pitch = (width * bytesPerPixel + 3) & ~3;
  const int32_t size = pitch * height;
  if (!allowance.Take(size) || !pixels_.SetSize(size)) return false;
  if (bitsPerPixel == 8 && !(allowance.Take(kPaletteSize * 4) && palette_.SetSize(kPaletteSize)))
    return Fail();
  image_.SetSameDepth(pixels_.Data(), pitch, width, height, bitsPerPixel, bytesPerPixel, true);
  return true;
}

bool Bitmap::Fail() {
  image_.Clear();
  pixels_.RemoveAll();
  palette_.RemoveAll();
  hasAlpha_ = false;
  return false;
}

bool Bitmap::DecodeJpegStandalone(std::span<const uint8_t> data) {
  JpegDecoder decoder;
  Allowance allowance;
  return DecodeJpeg(data, decoder, allowance);
}

bool Bitmap::DecodeJpeg(std::span<const uint8_t> data, JpegDecoder& decoder, Allowance& allowance) {
  JpegDecoder::Header header;
  // Charges the decoder's working memory apart from the caller's allowance, which pays for the
  // image that stays.
  Allowance scratch;
  return (decoder.ReadHeader(data, header) &&
          CreateImage(header.width, header.height, header.bitsPerPixel, allowance) &&
          scratch.Take(header.scratchBytes) && decoder.ReadImage(image_, palette_)) ||
         Fail();
}

bool Bitmap::DecodeAlpha(std::span<const uint8_t> data, Allowance& allowance) {
  DynArray<uint8_t> alphas;
  Inflater inflater(data);
  if (!image_.valid || !alphas.SetSize(image_.width * image_.height) || !Inflate(inflater, alphas))
    return false;

  // A palette image needs wider pixels; a direct one is changed in place.
  const PixelBuffer source = image_;
  // Taken out first, because CreateImage empties the palette.
  const DynArray<uint32_t> palette = std::move(palette_);
  DynArray<uint8_t> indexes;
  if (!palette.IsEmpty()) {
    // Keeps the old index bytes alive while CreateImage replaces pixels_; `source` still points at
    // them.
    indexes.Swap(pixels_);
    if (!CreateImage(source.width, source.height, 32, allowance)) return false;
  }
  const uint8_t* alpha = alphas.Data();
  for (int32_t y = 0; y < source.height; ++y) {
    for (int32_t x = 0; x < source.width; ++x) {
      const uint32_t color = palette.IsEmpty() ? source.Row<uint32_t>(y)[x] : palette[source.Row(y)[x]];
      image_.Row<uint32_t>(y)[x] = Unpremultiply(*alpha++, color >> 16, color >> 8, color);
    }
  }
  // Set last, as CreateImage resets it through Fail; DecodeLossless keeps the same order.
  hasAlpha_ = true;
  return true;
}

bool Bitmap::DecodeLossless(std::span<const uint8_t> data, const LosslessFormat& format,
                            Allowance& allowance) {
  const bool mapped = format.colorCount > 0;
  if (format.colorCount > kPaletteSize) return false;
  if (!CreateImage(format.width, format.height, mapped ? 8 : 32, allowance)) return false;
  hasAlpha_ = format.withAlpha;

  Inflater inflater(data);
  for (uint32_t i = 0; i < format.colorCount; ++i) {
    // Alpha starts at 255 so that three-byte entries are opaque. Entries past an early end of the
    // stream become opaque black.
    uint8_t rgba[] = {0, 0, 0, 255};
    if (!Inflate(inflater, {rgba, format.withAlpha ? 4u : 3u})) return Fail();
    palette_[i] = Unpremultiply(rgba[3], rgba[0], rgba[1], rgba[2]);
  }
  // The file pads its rows as the image does.
  if (!Inflate(inflater, pixels_)) return Fail();
  if (mapped) return true;

  for (uint8_t* argb = pixels_.begin(); argb != pixels_.end(); argb += 4) {
    // The bytes come as alpha, red, green, blue and are rewritten in place as one native word.
    // Without alpha the first byte is ignored.
    const uint32_t pixel = Unpremultiply(format.withAlpha ? argb[0] : 255, argb[1], argb[2], argb[3]);
    std::memcpy(argb, &pixel, sizeof pixel);
  }
  return true;
}

}  // namespace reelpane
