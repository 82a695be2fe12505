/*
 * Checks how paths become straight lines and how outlines are snapped to pixels. The flattening
 * tests collect the end point of each line, so closing lines show up as extra points. The snapping
 * tests work on rings of points that are changed in place.
 */
#include "graphics/outline/flatten.h"

#include <gmock/gmock.h>

#include <vector>

#include "graphics/outline/snap.h"

namespace reelpane {
namespace {

using testing::ElementsAre;

/// The end of each line.
std::vector<Point2> Ends(const Path& path, Closing closing = Closing::kImplicit) {
  std::vector<Point2> ends;
  FlattenCurves({path.GetPointData(), path.GetFlagData()}, closing,
                [&](Point2, Point2 to) { ends.push_back(to); });
  return ends;
}

TEST(Flatten, SegmentsGrowWithTheFourthRootOfTheBulge) {
  // Sixteen times the bulge doubles the count, from 2 at 2 to 4 at 32. The huge bulge shows that
  // the count has a limit.
  for (auto [bulge, segments] : {std::pair{0.0f, 1}, {2.0f, 2}, {8.0f, 2}, {32.0f, 4}, {1e30f, 36}}) {
    EXPECT_EQ(CountCurveSegments({0, 0}, {0, bulge}, {1, 0}, {1, 0}), segments) << bulge;
  }
}

TEST(Flatten, ACubicFollowsItsCurveAndAQuadraticItsChord) {
  Path path;
  path.MoveTo(0, 0);
  path.CubicTo(0, 2, 4, 2, 4, 0);
  path.QuadTo(50, 50, 6, 0);
  // The cubic is split once, at its midpoint (2, 1.5). The quadratic becomes one line to its end,
  // however far away its control point lies.
  EXPECT_THAT(Ends(path, Closing::kExplicit), ElementsAre(Point2{2, 1.5f}, Point2{4, 0}, Point2{6, 0}));
}

TEST(Flatten, OnlyAPlainMoveClosesTheSubpathBeforeIt) {
  Path path;
  path.MoveTo(1, 1);
  path.LineTo(2, 2);
  path.MoveTo(3, 3);
  path.LineTo(4, 4);
  path.MoveToOpen(5, 5);
  path.LineTo(6, 6);
  // The open move leaves the second subpath unclosed, and its own subpath stays open at the end as
  // well.
  EXPECT_THAT(Ends(path), ElementsAre(Point2{2, 2}, Point2{1, 1}, Point2{4, 4}, Point2{6, 6}));
}

TEST(Flatten, ACurveThatLacksPointsEndsTheWalk) {
  for (PointFlag curve : {PointFlag::kQuad, PointFlag::kCubic}) {
    Path path;
    path.MoveTo(1, 1);
    path.LineTo(2, 2);
    path.AddPoint({3, 3, 1}, curve);
    path.Compact();
    EXPECT_THAT(Ends(path), ElementsAre(Point2{2, 2}, Point2{1, 1}));
  }
}

TEST(Snap, ThreePointsInALineStayWhereTheyAre) {
  std::vector<Point3> ring = {{0.3f, 0.3f}, {5.3f, 0.3f}, {5.3f, 2.3f}, {5.3f, 4.6f}, {0.3f, 4.6f}};
  SnapToPixels(ring, 0);
  // The right side has three points, so its x stays at 5.3, while the level sides still round to 0
  // and 5.
  EXPECT_THAT(ring,
              ElementsAre(Point3{0, 0}, Point3{5.3f, 0}, Point3{5.3f, 2.3f}, Point3{5.3f, 5}, Point3{0, 5}));
}

TEST(Snap, AnOutlineThatEndsOnItsFirstPointKeepsItWhereItIs) {
  const std::vector<Point3> triangle = {{2.3f, 1.2f}, {8.6f, 3.4f}, {4.1f, 7.7f}, {2.3f, 1.2f}};
  std::vector<Point3> ring = triangle;
  // The repeated point makes an edge of no length, which must not pass for a level or upright
  // side.
  SnapToPixels(ring, 0.5f);
  EXPECT_EQ(ring, triangle);
}

}  // namespace
}  // namespace reelpane
