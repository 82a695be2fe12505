/*
 * Builds small paths and checks the flags, points and bounds that the calls leave behind.
 */
#include "graphics/path.h"

#include <gmock/gmock.h>

#include <vector>

namespace reelpane {
namespace {

using testing::ElementsAre;

std::vector<int> FlagBytes(const Path& path) {
  std::vector<int> bytes;
  for (PointFlags flags : path.GetFlagData()) bytes.push_back(flags.Bits());
  return bytes;
}

TEST(Path, FlagsSayWhatEachPointIs) {
  Path path;
  EXPECT_FALSE(path.Close());
  path.MoveTo(0, 0);
  path.MoveTo(1, 1);
  path.LineTo(2, 2);
  path.CubicTo(3, 3, 4, 4, 5, 5);
  path.QuadTo(6, 6, 7, 7);
  EXPECT_TRUE(path.Close());
  // Closing adds no point; it sets 0x10 on the last one, here a curve point with 4, which gives
  // 0x14.
  EXPECT_THAT(FlagBytes(path), ElementsAre(1, 1, 2, 8, 8, 8, 4, 0x14));
  EXPECT_EQ(path.GetPointData().back(), (Point3{7, 7, 1}));
}

TEST(Path, AnOpenMoveReplacesAMoveAndSkipsTheCurrentPoint) {
  Path path;
  path.MoveToOpen(0, 0);
  path.MoveToOpen(1, 2);
  path.LineTo(3, 4);
  path.MoveToOpen(3, 4);
  // The second open move overwrites the first, and the third adds nothing because the path already
  // stands at (3, 4).
  EXPECT_THAT(FlagBytes(path), ElementsAre(0x21, 2));
  EXPECT_EQ(path.GetPointData().front(), (Point3{1, 2, 1}));
}

TEST(Path, BoundsHoldTheControlPointsAndAreEmptyWithoutPoints) {
  Path path;
  path.MoveTo(1, 2);
  path.QuadTo(-5, 9, 3, 4);
  path.Compact();
  EXPECT_EQ(path.GetBounds(), (Box{{-5, 2, 1}, {3, 9, 1}}));
  path.Clear();
  path.UpdateBounds();
  // Without points the minimum lies above the maximum on each axis.
  EXPECT_EQ(path.GetBounds(), (Box{{10, 10, 10}, {-10, -10, -10}}));
}

}  // namespace
}  // namespace reelpane
