/*
 * Turns pictures into the movie format's bitmap tags, in three encodings: direct colour, palette
 * and JPEG. Each method checks the picture for alpha, picks the tag to match, and premultiplies
 * the colours. The pixel data, or for JPEG the alpha alone, is deflated before it goes in.
 */
#include <algorithm>

#include "support/movie_builder.h"
#include "support/swf/jpeg.h"
#include "support/swf/tag_codes.h"

namespace reelpane {

using namespace swf;

namespace {

constexpr uint8_t kColorMapped = 3;
constexpr uint8_t kDirectColor = 5;

bool HasAlpha(const Picture& picture) {
  return std::any_of(picture.pixels.begin(), picture.pixels.end(), [](uint32_t p) { return p >> 24 != 255; });
}

Color Premultiplied(uint32_t argb) {
  const uint32_t alpha = argb >> 24;
  uint32_t rgb = 0;
  // Adding 127 rounds to the nearest step: 3 at alpha 128 is 384 / 255, which gives 2 and not 1.
  // Opaque colours come out unchanged.
  for (int shift : {16, 8, 0}) rgb |= ((argb >> shift & 0xFF) * alpha + 127) / 255 << shift;
  return Color(rgb, alpha);
}

}  // namespace

MovieBuilder& MovieBuilder::DefineBitmap(uint16_t id, const Picture& picture) {
  const bool withAlpha = HasAlpha(picture);
  Writer pixels;
  for (uint32_t pixel : picture.pixels)
    pixels.U8(withAlpha ? pixel >> 24 : 0).Rgb(Premultiplied(pixel), false);
  return Tag(
      withAlpha ? kDefineBitsLossless2 : kDefineBitsLossless,
      Writer().U16(id).U8(kDirectColor).U16(picture.width).U16(picture.height).Raw(Deflate(pixels.Data())));
}

MovieBuilder& MovieBuilder::DefinePaletteBitmap(uint16_t id, const Picture& picture) {
  const bool withAlpha = HasAlpha(picture);
  // Sorted and without duplicates, so that a binary search finds each pixel's index.
  std::vector<uint32_t> palette = picture.pixels;
  std::sort(palette.begin(), palette.end());
  palette.erase(std::unique(palette.begin(), palette.end()), palette.end());

  Writer data;
  for (uint32_t entry : palette) data.Rgb(Premultiplied(entry), withAlpha);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const uint32_t pixel = picture.pixels[y * picture.width + x];
      data.U8(std::lower_bound(palette.begin(), palette.end(), pixel) - palette.begin());
    }
    // Rows are padded to a multiple of four bytes: a width of 5 gets 3 zeros.
    for (int x = picture.width; x % 4 != 0; ++x) data.U8(0);
  }
  Writer out;
  // The palette size is stored less one, so that 256 colours fit the byte; the picture needs at
  // least one pixel.
  out.U16(id).U8(kColorMapped).U16(picture.width).U16(picture.height).U8(palette.size() - 1);
  return Tag(withAlpha ? kDefineBitsLossless2 : kDefineBitsLossless, out.Raw(Deflate(data.Data())));
}

MovieBuilder& MovieBuilder::DefineJpeg(uint16_t id, const Picture& picture) {
  Picture colors = picture;
  swf::Bytes alphas;
  for (uint32_t& pixel : colors.pixels) {
    // Saved before the next line overwrites the pixel without its alpha.
    alphas.push_back(pixel >> 24);
    pixel = Premultiplied(pixel).rgb;
  }
  const SplitJpeg jpeg = EncodeSplitJpeg(colors);
  // Asks `picture`, since `colors` has lost its alpha bytes.
  if (!HasAlpha(picture)) return Tag(kDefineBitsJpeg2, Writer().U16(id).Raw(jpeg.tables).Raw(jpeg.image));

  Writer out;
  // The length tells a reader where the JPEG ends and the alphas begin.
  out.U16(id).U32(jpeg.tables.size() + jpeg.image.size()).Raw(jpeg.tables).Raw(jpeg.image);
  return Tag(kDefineBitsJpeg3, out.Raw(Deflate(alphas)));
}

}  // namespace reelpane
