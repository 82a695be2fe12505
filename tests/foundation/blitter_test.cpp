/*
 * Checks row blending, fills and blits on small images whose expected pixels can be worked out by
 * hand. Image wraps a vector in a PixelBuffer and converts to it, so it can be passed straight to
 * a Blitter, and results are read back from its units. Unless a test sets a clip, transparency or
 * blend function, a default Blitter does the work.
 */
#include "foundation/blitter.h"

#include <gmock/gmock.h>

#include <vector>

namespace reelpane {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

/// Unpadded rows in storage of exactly their size, so that the sanitizers see any stray access.
template <typename Unit = uint32_t>
struct Image {
  Image(int32_t width, std::vector<Unit> values, int32_t bits = 8 * sizeof(Unit), bool topDown = true)
      : units(std::move(values)) {
    // The height follows from the number of units: three bytes at 24 bits and width 1 have a pitch
    // of 3 and make one row.
    const int32_t pitch = width * bits / 8;
    // The buffer points into `units`, which must therefore not be resized afterwards.
    buffer.SetSameDepth(units.data(), pitch, width, units.size() * sizeof(Unit) / pitch, bits, bits / 8,
                        topDown);
  }
  operator const PixelBuffer&() const { return buffer; }

  std::vector<Unit> units;
  PixelBuffer buffer;
};

using Pixels = std::vector<uint32_t>;

bool Copy(const PixelBuffer& to, const PixelBuffer& from, bool smooth = false, bool useSourceAlpha = false) {
  return Blitter().Blit(to, nullptr, from, nullptr, smooth, useSourceAlpha);
}

uint32_t Xor(uint32_t source, uint32_t destination) { return source ^ destination; }

TEST(Blend, RowsMatchTheFormulaAtEveryWeight) {
  auto formula = [](uint32_t from, uint32_t to, int weight) {
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const int d = from >> shift & 255, s = to >> shift & 255;
      // The shift rounds down for negative differences too, so halfway from 255 to 0 is 255 - 128
      // = 127. The arithmetic has to be signed for that.
      result |= static_cast<uint32_t>(d + ((s - d) * weight >> 8)) << shift;
    }
    return result;
  };
  const Pixels source = {0xFFFFFFFF, 0x00000000, 0x80FF0001, 0x01234567, 0xFEDCBA98, 0x7F00FF80};
  const Pixels below = {0x00000000, 0xFFFFFFFF, 0x3300FFFE, 0x89ABCDEF, 0x10203040, 0xFF7F8081};
  for (uint32_t weight = 0; weight <= 256; ++weight) {
    Pixels even = below, toColor = below, byAlpha = below;
    BlendRow(source.data(), even.data(), 6, weight);
    BlendRowToColor(source[3], toColor.data(), 6, weight);
    BlendRowBySourceAlpha(source.data(), byAlpha.data(), 6, weight);
    for (size_t x = 0; x < 6; ++x) {
      ASSERT_EQ(even[x], formula(below[x], source[x], weight));
      ASSERT_EQ(toColor[x], formula(below[x], source[3], weight));
      // Alpha and weight multiply to the pixel's own weight. Alpha 0xFF at 256 gives 255, so 0xFF
      // over 0 becomes 254.
      ASSERT_EQ(byAlpha[x], formula(below[x], source[x], (source[x] >> 24) * weight >> 8));
    }
  }
}

TEST(Blitter, FillsTheChosenChannels) {
  // The fill colour has alpha 0x10 and no colour. At one half, alpha goes from 255 to 255 - 120 =
  // 0x87 and the other channels to 0x7F. A blend function works on the whole pixel whatever the
  // channel flags say: 0x10 xor 0xFF is 0xEF, and halfway back to 0xFF is 0xF7.
  const struct {
    bool color, alpha;
    float transparency;
    BlendFunction function;
    uint32_t expected;
  } cases[] = {
      {true, true, 0.5f, nullptr, 0x877F7F7F},
      {true, true, 1 / 256.0f, nullptr, 0x10000000},
      {true, false, 1 / 256.0f, nullptr, 0xFF000000},
      {false, true, 0.5f, nullptr, 0x87FFFFFF},
      {false, false, 0, Xor, 0xEFFFFFFF},
      {true, true, 0.5f, Xor, 0xF7FFFFFF},
      {true, true, 1, nullptr, 0xFFFFFFFF},
      {false, false, 0, nullptr, 0xFFFFFFFF},
  };
  for (const auto& test : cases) {
    Image image(1, Pixels{0xFFFFFFFF});
    // The return value tells whether there was anything to draw: full transparency, or no channel
    // and no function, answers false.
    EXPECT_EQ(Blitter().FillRectEx(image, nullptr, 0x10000000, test.color, test.alpha, test.transparency,
                                   test.function),
              test.expected != 0xFFFFFFFF);
    EXPECT_THAT(image.units, Each(test.expected));
  }
}

TEST(Blitter, FillsNarrowPixelsWithinTheClip) {
  Blitter blitter;
  blitter.clip = {1, 0, 9, 1};
  const IntRect all{-9, -9, 9, 9};
  Image<uint16_t> words(2, {0, 0, 0, 0}, 16, false);
  Image<uint8_t> bytes(2, {0, 0}), triples(1, {0, 0, 0}, 24);
  EXPECT_TRUE(blitter.FillRect(words, &all, 0xAAAA1234) && blitter.FillRect(bytes, nullptr, 0x1234));
  // The clip leaves only the right pixel of the top row, and in a bottom-up image that row is
  // stored last. The low 16 bits of the value are used.
  EXPECT_THAT(words.units, ElementsAre(0, 0, 0, 0x1234));
  // A null rectangle means the whole image, here even pixel 0, which lies outside the clip.
  EXPECT_THAT(bytes.units, Each(0x34));
  EXPECT_FALSE(blitter.FillRect(triples, nullptr, 1));
}

TEST(Blitter, ConvertsBetweenDepths) {
  Image<uint8_t> grey(2, {0, 0}), greyCopy(2, {0, 0}), triples(2, {0, 0, 0, 0, 0, 0}, 24);
  Image color(2, Pixels{0xAA112233, 0x00FF0000});
  ASSERT_TRUE(Copy(grey, color) && Copy(triples, color) && Copy(greyCopy, grey));
  // Pure red of 255 comes out as 127, half of it rounded down.
  EXPECT_THAT(greyCopy.units, ElementsAre(0x1D, 127));
  EXPECT_THAT(triples.units, ElementsAre(0x11, 0x22, 0x33, 0xFF, 0, 0));
  ASSERT_TRUE(Copy(color, grey));
  // Grey has no alpha to give, so the destination keeps its own 0xAA; a copy from 24 bits, below,
  // sets alpha to 0.
  EXPECT_THAT(color.units, ElementsAre(0xAA1D1D1D, 0x007F7F7F));
  ASSERT_TRUE(Copy(color, triples));
  EXPECT_THAT(color.units, ElementsAre(0x00112233, 0x00FF0000));

  Image<uint16_t> words(1, {1, 2}), flipped(1, {0, 0}, 16, false), wide(2, {0, 0});
  ASSERT_TRUE(Copy(flipped, words));
  EXPECT_THAT(flipped.units, ElementsAre(2, 1));
  // 16-bit pixels go only to 16-bit pixels of the same size. `words` is 1 by 2 and `wide` 2 by 1,
  // so the first copy would have to scale; the others would have to convert.
  EXPECT_FALSE(Copy(wide, words) || Copy(wide, color) || Copy(color, wide) || Copy(wide, grey));
}

TEST(Blitter, ClipsAndBlendsAnUnscaledBlit) {
  Image source(2, Pixels{1, 2, 3, 0x80FF0000}), image(2, Pixels{0xFF, 0xFF});
  const IntRect corner{-1, -1, 1, 1};
  Blitter blitter;
  blitter.transparency = 0.5f;
  EXPECT_TRUE(blitter.Blit(image, &corner, source, nullptr, false, true));
  // Only the source's last pixel lands inside. Its weight is 0x80 * 128 >> 8 = 64, which gives
  // alpha 32, red 63 and blue 255 - 64 = 191.
  EXPECT_THAT(image.units, ElementsAre(0x203F00BF, 0xFF));
}

TEST(Blitter, ScalesByRepeatingInterpolatingOrAveraging) {
  // Enlarging smoothly samples at 0, 0.5, 1 and 1.5, and the last has no right neighbour and
  // repeats the edge. Shrinking averages whole source pixels: three into two makes 10 and 20 into
  // 15 and leaves 60 alone.
  const struct {
    Pixels source;
    bool smooth;
    Pixels expected;
  } cases[] = {
      {{1, 2}, false, {1, 1, 2, 2}},
      {{0, 0xFFFFFF}, true, {0, 0x7F7F7F, 0xFFFFFF, 0xFFFFFF}},
      {{0, 100, 200, 44}, true, {50, 122}},
      {{10, 20, 60}, true, {15, 60}},
  };
  for (const auto& test : cases) {
    Image image(test.expected.size(), Pixels(test.expected.size()));
    EXPECT_TRUE(Copy(image, Image(test.source.size(), test.source), test.smooth));
    EXPECT_THAT(image.units, ElementsAreArray(test.expected));
  }
}

TEST(Blitter, OnlyTheSmoothScalerBlendsTheFunctionTowardsTheSource) {
  Blitter blitter;
  blitter.blendFunction = Xor;
  blitter.transparency = 0.5f;
  for (bool smooth : {false, true}) {
    Image image(2, Pixels{0x0F, 0x0F});
    blitter.Blit(image, nullptr, Image(1, Pixels{0xFF}), nullptr, smooth, false);
    // Xor gives 0xF0. The plain scaler mixes that half and half with the destination 0x0F, which
    // is 0x7F; the smooth one mixes it with the source 0xFF, which is 0xF7.
    EXPECT_THAT(image.units, Each(smooth ? 0xF7 : 0x7F));
  }
}

TEST(Blitter, AClippedScaleSamplesAsTheWholeOneDoes) {
  Image source(2, Pixels{0x80000000, 0x800000FF, 0x8000FF00, 0x80FF0000});
  Image whole(5, Pixels(25, 0x404040)), column(1, Pixels(5, 0x404040));
  // Starting at -1, the column's only pixel is x = 1 of the five. Sample positions must come from
  // the unclipped rectangle, or the column would differ from the whole picture.
  const IntRect shifted{-1, 0, 4, 5};
  Copy(whole, source, true, true);
  Blitter().Blit(column, &shifted, source, nullptr, true, true);
  for (size_t y = 0; y < 5; ++y) EXPECT_EQ(column.units[y], whole.units[5 * y + 1]);
}

TEST(Blitter, ScalersStayInsideTheSource) {
  // The last rectangle is 2^32 - 1 wide, more than an int32_t holds. Source and image are all 7,
  // so any other value in the result was read from outside the source.
  const IntRect rects[] = {
      {-3, -3, 5, 5}, {0, 0, 7, 3}, {-1, 1, 2, 40000}, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}};
  Image source(2, Pixels(4, 7));
  for (const IntRect& from : rects) {
    for (const IntRect& to : rects) {
      for (bool smooth : {false, true}) {
        Image image(5, Pixels(25, 7));
        EXPECT_TRUE(Blitter().Blit(image, &to, source, &from, smooth, false));
        EXPECT_THAT(image.units, Each(7));
      }
    }
  }
}

}  // namespace
}  // namespace reelpane
