/*
 * Drives a RenderDevice through settings, path building, transforms, surfaces and its work budget,
 * and reads back state, points or pixels. Most drawing goes through a Canvas, whose device already
 * has a target; a bare RenderDevice has none until one is set or a surface is created, and must
 * put up with drawing all the same. The points that a device hands back are in device space, after
 * matrix, projection and snapping.
 */
#include "graphics/render_device.h"

#include <limits>
#include <string>

#include "foundation/dib_surface.h"
#include "foundation/limit_report.h"
#include "graphics/canvas.h"
#include "platform/desktop.h"

namespace reelpane {
namespace {

using testing::ElementsAre;

TEST(RenderDevice, SettingsAreBroughtIntoRange) {
  RenderDevice device;
  // Level 1 is stored as 0 and 3 as 8, while 2 and 4 are kept.
  for (auto [level, stored] : {std::pair{1u, 0u}, {2u, 2u}, {3u, 8u}, {4u, 4u}}) {
    device.SetAntialias(level);
    EXPECT_EQ(device.GetAntialias(), stored);
  }
  device.SetOpacity(300);
  EXPECT_EQ(device.GetOpacity(), 256u);
  device.SetRenderParameter(RenderParameter::kSmoothing, 2.9f);
  EXPECT_EQ(device.GetRenderParameter(RenderParameter::kSmoothing), 2);
  // Components are held between 0 and 1 and then rounded: 0.5 * 255 = 127.5 gives 0x80.
  EXPECT_EQ(ColorFloatToRGB({-1, 0.5f, 7}), 0x0080FFu);

  device.SetFillColorRGB(0x01FE7F);
  EXPECT_EQ(ColorFloatToRGB(device.GetFillColor()), 0x01FE7Fu);
}

TEST(RenderDevice, TheClipNeedsATargetAndStaysInsideIt) {
  RenderDevice device;
  EXPECT_FALSE(device.SetTarget({}));
  device.SetClip(1, 1, 5, 5);
  EXPECT_TRUE(device.GetClipRect().IsEmpty());
  device.Rect(0, 0, 9, 9, DrawMode::kFill);

  Canvas canvas(8, 8);
  canvas.device.SetClip(-3, 2, 5, 100);
  canvas.FillAll();
  EXPECT_EQ(canvas.PaintedBounds(), (IntRect{0, 2, 5, 8}));
}

// The second case writes each component c as -1 - c, so that -2, -1.5 and -1 give the color of the
// first case, but with the high byte set. Six-bit channels keep their lowest bit clear: full green
// in k565 adds 0x07C0, not 0x07E0.
TEST(RenderDevice, ClearWritesTheBackgroundInTheTargetsFormat) {
  const struct {
    TestSurface::Options options;
    FloatColor background;
    uint32_t pixel;
  } kCases[] = {
      {{7, 32}, {1, 0.5f, 0}, 0x00FF8000},
      {{7, 32}, {-2, -1.5f, -1}, 0xFFFF8000},
      {{7, 16, PixelLayout::k565}, {1, 1, 0}, 0xFFC0},
      {{7, 16, PixelLayout::k556}, {0, 0, 1}, 0x003E},
      {{7, 16}, {1, 0, 1}, 0x7C1F},
      {{7, 8}, {1, 1, 1}, 0},
  };
  for (const auto& c : kCases) {
    Canvas canvas(6, 1, c.options);
    canvas.device.SetBackgroundColor(c.background);
    canvas.device.SetClip(0, 0, 4, 1);
    const IntRect rect = {1, -5, 9, 5};
    canvas.device.Clear(&rect);
    // The rectangle and the clip share only x = 1 to 3, so the pixels on either side keep their 7.
    EXPECT_THAT(canvas.Row(0, 0, 5), ElementsAre(7, c.pixel, c.pixel, c.pixel, 7));
  }
}

TEST(RenderDevice, ShapesReplaceTheCurrentPathAndLeaveItInDeviceSpace) {
  Canvas canvas(40, 40);
  RenderDevice& device = canvas.device;
  device.Rect(0, 0, 1, 1, DrawMode::kPathOnly);
  device.Rect(0, 0, 1, 1, DrawMode::kPathOnly);
  // kPathOnly adds to the path, so two rectangles give eight points; the filled ellipse below
  // starts afresh.
  EXPECT_EQ(device.GetPointCount(), 8);
  EXPECT_FALSE(device.Rect(0, 0, 1, 1, DrawMode{7}));

  device.ScaleUniform(2);
  device.Translate(4, 6);
  device.EllipseCentred(8, 8, 6, 4, DrawMode::kFill);
  // x maps to 2x + 4 and y to 2y + 6. The ellipse spans x from 2 to 14, hence 8 to 32, and its
  // first point, the top at (8, 4), lands on (20, 14).
  EXPECT_EQ(canvas.PaintedBounds(), (IntRect{8, 14, 32, 30}));
  EXPECT_EQ(canvas.At(9, 15), 0u);
  EXPECT_EQ(device.GetPointData()[0], (Point3{20, 14, 1}));

  canvas.Fill(0);
  device.RoundRect({0, 0, 16, 16}, 4, DrawMode::kFill);
  EXPECT_EQ(canvas.PaintedBounds(), (IntRect{4, 6, 36, 38}));
  // The corner radius of 4 becomes 8 pixels. Pixel (5, 7) is about 9.2 from the arc's centre at
  // (12, 14) and stays empty; (13, 6) is past the arc, on the straight edge.
  EXPECT_THAT((std::vector{canvas.Level(5, 7), canvas.Level(34, 36), canvas.Level(13, 6)}),
              ElementsAre(0, 0, 255));
}

TEST(RenderDevice, AnOutlineCanBeBuiltInPlace) {
  Canvas built(16, 16), listed(16, 16);
  RenderDevice& device = built.device;
  device.MoveTo(2, 2);
  device.LineTo(Point2{14, 2});
  // The list below has a straight edge here, so the far control point must not bend the hairline.
  device.QuadTo(Point3{99, 99, 1}, Point3{14, 14, 1});
  device.CubicTo(10, 14, 6, 14, 2, 14);
  device.LineTo(50, 50);
  // Drops the stray point (50, 50), so that closing joins (2, 14) to (2, 2).
  device.SetPointCount(device.GetPointCount() - 1);
  device.ClosePath();
  device.DrawPath(DrawMode::kHairline);
  listed.Hairline({{2, 2}, {14, 2}, {14, 14}, {2, 14}, {2, 2}});
  EXPECT_THAT(built, HasPixelsOf(listed));
}

TEST(RenderDevice, ProjectionDividesByDepth) {
  Canvas canvas(4, 4);
  canvas.device.SetProjection(true);
  canvas.device.SetViewScaleUniform(10);
  canvas.device.SetViewOffsetXY({1, 2});
  const Point3 points[] = {{4, 6, 2}, {4, 6, 0}, {4, 6, -1}};
  canvas.device.FillXYZ(points);
  // x is 4 * 10 / 2 + 1 = 21, and the depth is replaced by its reciprocal. Depths of 0 or less get
  // 0 for it, which leaves just the view offset.
  EXPECT_THAT(canvas.device.GetPointData(),
              ElementsAre(Point3{21, 32, 0.5f}, Point3{1, 2, 0}, Point3{1, 2, 0}));
}

TEST(RenderDevice, SnapYMovesOnlyStrokesAndSnapXFillsToo) {
  const auto corner = [](RenderState state, DrawMode mode) {
    Canvas canvas(4, 4);
    canvas.device.SetRenderState(state, 1);
    canvas.device.Rect(10.3f, 10.3f, 20.6f, 20.6f, mode);
    // Point 1 is the upper right corner, (20.6, 10.3) before snapping. Where a state applies it
    // moves both coordinates: the fill goes to whole pixels, 21, and the stroke to pixel centres,
    // 21.5.
    return canvas.device.GetPointData()[1];
  };
  EXPECT_EQ(corner(RenderState::kSnapX, DrawMode::kFill), (Point3{21, 10, 1}));
  EXPECT_EQ(corner(RenderState::kSnapY, DrawMode::kFill), (Point3{20.6f, 10.3f, 1}));
  EXPECT_EQ(corner(RenderState::kSnapY, DrawMode::kStroke), (Point3{21.5f, 10.5f, 1}));
}

TEST(RenderDevice, APointThatIsNotFiniteDrawsNothing) {
  Canvas canvas(16, 16);
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    canvas.FillPolygon({{1, 1}, {15, 1}, {15, 15}, {bad, 15}});
    canvas.Stroke({{1, 1}, {15, 1}, {15, bad}});
    canvas.Hairline({{1, 1}, {15, 1}, {15, bad}});
  }
  canvas.device.SetStrokeWidth(std::numeric_limits<float>::infinity());
  canvas.Stroke({{1, 1}, {15, 1}});
  EXPECT_TRUE(canvas.PaintedBounds().IsEmpty());
}

/// Each point's x and y are checked, wherever it lies in the list, and its depth is not.
TEST(RenderDevice, AnyPointOfAListThatIsNotFiniteStopsItsDrawing) {
  const std::vector<Point3> ring = {{2, 2, 1},  {8, 1, 1},  {14, 2, 1}, {15, 8, 1}, {14, 14, 1},
                                    {8, 15, 1}, {2, 14, 1}, {1, 8, 1},  {2, 3, 1}};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (size_t point = 0; point < ring.size(); ++point) {
    for (int axis = 0; axis < 2; ++axis) {
      Canvas canvas(16, 16);
      std::vector<Point3> points = ring;
      (axis == 0 ? points[point].x : points[point].y) = nan;
      canvas.device.FillXYZ(points);
      canvas.device.HairlineXYZ(points);
      EXPECT_TRUE(canvas.PaintedBounds().IsEmpty()) << point << " " << axis;
    }
  }
  // Depths that overflow to infinity leave x and y alone.
  Canvas canvas(16, 16);
  Matrix34 deepening;
  // Element 8 scales the depth: 3e38 * 2 is past the largest float, about 3.4e38.
  deepening[8] = 2;
  canvas.device.SetMatrix(deepening);
  std::vector<Point3> points = ring;
  for (Point3& point : points) point.z = 3e38f;
  canvas.device.FillXYZ(points);
  EXPECT_FALSE(canvas.PaintedBounds().IsEmpty());
}

/// The least budget with which filling the whole canvas paints anything, found by halving the cost of the
/// whole fill, so that it holds whatever a pipeline charges for.
int64_t LeastBudgetThatPaints(Canvas& canvas) {
  canvas.device.Budget().Renew();
  canvas.FillAll();
  int64_t low = 0, high = canvas.device.Budget().Spent();
  // A budget of low paints nothing and one of high paints; the halving keeps this until the two
  // are neighbours. It relies on a larger budget never painting less.
  while (low + 1 < high) {
    const int64_t middle = low + (high - low) / 2;
    // This has to work even on a spent budget, since each trial is judged by whether pixel (0, 0)
    // is still 0.
    canvas.Fill(0);
    canvas.device.Budget().Renew(middle);
    canvas.FillAll();
    (canvas.At(0, 0) != 0 ? high : low) = middle;
  }
  canvas.Fill(0);
  // The budget is left as the last trial spent it, so the caller has to renew it.
  return high;
}

class DeviceBudget : public EachPipeline {};

TEST_P(DeviceBudget, ASpentOneStopsAllDrawingUntilItIsRenewed) {
  // Static, so that the lambda can reach it without a capture.
  static std::string reported;
  SetLimitListener([](const char* limit) { reported = limit; });
  for (int32_t depth : {16, 32}) {
    Canvas canvas(256, 256, {.bitsPerPixel = depth});
    canvas.device.Budget().Renew(LeastBudgetThatPaints(canvas));
    canvas.FillAll();
    EXPECT_NE(canvas.At(0, 0), 0u) << depth;
    EXPECT_EQ(canvas.At(0, 255), 0u) << depth;
    EXPECT_TRUE(canvas.device.Budget().IsExhausted()) << depth;

    canvas.Fill(0);
    canvas.device.Clear();
    canvas.Hairline({{1, 1}, {15, 1}});
    canvas.Stroke({{1, 1}, {15, 1}});
    EXPECT_TRUE(canvas.PaintedBounds().IsEmpty()) << depth;

    canvas.device.Budget().Renew();
    canvas.FillAll();
    EXPECT_NE(canvas.At(0, 255), 0u) << depth;
  }
  SetLimitListener(nullptr);
  EXPECT_EQ(reported, "paint work");
}

TEST(RenderDevice, AStrokeWithTooManyEdgesIsDroppedWhole) {
  Canvas canvas(16, 16);
  std::vector<Point2> zigzag;
  // With about one join to a point, 65 edges for every 64 allowed go past the limit. The wide band
  // would cover the canvas, so even a partial drawing would show.
  for (int i = 0; i < kMaxPolygonEdges / 64; ++i) zigzag.push_back({i % 2 * 9.0f, 8});
  canvas.device.SetStrokeWidth(40);  // Each join is a disc of 65 edges.
  canvas.device.StrokeXY(zigzag);
  EXPECT_TRUE(canvas.PaintedBounds().IsEmpty());

  canvas.FillAll();
  EXPECT_EQ(canvas.At(8, 8), kWhite);
}

TEST(DeviceSurface, IsKeptWhileItFitsAndTakesTheTargetWithIt) {
  RenderDevice device;
  ASSERT_TRUE(device.CreateSurface(1, 1, 24));
  // A request for 1 by 1 gives 2 by 2 and 24 bits become 32, so the next request fits the same
  // surface and the 5 survives.
  EXPECT_EQ(device.GetBounds(), (IntRect{0, 0, 2, 2}));
  EXPECT_EQ(device.GetBitsPerPixel(), 32);
  device.GetTarget().Row<uint32_t>(0)[0] = 5;
  ASSERT_TRUE(device.CreateSurface(2, 2, 32));
  EXPECT_EQ(device.GetTarget().Row<uint32_t>(0)[0], 5u);
  EXPECT_NE(device.GetDC(), nullptr);

  device.ReleaseSurface();
  EXPECT_FALSE(device.GetTarget().valid);
  EXPECT_EQ(device.GetDC(), nullptr);
  device.Rect(0, 0, 2, 2, DrawMode::kFill);
}

TEST(DeviceSurface, PresentsItsClipAtTheOriginOrCentred) {
  NativeWindow window({0, 0, 12, 12});
  DeviceContext& screen = window.ClientContext();
  RenderDevice device;
  EXPECT_FALSE(device.PresentToDC(&screen));

  ASSERT_TRUE(device.CreateSurface(4, 4, 32));
  device.SetBackgroundColor({1, 0, 0});
  device.Clear();
  // Set after Clear, so the whole surface is red but only pixel (1, 1) is presented.
  device.SetClip(1, 1, 2, 2);
  device.SetOrigin(2, 0);
  device.LockSurface();
  EXPECT_FALSE(device.PresentToDC(&screen));
  EXPECT_EQ(device.UnlockSurface(), 0u);
  EXPECT_FALSE(device.PresentToDC(nullptr));

  EXPECT_TRUE(device.PresentToDC(&screen));
  EXPECT_TRUE(device.PresentToWindow(&window, true));
  // The origin moves pixel (1, 1) to (3, 1); centring puts it at (5, 5) and leaves the origin out.
  EXPECT_THAT(screen.GetPixel(3, 1), IsColor(0xFF0000));
  EXPECT_THAT(screen.GetPixel(5, 5), IsColor(0xFF0000));
  EXPECT_EQ(screen.GetPixel(2, 0), screen.GetPixel(11, 11));
}

INSTANTIATE_ON_EACH_PIPELINE(DeviceBudget);

}  // namespace
}  // namespace reelpane
