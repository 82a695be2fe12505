/*
 * Checks lines one pixel wide: their smoothing, clipping, stippling, closing and colour. Expected
 * levels are small enough to follow by hand, and several tests compare two drawings that must
 * agree, so a shift by a fraction of a pixel shows up. An 8-bit target takes another route and
 * gets a stroke instead.
 */
#include "graphics/canvas.h"

namespace reelpane {
namespace {

using testing::ElementsAre;

TEST(Hairline, ALevelLineCoversOneRowAndHalfOfItsEnds) {
  Canvas canvas(12, 4);
  canvas.Hairline({{2.5f, 1.5f}, {6.5f, 1.5f}});
  // The line starts and ends in the middle of pixels 2 and 6, which therefore get half of 0xFE.
  EXPECT_THAT(canvas.Row(1, 1, 8),
              ElementsAre(0, 0x7E7E7E7E, 0xFEFEFEFE, 0xFEFEFEFE, 0xFEFEFEFE, 0x7E7E7E7E, 0));
  EXPECT_EQ(canvas.PaintedBounds(), (IntRect{2, 1, 7, 2}));
}

TEST(Hairline, ADiagonalSpreadsOverThreePixelsAndIsTheSameAlongBothAxes) {
  Canvas steep(16, 16), flat(16, 16);
  steep.Hairline({{1, 1}, {14, 14}});
  EXPECT_THAT((std::vector{steep.Level(4, 5), steep.Level(5, 5), steep.Level(6, 5)}),
              ElementsAre(56, 232, 56));

  steep.Fill(0);
  steep.Hairline({{12.2f, 1.3f}, {3.7f, 14.1f}});
  // The same line with x and y swapped and its direction reversed.
  flat.Hairline({{14.1f, 3.7f}, {1.3f, 12.2f}});
  for (int32_t y = 0; y < 16; ++y) {
    for (int32_t x = 0; x < 16; ++x) ASSERT_EQ(steep.At(x, y), flat.At(y, x));
  }
}

TEST(Hairline, ClippingDoesNotMoveALine) {
  Canvas whole(16, 32);
  whole.Hairline({{0, 0}, {15, 30}});
  // The second start lies between the surface and the window that lines are cut to.
  for (float start : {-16.0f, -0.5f, -2e6f}) {
    Canvas cut(16, 16);
    // Each start lies on the line x = 8 + y / 2, which is the whole line moved up by 16 rows. Only
    // the cut differs, so the rows must match.
    cut.Hairline({{8 + start / 2, start}, {15, 14}});
    for (int32_t y = 0; y < 14; ++y) EXPECT_EQ(cut.Row(y, 0, 16), whole.Row(y + 16, 0, 16)) << start;
  }
}

TEST(Hairline, PlainLinesTakeOnePixelForEachStepThatTheStippleLeaves) {
  Canvas canvas(6, 3, {.bitsPerPixel = 16, .layout = PixelLayout::k556});
  canvas.device.SetAntialias(0);
  // A set bit leaves out its step: bit 2 drops the third of the six pixels. The state reads back
  // as 0 until something has been drawn.
  canvas.device.SetRenderState(RenderState::kForceHairline, 0b100);
  EXPECT_EQ(canvas.device.GetRenderState(RenderState::kForceHairline), 0u);
  canvas.Stroke({{0, 0}, {6, 3}});
  EXPECT_EQ(canvas.Sketch(),
            "##....\n"
            "...#..\n"
            "....##\n");
  EXPECT_EQ(canvas.At(0, 0), 0xFFFEu);
  EXPECT_EQ(canvas.device.GetRenderState(RenderState::kForceHairline), 0b100u);
}

TEST(Hairline, ClosesOnlyWhenAsked) {
  Canvas canvas(8, 8);
  canvas.Hairline({{1.5f, 1.5f}, {6.5f, 1.5f}, {6.5f, 6.5f}, {1.5f, 6.5f}});
  EXPECT_EQ(canvas.Level(1, 4), 0);
  canvas.device.Rect(1.5f, 1.5f, 6.5f, 6.5f, DrawMode::kHairline);
  EXPECT_EQ(canvas.Level(1, 4), 254);
}

TEST(Hairline, ACallbackChoosesThePixel) {
  Canvas canvas(8, 3, {.fill = 0x00123456});
  canvas.device.SetPixelCallback([](uint32_t color, uint32_t pixel) { return color ^ pixel; });
  canvas.Hairline({{0, 1.5f}, {8, 1.5f}});
  // The callback's result is stored without blending: 0xFFFFFFFF ^ 0x00123456 = 0xFFEDCBA9.
  EXPECT_EQ(canvas.At(4, 1), 0xFFEDCBA9);
  EXPECT_EQ(canvas.At(4, 2), 0x00123456u);
}

TEST(Hairline, AnEightBitTargetGetsAStrokeOnePixelWideInstead) {
  Canvas canvas(8, 3, {.bitsPerPixel = 8});
  canvas.device.ScaleUniform(4);
  canvas.Hairline({{0, 0.375f}, {2, 0.375f}});
  // The scale moves the line to y = 1.5 but must not widen it, or a stroke four pixels wide would
  // fill all three rows.
  EXPECT_EQ(canvas.PaintedBounds(), (IntRect{0, 1, 8, 2}));
}

}  // namespace
}  // namespace reelpane
