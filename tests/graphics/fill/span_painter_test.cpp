/*
 * Checks how covered pixels get their colour: solid, dithered, from gradients, from bitmaps and
 * through a palette, at each supported depth. Pixels are painted in groups of four, and a fully
 * covered opaque group is replaced while others are blended, so expected values depend on where a
 * pixel lies in its group. The tests run on each pipeline and read single rows.
 */
#include "graphics/canvas.h"

namespace reelpane {
namespace {

using testing::Each;
using testing::ElementsAre;

/// Opaque, with each entry's index in its blue.
TestSurface Ramp() {
  TestSurface ramp(256, 1);
  for (int i = 0; i < 256; ++i) ramp.Set(i, 0, 0xFF000000 | i);
  return ramp;
}

class Paint : public EachPipeline {};

TEST_P(Paint, WholeGroupsAreReplacedAndOtherPixelsBlended) {
  Canvas canvas(12, 1);
  canvas.device.Rect(2, 0, 10.5f, 1, DrawMode::kFill);
  // Blending at full alpha 255 gives 255 * 255 / 256 = 254, so even fully covered pixels in a
  // partial group miss pure white. The half-covered pixel has coverage 128, which contrast raises
  // to 144, and 255 * 144 / 256 = 143 is 0x8F.
  constexpr uint32_t kBlended = 0xFEFEFEFE;
  EXPECT_THAT(canvas.Row(0, 1, 12), ElementsAre(0, kBlended, kBlended, kWhite, kWhite, kWhite, kWhite,
                                                kBlended, kBlended, 0x8F8F8F8F, 0));

  canvas.Fill(0);
  canvas.device.SetOpacity(200);
  canvas.FillAll();
  // Opacity below full rules out replacement: the group is blended with alpha 199.
  EXPECT_EQ(canvas.Level(5, 0), 255 * 199 / 256);
}

TEST_P(Paint, SixteenBitsAreDitheredInEachLayout) {
  Canvas grey(8, 1, {.bitsPerPixel = 16});
  grey.device.SetFillColorRGB(0x878787);
  grey.FillAll();
  // 0x87 is 135, and 135 / 8 = 16.9 lies between two five-bit levels, so neighbouring pixels get
  // 16 and 17. The factor 0x421 puts the level into all three channels.
  EXPECT_THAT(grey.Row(0, 4, 6), ElementsAre(16 * 0x421, 17 * 0x421));

  for (PixelLayout layout : {PixelLayout::k555, PixelLayout::k655, PixelLayout::k556, PixelLayout::k565}) {
    Canvas canvas(8, 1, {.bitsPerPixel = 16, .layout = layout});
    canvas.device.SetFillColorRGB(0xFF00FF);
    canvas.FillAll();
    EXPECT_EQ(canvas.RgbAt(5, 0), 0xFF00FFu);
    canvas.device.SetFillColorRGB(0x00FFFF);
    canvas.device.SetOpacity(128);
    canvas.FillAll();
    EXPECT_THAT(canvas.RgbAt(5, 0), IsColor(0x8080FF, 8));
  }
}

TEST_P(Paint, EightBitsTakeTheAlphaAndNoTexture) {
  Canvas canvas(12, 1, {.fill = 9, .bitsPerPixel = 8});
  canvas.device.SetFillColorRGB(0x42);
  canvas.device.Rect(3, 0, 8.5f, 1, DrawMode::kFill);
  const TestSurface ramp = Ramp();
  canvas.device.SetTexture(&ramp.Pixels());
  canvas.FillAll();
  // Blended pixels store their alpha, 255 or 144, while the whole group from 4 to 7 stores the low
  // byte of the colour. The fill with a texture changes nothing.
  EXPECT_THAT(canvas.Row(0, 2, 10), ElementsAre(9, 255, 0x42, 0x42, 0x42, 0x42, 144, 9));
}

TEST_P(Paint, GradientsKeepTheirEndColoursHoweverFarAway) {
  const TestSurface ramp = Ramp();
  Canvas canvas(2000, 1);
  canvas.device.SetTexture(&ramp.Pixels());
  // The 256 entries span four pixels from x = 1000, or 64 entries a pixel. Sampled at its centre,
  // pixel 1000 gets entry 32, which is 0x20. The radial gradient measures the same distance from
  // 1000 to both sides.
  canvas.device.SetPaintMatrix(Matrix34::Affine2D(4.0f / 256, 0, 0, 4, 1000, 0.5f));

  canvas.device.SetRenderState(RenderState::kLinearGradient, 1);
  canvas.FillAll();
  EXPECT_THAT(canvas.Row(0, 4, 1000), Each(0xFF000000));
  EXPECT_THAT(canvas.Row(0, 1000, 1004), ElementsAre(0xFF000020, 0xFF000060, 0xFF0000A0, 0xFF0000E0));
  EXPECT_THAT(canvas.Row(0, 1004, 2000), Each(0xFF0000FF));

  canvas.device.SetRenderState(RenderState::kRadialGradient, 1);
  canvas.FillAll();
  EXPECT_THAT(canvas.Row(0, 4, 996), Each(0xFF0000FF));
  EXPECT_THAT(canvas.Row(0, 998, 1002), ElementsAre(0xFF000060, 0xFF000020, 0xFF000020, 0xFF000060));
}

TEST_P(Paint, BitmapsRepeatAndSmoothingStopsAtTheirEdge) {
  TestSurface bitmap(2, 1, {.fill = 0xFF000000});
  bitmap.Set(1, 0, 0xFF000080);
  Canvas canvas(12, 1);
  canvas.device.SetTexture(&bitmap.Pixels());
  canvas.device.PaintScaleUniform(2);
  const auto levels = [&] {
    canvas.FillAll();
    return std::vector{canvas.Level(4, 0), canvas.Level(5, 0), canvas.Level(6, 0), canvas.Level(7, 0)};
  };
  EXPECT_THAT(levels(), ElementsAre(0, 0, 128, 128));
  canvas.device.SetRenderParameter(RenderParameter::kSmoothing, 1);
  // Pixel 4 samples at 0.25 between the texels and gets 128 / 4 = 32, pixel 5 gets 96. Pixels 6
  // and 7 have no right neighbour within the bitmap and keep 128 rather than mixing in the first
  // texel.
  EXPECT_THAT(levels(), ElementsAre(32, 96, 128, 128));
}

TEST_P(Paint, ATexelsAlphaCountsInWholeGroupsOnlyWhenAsked) {
  const TestSurface clear(1, 1, {.fill = 0x00FF0000});
  Canvas canvas(8, 1, {.fill = kWhite});
  canvas.device.SetTexture(&clear.Pixels());
  canvas.device.SetRenderState(RenderState::kBlendAlways, 1);
  canvas.FillAll();
  EXPECT_EQ(canvas.At(5, 0), kWhite);
  canvas.device.SetRenderState(RenderState::kBlendAlways, 0);
  canvas.FillAll();
  // The texel is stored as it is, with its zero alpha.
  EXPECT_EQ(canvas.At(5, 0), 0x00FF0000u);
}

TEST_P(Paint, AnIndexedBitmapNeedsItsPalette) {
  const TestSurface indices(3, 3, {.fill = 7, .bitsPerPixel = 8}), palette = Ramp();
  Canvas canvas(8, 1);
  canvas.device.SetTexture(&indices.Pixels());
  canvas.FillAll();
  // Without a palette the indices have no colours, so nothing is painted.
  EXPECT_EQ(canvas.At(5, 0), 0u);
  canvas.device.SetPalette(palette.Pixels().Row<uint32_t>(0));
  canvas.FillAll();
  EXPECT_EQ(canvas.At(5, 0), 0xFF000007);
}

TEST_P(Paint, EmptyTexturesAndOtherDepthsPaintNothing) {
  Canvas canvas(8, 2), packed(8, 2, {.bitsPerPixel = 24});
  PixelBuffer empty = canvas.Pixels();
  empty.height = 0;
  canvas.device.SetTexture(&empty);
  // The first canvas fails on its texture without rows, the second, which has no texture, on its
  // 24-bit depth.
  for (Canvas* target : {&canvas, &packed}) {
    target->FillAll();
    EXPECT_TRUE(target->PaintedBounds().IsEmpty());
  }
}

INSTANTIATE_ON_EACH_PIPELINE(Paint);

}  // namespace
}  // namespace reelpane
