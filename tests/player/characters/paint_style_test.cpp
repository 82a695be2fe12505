/*
 * Checks the 256 colours that a gradient's stops are blended into, for plain styles and for
 * morphs. A helper writes the stops straight into a style and rebuilds its ramp, and the tests
 * then compare single entries or whole stretches. Morph tests fill a start and an end style this
 * way and ask for the mixture at a ratio.
 */
#include "player/characters/paint_style.h"

#include <gmock/gmock.h>

#include "player/characters/morph_shape.h"

namespace reelpane {
namespace {

using testing::Each;

/// Each stop is a position and 0xAARRGGBB.
void SetStops(PaintStyle& style, std::initializer_list<std::pair<uint32_t, uint32_t>> stops) {
  style.fillKind = PaintKind::kLinearGradient;
  style.stopCount = 0;
  for (const auto& [position, argb] : stops) {
    style.stopPositions[style.stopCount] = position;
    style.stopColors[style.stopCount] = argb & 0xFFFFFF;
    style.stopAlphas[style.stopCount++] = argb >> 24;
  }
  // The ramp is derived from the stops, so it has to be rebuilt after they are written.
  style.BuildGradientRamp();
}

TEST(GradientRamp, BlendsBetweenStopsAndIsFlatBeyondThem) {
  PaintStyle style;
  SetStops(style, {{0, 0xFF000000}, {255, 0xFFFFFFFF}});
  for (uint32_t i = 0; i < 256; ++i) ASSERT_EQ(style.ramp[i], 0xFF000000 + i * 0x010101);
  EXPECT_FALSE(style.translucent);

  // Red falls by 128 over 64 entries, which leaves 2 at entry 127. The two stops at 128 make a
  // hard edge, after which blue rises by 1 an entry.
  SetStops(style, {{64, 0xFF800000}, {128, 0xFF000000}, {128, 0x80000000}, {192, 0x80000040}});
  EXPECT_THAT(style.ramp.Span().first(65), Each(0xFF800000));
  EXPECT_EQ(style.ramp[127], 0xFF020000);
  EXPECT_EQ(style.ramp[129], 0x80000001);
  EXPECT_THAT(style.ramp.Span().last(64), Each(0x80000040));
  EXPECT_TRUE(style.translucent);
}

TEST(GradientRamp, StopsWithoutDistanceGiveTheLastColour) {
  PaintStyle style;
  SetStops(style, {{10, 0x80123456}});
  EXPECT_THAT(style.ramp.Span(), Each(0x80123456));
  EXPECT_TRUE(style.translucent);

  // The first stop lies past the last entry and after its successor, so there is no distance to
  // blend over.
  SetStops(style, {{300, 0xFF000000}, {255, 0xFF654321}});
  EXPECT_THAT(style.ramp.Span(), Each(0xFF654321));
}

TEST(GradientRamp, TheTransformedCopyFollowsTheTransformAndTheStops) {
  PaintStyle style;
  ColorTransform red, blue;
  red.red.addend = blue.blue.addend = 0x10;
  SetStops(style, {{0, 0xFF000000}});
  EXPECT_EQ(style.GetTransformedRamp(red)[9], 0xFF100000);
  EXPECT_EQ(style.GetTransformedRamp(blue)[9], 0xFF000010);
  // The transform is the same as in the call before, so only the new stops can tell that the
  // earlier copy is stale.
  SetStops(style, {{0, 0xFF00FF00}});
  EXPECT_EQ(style.GetTransformedRamp(blue)[9], 0xFF00FF10);
}

TEST(GradientRamp, AMorphsStopsThatAlmostMeetStillColourTheEnds) {
  MorphPaintStyle morph;
  morph.start->EnsurePath().MoveTo(0, 0);
  // Halfway, the first two stops lie at 100.5 and 101, less than one entry apart, yet the entries
  // before them must still be red.
  SetStops(*morph.start, {{100, 0xFFFF0000}, {100, 0xFF00FF00}, {255, 0xFF0000FF}});
  SetStops(*morph.end, {{101, 0xFFFF0000}, {102, 0xFF00FF00}, {255, 0xFF0000FF}});
  EXPECT_EQ(morph.AtRatio(0.5f, nullptr)->ramp[0], 0xFFFF0000);
}

TEST(GradientRamp, AMorphMovesAndMixesItsTransformedStops) {
  MorphPaintStyle morph;
  morph.start->EnsurePath().MoveTo(0, 0);
  SetStops(*morph.start, {{0, 0xFF000000}, {0, 0xFF000040}});
  // At ratio 0.5 the stops lie at 64 and 96 with blue 0 and 0x40, so entry 80, midway, has blue
  // 0x20.
  SetStops(*morph.end, {{128, 0xFF800000}, {192, 0xFF800040}});
  EXPECT_THAT(morph.AtRatio(0, nullptr)->ramp.Span(), Each(0xFF000040));
  EXPECT_EQ(morph.AtRatio(0.5f, nullptr)->ramp[80], 0xFF400020);

  ColorTransform green;
  green.green.addend = 0x10;
  EXPECT_EQ(morph.AtRatio(0.5f, &green)->ramp[80], 0xFF401020);
}

}  // namespace
}  // namespace reelpane
