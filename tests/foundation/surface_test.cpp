/*
 * Draws into bitmaps in memory and from there to simulated windows, then reads single pixels back.
 * The screen mode and the 16-bit layout are shared by the whole process, and a surface of screen
 * depth takes its format from them, so the mode has to be set before the surface is made. The
 * fixture puts both back after each test.
 */
#include <gmock/gmock.h>

#include <array>

#include "foundation/dib_surface.h"
#include "foundation/pixel_format.h"
#include "foundation/window.h"
#include "platform/heap.h"

namespace reelpane {
namespace {

class Surface : public ::testing::Test {
 protected:
  void TearDown() override {
    Desktop::SetScreenMode({});
    PixelFormat::Set16BitLayout(0, 0, 0);
  }
};

// Three bytes per row are padded to 4. The first row seen is the last in memory, at 3 * 4 = 12,
// and after its 3 pixels a step of -7 leads to the start of the row before it in memory.
TEST_F(Surface, PadsItsRowsAndMayLieBottomUp) {
  const DibSurface surface(3, 4, 8, false, false);
  const PixelBuffer& pixels = surface.GetPixelBuffer();
  EXPECT_EQ(surface.Stride(), 4);
  EXPECT_EQ(surface.RowPadding(), 1);
  EXPECT_EQ(pixels.firstRow, pixels.base + 12);
  EXPECT_EQ(pixels.rowSkip, -7);
  EXPECT_EQ(surface.Palette().front(), 0xFFFFFFu);
}

TEST_F(Surface, AnImpossibleSizeLeavesNothingBehind) {
  const size_t before = Heap::BytesInUse();
  DibSurface surface(4, 4, 32, true, true);
  // A failed Create also gives up the surface that was there, so the heap returns to its count
  // from before the constructor. At 4 bytes a pixel, 65536 squared needs 2^34 bytes, which 32 bits
  // cannot hold.
  for (IntPoint size : {IntPoint{-1, 4}, {4, -1}, {65536, 65536}, {INT32_MAX, INT32_MAX}}) {
    EXPECT_FALSE(surface.Create(size.x, size.y, 32, true, true));
    EXPECT_FALSE(surface.IsValid() || surface.GetDC());
    EXPECT_EQ(Heap::BytesInUse(), before);
  }
}

TEST_F(Surface, ReachesAWindowFromEveryDepth) {
  NativeWindow window({100, 100, 6, 6}, 2);
  for (int32_t depth : {1, 8, 16, 24, 32}) {
    const uint32_t color = depth <= 8 ? 0xFFFFFF : 0xFF8400;
    DibSurface surface(2, 2, depth, depth == 16, true);
    surface.GetDC()->SetPixel(0, 0, 0);
    surface.GetDC()->SetPixel(1, 0, color);
    EXPECT_EQ(surface.SetDrawMode(DibDrawMode::kDrawDib), depth != 16);
    // Both targets double the source, so each pixel covers two columns and two rows. The one
    // called to runs on to x = 8 in a client area 6 wide, and its overhang must not reach the
    // frame, where client (6, 1) is (8, 3) of the whole window.
    const IntRect to{4, 1, 8, 3}, from{0, 0, 2, 1}, shifted{2, 1, 6, 3};
    ASSERT_TRUE(surface.DrawToDC(&window.ClientContext(), &shifted, &from));
    EXPECT_EQ(window.ClientContext().GetPixel(3, 2), 0u) << depth;
    EXPECT_EQ(window.ClientContext().GetPixel(4, 2), color) << depth;
    EXPECT_EQ(window.ClientContext().GetPixel(4, 3), 0u) << depth;
    ASSERT_TRUE(surface.DrawToDC(&window.ClientContext(), &to, &from));
    EXPECT_EQ(window.WholeContext().GetPixel(8, 3), 0u) << "drawn on the frame";
    // Every GetDC is matched by one ReleaseDC; two were taken above, so the third release has
    // nothing to give back.
    EXPECT_TRUE(surface.ReleaseDC() && surface.ReleaseDC());
    EXPECT_FALSE(surface.ReleaseDC());
  }
}

TEST_F(Surface, AnUnscaledCopyLeavesOutWhatEitherSideLacks) {
  DibSurface surface(3, 1, 32, true, true);
  for (int32_t x = 0; x < 3; ++x) surface.GetDC()->SetPixel(x, 0, x + 1);
  const struct {
    int32_t toLeft, fromLeft;
    // With the target at -1, column 0 shows the second pixel, which is 2. With the source at -2,
    // the first pixel lands in column 2. Having nothing to draw still counts as success.
    std::array<uint32_t, 4> expected;
  } cases[] = {{-1, 0, {2, 3, 0, 0}}, {0, -2, {0, 0, 1, 2}}, {1, 2, {0, 3, 0, 0}}, {9, 0, {}}};
  for (const auto& test : cases) {
    NativeWindow window({0, 0, 4, 2});
    const IntRect to{test.toLeft, 0, test.toLeft + 6, 2}, from{test.fromLeft, 0, test.fromLeft + 6, 2};
    ASSERT_TRUE(surface.DrawToDC(&window.ClientContext(), &to, &from));
    for (int32_t x = 0; x < 4; ++x) {
      EXPECT_EQ(window.ClientContext().GetPixel(x, 0), test.expected[x]) << test.toLeft;
      EXPECT_EQ(window.ClientContext().GetPixel(x, 1), 0u) << test.toLeft;
    }
  }
}

TEST_F(Surface, TakesTheLayoutOfA16BitScreen) {
  Desktop::SetScreenMode({.bitsPerPixel = 16, .channels = {5, 6, 5}});
  DibSurface surface(1, 1, DibSurface::kScreenDepth, true, true);
  surface.GetDC()->SetPixel(0, 0, 0x00FF00);
  EXPECT_EQ(surface.GetPixelBuffer().format, PixelLayout::k565);
  // Full green fills the middle six bits, 0x07E0.
  EXPECT_EQ(*surface.GetPixelBuffer().Row<uint16_t>(0), 0x07E0);

  EXPECT_EQ(PixelFormat::Set16BitLayout(5, 6, 5), ~0x841u);
  EXPECT_EQ(PixelFormat::Current().redBlueMask, 0xF81Fu);
}

}  // namespace
}  // namespace reelpane
