/*
 * Strokes simple figures on small canvases and probes single pixels or the painted bounds, on each
 * pipeline in turn. A pixel is judged at its centre, so the distances given here start from x +
 * 0.5 and y + 0.5. The stroke width reaches from the middle line to either edge: a width of 4
 * paints a band 8 pixels across. Tests that set no width use the device's initial one, which the
 * cap test pins to 6.
 */
#include <cmath>

#include "graphics/canvas.h"

namespace reelpane {
namespace {

/// Whether each of two pixels is mostly covered.
using Covered = std::pair<bool, bool>;
Covered CoveredAt(const Canvas& canvas, IntPoint a, IntPoint b) {
  return {canvas.Level(a.x, a.y) > 200, canvas.Level(b.x, b.y) > 200};
}

class Stroke : public EachPipeline {};

TEST_P(Stroke, CapsReachBeyondTheEnds) {
  const std::pair<LineCap, Covered> kCases[] = {
      {LineCap::kButt, {false, false}}, {LineCap::kRound, {true, false}}, {LineCap::kSquare, {true, true}}};
  for (const auto& [cap, covered] : kCases) {
    Canvas canvas(40, 20);
    canvas.device.SetCap(cap);
    canvas.Stroke({{10, 10}, {30, 10}});
    // Pixel (5, 10) lies 4.5 beyond the end, within the reach of 6. Pixel (4, 4) is off by 5.5
    // both ways, 7.8 in all, which only the square cap covers.
    EXPECT_EQ(CoveredAt(canvas, {5, 10}, {4, 4}), covered);
    EXPECT_EQ(CoveredAt(canvas, {34, 10}, {35, 15}), covered);
    EXPECT_EQ(canvas.PaintedBounds().Height(), 12);
  }
}

TEST_P(Stroke, JoinsFillTheOuterCornerOfEitherTurn) {
  const std::pair<LineJoin, Covered> kCases[] = {{LineJoin::kBevel, {false, false}},
                                                 {LineJoin::kRound, {true, false}},
                                                 {LineJoin::kMiter, {true, true}}};
  for (const auto& [join, covered] : kCases) {
    Canvas canvas(40, 40);
    canvas.device.SetJoin(join);
    canvas.device.Rect(10, 10, 30, 30, DrawMode::kStroke);
    // Pixel (33, 6) is off the corner by 3.5 both ways: outside the bevel, where the offsets add
    // up to 6, but only about 5 away and so inside the round join.
    EXPECT_EQ(CoveredAt(canvas, {33, 6}, {35, 4}), covered);
    EXPECT_EQ(CoveredAt(canvas, {6, 6}, {4, 4}), covered) << "where it closes";
    EXPECT_EQ(CoveredAt(canvas, {14, 14}, {20, 20}), Covered(true, false));

    canvas.Fill(0);
    // This path turns the other way from the rectangle, and its repeated point adds a segment
    // without direction that must not spoil the join.
    canvas.Stroke({{30, 30}, {30, 10}, {30, 10}, {10, 10}});
    EXPECT_EQ(CoveredAt(canvas, {33, 6}, {35, 4}), covered);
  }
}

TEST_P(Stroke, WhatFollowsACloseGoesOnFromTheLastPoint) {
  Canvas canvas(40, 40);
  RenderDevice& device = canvas.device;
  device.SetStrokeWidth(2);
  device.Rect(4, 4, 20, 20, DrawMode::kPathOnly);
  // From the last corner, (4, 20), the line passes (10, 29); starting from (4, 4) it would cover
  // (14, 30) instead.
  device.LineTo(16, 38);
  device.DrawPath(DrawMode::kStroke);
  EXPECT_EQ(CoveredAt(canvas, {10, 29}, {14, 30}), Covered(true, false));
}

TEST_P(Stroke, ASharpTurnIsNotMitered) {
  Canvas canvas(60, 30);
  canvas.device.SetJoin(LineJoin::kMiter);
  canvas.device.SetStrokeWidth(3);
  canvas.Stroke({{5, 10}, {30, 15}, {5, 20}});
  // The cut corner ends at about 30.6, inside pixel 30; a miter would run on to about 45.
  EXPECT_EQ(canvas.PaintedBounds().right, 31);
}

TEST_P(Stroke, NarrowRoundStrokesLoseTheirJoinsAndThenTheirCaps) {
  const struct {
    float width;
    LineJoin join;
    LineCap cap;
  } kCases[] = {{1, LineJoin::kBevel, LineCap::kButt}, {2.5f, LineJoin::kBevel, LineCap::kRound}};
  for (const auto& c : kCases) {
    Canvas round(20, 20), plain(20, 20);
    plain.device.SetJoin(c.join);
    plain.device.SetCap(c.cap);
    for (Canvas* canvas : {&round, &plain}) {
      canvas->device.SetStrokeWidth(c.width);
      canvas->Stroke({{4, 4}, {15, 4}, {15, 15}});
    }
    EXPECT_THAT(round, HasPixelsOf(plain));
  }
}

TEST_P(Stroke, TheWidthFollowsTheMatrixAndAThinOneFadesAsAHairline) {
  Canvas canvas(20, 20);
  canvas.device.ScaleUniform(4);
  canvas.device.SetStrokeWidth(1);
  canvas.Stroke({{-1, 2}, {6, 2}});
  EXPECT_EQ(canvas.PaintedBounds(), (IntRect{0, 4, 20, 12}));

  canvas.Fill(0);
  canvas.device.SetScaleStrokeWidth(false);
  canvas.device.SetStrokeWidth(0.25f);
  canvas.Stroke({{-1, 2.125f}, {6, 2.125f}});
  // 2.125 * 4 puts the line at 8.5, the middle of row 8, where a band half a pixel high gives half
  // of 255.
  EXPECT_EQ(canvas.PaintedBounds(), (IntRect{0, 8, 20, 9}));
  EXPECT_EQ(canvas.Level(10, 8), 127);
}

TEST_P(Stroke, VertexWidthsTaperAndTheLastServesTheRest) {
  Canvas canvas(60, 20);
  canvas.device.SetCap(LineCap::kButt);
  const float widths[] = {8, 2};
  canvas.device.SetExternalWidths(widths);
  canvas.Stroke({{0, 10}, {30, 10}, {60, 10}});
  // At x = 20.5 the width has tapered to 8 - 6 * 20.5 / 30 = 3.9, while row 3 is 6.5 away from the
  // line.
  EXPECT_EQ(CoveredAt(canvas, {1, 3}, {20, 3}), Covered(true, false));
  EXPECT_EQ(CoveredAt(canvas, {55, 8}, {55, 7}), Covered(true, false));
}

TEST_P(Stroke, ACurveIsOneUnbrokenBand) {
  Canvas canvas(64, 64);
  canvas.device.SetStrokeWidth(4);
  canvas.device.EllipseCentred(32, 32, 24, 24, DrawMode::kStroke);
  for (int32_t y = 0; y < 64; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      const double offCentre = std::abs(std::hypot(x - 31.5, y - 31.5) - 24);
      // Pixels within 1 of an edge are partly covered and may fall on either side of 128.
      if (std::abs(offCentre - 4) < 1) continue;
      ASSERT_EQ(canvas.Level(x, y) > 128, offCentre < 4) << x << ", " << y;
    }
  }
}

INSTANTIATE_ON_EACH_PIPELINE(Stroke);

}  // namespace
}  // namespace reelpane
