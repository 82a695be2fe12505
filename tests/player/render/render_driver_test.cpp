/*
 * Draws objects at given depths through a render driver onto a strip of eight cells and reads back
 * which cells ended up white. A mask covers the siblings of the same owner up to its clip depth;
 * what it lets through reaches the strip when the mask closes, either because a deeper sibling
 * begins or through EndClip or EndAllClips. Other tests cover luminance masks, hit collection, and
 * the colour and opacity in effect.
 */
#include "player/render/render_driver.h"

#include "foundation/string.h"
#include "graphics/canvas.h"
#include "player/core/limits.h"
#include "player/display/display_instance.h"

namespace reelpane {
namespace {

using testing::ElementsAre;

// The clip depth of an object that masks nothing.
constexpr int32_t kPlain = RenderDriver::kNoDepth;

/// A row of eight cells, four pixels each, and two parents to draw children of.
class Driver : public testing::Test {
 protected:
  explicit Driver(const TestSurface::Options& options = {}) : canvas(32, 1, options) {
    driver.SetSurface(&canvas.device);
  }

  static IntRect Cells(int32_t first, int32_t end) { return {4 * first, 0, 4 * end, 1}; }

  void Paint(const IntRect& rect, uint32_t rgb = kWhite) {
    // Needs a device: GetDevice can return null after the target has moved, so the test that moves
    // it asks once before it paints.
    RenderDevice* device = driver.GetDevice();
    device->SetFillColorRGB(rgb);
    device->Rect(rect, DrawMode::kFill);
  }

  void Draw(int32_t clipDepth, int32_t depth, const IntRect& rect, const CountedPtr<DisplayInstance>& owner) {
    // The rectangle serves both as the bounds announced to the driver and as the area painted.
    driver.BeginClip(clipDepth, depth, rect, owner.Get());
    Paint(rect);
  }

  /// '#' for each white cell.
  std::string Shown() const {
    std::string cells;
    // Samples near the middle of each four-pixel cell, away from its edges.
    for (int32_t x = 2; x < canvas.Width(); x += 4) cells += canvas.Level(x, 0) > 240 ? '#' : '.';
    return cells;
  }

  // Declared before the driver, which holds a pointer to its device and is therefore destroyed
  // first.
  Canvas canvas;
  RenderDriver driver;
  CountedPtr<DisplayInstance> outer = MakeCounted<DisplayInstance>();
  CountedPtr<DisplayInstance> inner = MakeCounted<DisplayInstance>();
};

class Driver565 : public Driver {
 protected:
  Driver565() : Driver({.bitsPerPixel = 16, .layout = PixelLayout::k565}) {}
};

TEST_F(Driver, EffectiveValuesPassThroughTheTransformAndTheOpacity) {
  driver.SetColor(0x102030);
  driver.SetOpacity(128);
  EXPECT_EQ(driver.GetEffectiveAlpha(), 127u);
  const ColorTransform transform = {.red = {0, 0x77}, .alpha = {128, 0}};
  driver.SetColorTransform(&transform);
  // The transform acts on the alpha that the opacity has already reduced: (127 + 1) * 128 / 256 =
  // 64.
  EXPECT_EQ(driver.GetEffectiveAlpha(), 64u);
  EXPECT_EQ(driver.GetEffectiveColor(), 0x772030u);
}

TEST_F(Driver, AMaskClipsItsSiblingsUpToItsClipDepth) {
  Draw(3, 1, Cells(1, 5), outer);
  EXPECT_EQ(driver.GetState(), DriverState::kMask);
  Draw(kPlain, 2, Cells(0, 2), outer);
  Draw(kPlain, 3, Cells(4, 6), outer);
  // Both contents lie within clip depth 3, so they are held back. The object at depth 4 closes the
  // mask, and cells 1 and 4, where content and mask overlap, appear.
  EXPECT_EQ(Shown(), "........");
  Draw(kPlain, 4, Cells(7, 8), outer);
  EXPECT_EQ(Shown(), ".#..#..#");
  EXPECT_EQ(driver.GetState(), DriverState::kDirect);
}

TEST_F(Driver565, MasksKeepTheLayoutAndTheClip) {
  canvas.device.SetClip(Cells(2, 8));
  Draw(2, 1, Cells(1, 5), outer);
  Draw(kPlain, 2, Cells(0, 8), outer);
  driver.EndAllClips();
  // Mask cells 1 to 4 meet the device clip of cells 2 to 7, which leaves 2 to 4. The clip must be
  // unchanged afterwards.
  EXPECT_EQ(Shown(), "..###...");
  EXPECT_THAT(canvas.RgbAt(14, 0), IsColor(kWhite));
  EXPECT_EQ(canvas.device.GetClipRect(), Cells(2, 8));
}

TEST_F(Driver, MasksNestAndFollowOneAnother) {
  Draw(2, 1, Cells(1, 7), outer);
  // A container without paint of its own; the next four objects are its children. Their two masks
  // leave cells 1 and 5 to 7, and the outer mask then removes cell 7.
  driver.BeginClip(kPlain, 2, Cells(0, 8), outer.Get());
  Draw(2, 1, Cells(0, 2), inner);
  Draw(kPlain, 2, Cells(0, 8), inner);
  Draw(4, 3, Cells(5, 8), inner);
  Draw(kPlain, 4, Cells(0, 8), inner);
  driver.EndClip(inner.Get());
  EXPECT_EQ(driver.GetState(), DriverState::kMaskedContent);
  driver.EndClip(outer.Get());
  EXPECT_EQ(Shown(), ".#...##.");
}

TEST_F(Driver, AMaskAmongTheContentOfAnotherLosesNoneOfIt) {
  Draw(9, 1, Cells(1, 7), outer);
  // Drawn before the nested mask opens, so cell 1 has to survive the opening and closing of that
  // mask.
  Draw(kPlain, 2, Cells(0, 2), outer);
  Draw(4, 3, Cells(5, 8), outer);
  Draw(kPlain, 4, Cells(0, 8), outer);
  driver.EndClip(outer.Get());
  EXPECT_EQ(Shown(), ".#...##.");
}

TEST_F(Driver, AllChildrenOfAMaskBelongToTheMask) {
  driver.BeginClip(2, 1, Cells(0, 8), outer.Get());
  Draw(kPlain, 1, Cells(1, 2), inner);
  // Depth 5 is beyond the mask's clip depth 2, but this child has another owner, so it adds to the
  // mask instead of closing it.
  Draw(kPlain, 5, Cells(3, 4), inner);
  driver.EndClip(inner.Get());
  Draw(kPlain, 2, Cells(0, 8), outer);
  driver.EndAllClips();
  EXPECT_EQ(Shown(), ".#.#....");
}

TEST_F(Driver, AMaskWithoutContentBringsBackNoEarlierFrame) {
  Draw(2, 1, Cells(0, 8), outer);
  Draw(kPlain, 2, Cells(0, 8), outer);
  driver.EndAllClips();
  // Wipes the first frame. If the second mask still held the earlier content, white cells would
  // return.
  canvas.Fill(0);
  Draw(2, 1, Cells(0, 8), outer);
  driver.EndAllClips();
  EXPECT_EQ(Shown(), "........");
}

TEST_F(Driver, LuminanceMasksWeighByBrightnessAndNest) {
  driver.SetMaskPhase(MaskPhase::kMask);
  EXPECT_EQ(driver.GetState(), DriverState::kLuminanceMask);
  Paint(Cells(0, 2));
  Paint(Cells(2, 4), 0x00FF00);
  driver.SetMaskPhase(MaskPhase::kContent);
  // A mask phase within content opens a second mask inside the first, so two end phases are needed
  // below.
  driver.SetMaskPhase(MaskPhase::kMask);
  Paint(Cells(1, 8));
  driver.SetMaskPhase(MaskPhase::kContent);
  Paint(Cells(0, 8));
  driver.SetMaskPhase(MaskPhase::kEnd);
  driver.SetMaskPhase(MaskPhase::kEnd);
  // Cell 0 is missing from the inner mask and cell 4 from the outer one. Cell 3 lies under green,
  // which lets about 0.7 of the white through: 180 of 255.
  EXPECT_THAT((std::vector{canvas.At(2, 0), canvas.At(6, 0), canvas.At(14, 0), canvas.At(18, 0)}),
              ElementsAre(0, IsColor(kWhite, 6), IsColor(0xB4B4B4), 0));
}

TEST_F(Driver, MasksBeyondTheLimitHideOnlyTheirOwnContent) {
  // Opens one mask more than the limit allows, all reaching to depth 1000. Content at that depth
  // stays hidden, and depth 1001 is past them all.
  for (int32_t depth = 1; depth <= int32_t{kMaxClipLayers} + 1; ++depth)
    Draw(1000, depth, Cells(0, 8), outer);
  Draw(kPlain, 1000, Cells(0, 8), outer);
  Draw(kPlain, 1001, Cells(7, 8), outer);
  EXPECT_EQ(Shown(), ".......#");
}

TEST_F(Driver, AMovedTargetCostsOneCallAndItsOpenLayers) {
  Draw(2, 1, Cells(0, 8), outer);
  TestSurface moved(4, 1);
  canvas.device.SetTarget(moved.Pixels());
  // The one lost call: it returns null while a layer for the old target is open. After
  // EndAllClips, painting lands on the new surface.
  EXPECT_EQ(driver.GetDevice(), nullptr);
  driver.EndAllClips();
  Paint(Cells(0, 1));
  EXPECT_THAT(moved.At(2, 0), IsColor(kWhite));
}

TEST_F(Driver, HitsAreCollectedWithoutLayersAndDoNotOutliveTheirObjects) {
  inner->SetOwner(outer.Get());
  const auto shape = MakeCounted<CharObject>();
  driver.SetHitTest(true, 3, 4);
  driver.BeginClip(2, 1, Cells(0, 8), outer.Get());
  // While hits are collected, a mask does not redirect drawing, so the target is still the canvas.
  EXPECT_EQ(canvas.device.GetTarget().base, canvas.Pixels().base);

  driver.ReportHit(shape.Get());
  // A plain character is no display instance and does not enter the list.
  EXPECT_TRUE(driver.GetHitList().empty());
  driver.ReportHit(inner.Get());
  driver.SetHitTest(false);
  EXPECT_EQ(driver.GetFirstHitInstance(), inner.Get());
  // A hit on the inner object counts for its owner too.
  EXPECT_TRUE(driver.IsHit(outer.Get()));

  // Gives up the test's reference; the driver's record of the hit does not keep the object alive.
  inner.Release();
  EXPECT_EQ(driver.GetHitObject(), nullptr);
  EXPECT_FALSE(driver.IsHit(outer.Get()));
}

TEST_F(Driver, ThePathLeavesOutThePlayersOwnNames) {
  CharObject items[3];
  for (int i = 0; const char* name : {"a", "~Inst", "b"}) {
    items[i].SetName(name);
    driver.PushPath(&items[i++]);
  }
  String path;
  driver.GetPathString(path);
  EXPECT_EQ(path.View(), "a.b");
}

}  // namespace
}  // namespace reelpane
