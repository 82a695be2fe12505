/*
 * Checks how the bitmap tags of a movie turn into pixels, lossless and JPEG, and what a bad tag
 * leaves behind. Most tests build a movie in memory, load it and read a bitmap back through
 * PixelsOf as a flat list of ARGB values, in which an empty list means that no image was made.
 * Lossless pixels must match exactly, while JPEG ones go through IsPlain, which tolerates small
 * coding errors. Tag order matters where images take their tables from an earlier tag. The last
 * test calls the decoder directly, without a movie.
 */
#include "player/characters/bitmap.h"

#include "player/swf/loaded_movie.h"
#include "support/swf/jpeg.h"

namespace reelpane {
namespace {

using namespace swf;

/// The pixels of bitmap `id`, top row first; none when it has no image.
std::vector<uint32_t> PixelsOf(const LoadedMovie& movie, int32_t id = 1) {
  std::vector<uint32_t> pixels;
  // The movie must define `id`, as the result is dereferenced at once; a bitmap with refused data
  // is still found, but its image is null.
  const Bitmap& bitmap = *movie.Find<Bitmap>(id);
  const PixelBuffer* image = bitmap.GetImage();
  for (int y = 0; image && y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      // With a palette, each row holds one-byte indices into it; without one, it holds whole
      // 32-bit pixels.
      pixels.push_back(bitmap.GetPalette() ? bitmap.GetPalette()[image->Row(y)[x]]
                                           : image->Row<uint32_t>(y)[x]);
    }
  }
  return pixels;
}

MATCHER_P(IsPlain, argb, "") {
  for (uint32_t pixel : arg) {
    for (int shift : {24, 16, 8, 0}) {
      // The casts to int keep the difference signed: 0x7E less 0x80 has to give -2, not a huge
      // unsigned number.
      if (std::abs(int(pixel >> shift & 0xFF) - int(argb >> shift & 0xFF)) > 4) return false;
    }
  }
  // An empty list fails, or an image that was never decoded would pass as plain.
  return !arg.empty();
}

const Picture kOrange = Picture::Plain(9, 5, 0xFFFF8000);

TEST(LosslessBitmap, DirectAndMappedPixelsSurviveWithAndWithoutAlpha) {
  const Picture opaque{3, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF123456, 0xFFFFFFFF, 0xFF000000}};
  const Picture translucent{1, 3, {0x80FF00FF, 0x00000000, 0xFF102030}};
  for (const Picture& picture : {opaque, translucent}) {
    const LoadedMovie movie(MovieBuilder().DefineBitmap(1, picture).DefinePaletteBitmap(2, picture));
    for (int id : {1, 2}) {
      EXPECT_EQ(PixelsOf(movie, id), picture.pixels);
      // Only the translucent picture is one pixel wide, so the width tells which of the two must
      // report alpha.
      EXPECT_EQ(movie.Find<Bitmap>(id)->HasAlpha(), picture.width == 1);
    }
  }
}

TEST(LosslessBitmap, ABadOneHasNoImageAndCostsNothingElse) {
  // Sixteen bytes are just what 2 by 2 pixels of 32 bits need, so the first case does not fail for
  // lack of data. At a side of 65535 the pixels would take 17,179,344,900 bytes, more than 32 bits
  // can count.
  const Bytes pixels = Deflate(Bytes(16, 0x7F));
  const struct {
    const char* fault;
    int format, side;
    Bytes data;
  } cases[] = {
      {"15-bit colour", 4, 2, pixels},
      {"not zlib", 5, 2, {1, 2, 3, 4}},
      {"cut short", 5, 2, {pixels.begin(), pixels.begin() + 3}},
      {"too large", 5, 65535, pixels},
  };
  for (const auto& bad : cases) {
    const Writer body = Writer().U16(1).U8(bad.format).U16(bad.side).U16(bad.side).Raw(bad.data);
    const LoadedMovie movie(MovieBuilder().Tag(kDefineBitsLossless, body).DefineBitmap(2, kOrange));
    EXPECT_THAT(PixelsOf(movie), testing::IsEmpty()) << bad.fault;
    EXPECT_EQ(PixelsOf(movie, 2), kOrange.pixels) << bad.fault;
  }
}

TEST(JpegBitmap, DecodesEveryArrangementOfStreams) {
  const SplitJpeg split = EncodeSplitJpeg(kOrange);
  // An end marker, then a start marker, ahead of the real stream.
  const Bytes stray = {0xFF, 0xD9, 0xFF, 0xD8};
  for (const Writer& body :
       {Writer().U16(1).Raw(split.tables).Raw(split.image), Writer().U16(1).Raw(EncodeJpeg(kOrange)),
        Writer().U16(1).Raw(stray).Raw(EncodeJpeg(kOrange))}) {
    EXPECT_THAT(PixelsOf(LoadedMovie(MovieBuilder().Tag(kDefineBitsJpeg2, body))), IsPlain(0xFFFF8000));
  }
}

TEST(JpegBitmap, SharedTablesOutliveABadImageAndBelongToOneMovie) {
  const SplitJpeg split = EncodeSplitJpeg(kOrange);
  const Writer image = Writer().U16(1).Raw(split.image);
  const LoadedMovie movie(MovieBuilder()
                              .Tag(kJpegTables, split.tables)
                              .Tag(kDefineBits, Writer().U16(2).Raw(std::span(split.image).first(20)))
                              .Tag(kDefineBits, image));
  EXPECT_THAT(PixelsOf(movie, 2), testing::IsEmpty());
  EXPECT_THAT(PixelsOf(movie), IsPlain(0xFFFF8000));
  // `movie` is still alive with its tables here, so tables kept outside a movie would let this
  // image decode.
  EXPECT_THAT(PixelsOf(LoadedMovie(MovieBuilder().Tag(kDefineBits, image))), testing::IsEmpty());
}

/// The same file with every quantisation step doubled, so that tables read from it differ from the usual
/// ones.
Bytes WithCoarserSteps(Bytes file) {
  constexpr uint8_t kTablesMarker = 0xDB;
  constexpr size_t kTableBytes = 1 + 64;  // Its number, then 64 steps of 8 bits.
  for (size_t i = 0; i + 4 <= file.size(); ++i) {
    if (file[i] != 0xFF || file[i + 1] != kTablesMarker) continue;
    // The length counts its own two bytes: with one table it is 67, so the segment ends at i + 69,
    // just after the table that starts at i + 4.
    const size_t end = i + 2 + (file[i + 2] << 8 | file[i + 3]);
    for (size_t table = i + 4; table + kTableBytes <= end; table += kTableBytes) {
      // Sets the steps to 2 whatever they were, and skips the table's number so that images still
      // find it.
      std::fill_n(file.begin() + table + 1, kTableBytes - 1, 2);
    }
  }
  return file;
}

TEST(JpegBitmap, AnImageWithTablesOfItsOwnLeavesTheSharedOnesToTheImagesAfterIt) {
  const Picture slate = Picture::Plain(9, 5, 0xFF406080);
  const SplitJpeg split = EncodeSplitJpeg(slate);
  const LoadedMovie movie(MovieBuilder()
                              .Tag(kJpegTables, split.tables)
                              .Tag(kDefineBits, Writer().U16(2).Raw(WithCoarserSteps(EncodeJpeg(slate))))
                              .Tag(kDefineBits, Writer().U16(1).Raw(split.image)));
  // The altered steps change this image's colours, so it only has to decode.
  EXPECT_THAT(PixelsOf(movie, 2), testing::Not(testing::IsEmpty()));
  EXPECT_THAT(PixelsOf(movie), IsPlain(0xFF406080));
}

TEST(JpegBitmap, TheAlphaPlaneIsDividedOutOfColourAndGreyImages) {
  EXPECT_THAT(PixelsOf(LoadedMovie(MovieBuilder().DefineJpeg(1, Picture::Plain(9, 5, 0x80FF8000)))),
              IsPlain(0x80FF8000));

  const Bytes grey = EncodeJpeg(Picture::Plain(2, 2, 0x404040), true);
  const LoadedMovie movie(
      MovieBuilder()
          .Tag(kDefineBitsJpeg3, Writer().U16(1).U32(grey.size()).Raw(grey).Raw(Deflate(Bytes(4, 0x80))))
          .Tag(kDefineBitsJpeg2, Writer().U16(2).Raw(grey)));
  // Dividing 0x40 by an alpha of 0x80 gives 64 * 255 / 128, about 127 or 0x7F; the same file
  // without an alpha plane keeps 0x40.
  EXPECT_THAT(PixelsOf(movie, 1), IsPlain(0x807F7F7F));
  EXPECT_THAT(PixelsOf(movie, 2), IsPlain(0xFF404040));
}

TEST(JpegBitmap, AFileCutAnywhereIsRefusedOrHasItsFullSize) {
  const Bytes file = EncodeJpeg(kOrange);
  int decoded = 0;
  for (size_t size = 0; size <= file.size(); ++size) {
    Bitmap bitmap;
    const bool ok = bitmap.DecodeJpegStandalone(Bytes(file.begin(), file.begin() + size));
    ASSERT_EQ(bitmap.GetImage() ? bitmap.GetImage()->width : 0, ok ? 9 : 0);
    decoded += ok;
  }
  // The whole file accounts for one success, so at least one shortened file must decode too.
  EXPECT_GT(decoded, 1);
}

}  // namespace
}  // namespace reelpane
