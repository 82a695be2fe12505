/*
 * Checks how path data turns into the points and flags of a Path. Each table pairs a path string
 * with the outline expected for it, and Outline parses the string and prints the points back as
 * text, so one comparison covers both the geometry and the parser's verdict. The last test looks
 * at the point count alone.
 */
#include <gtest/gtest.h>

#include "graphics/path.h"
#include "svg/limits.h"
#include "svg/syntax/svg_format.h"

namespace reelpane {
namespace {

/// Each point with the letter of its kind, as in "M0,0 L1,0Z", and "!" when the data was not complete.
std::string Outline(std::string_view data) {
  Path path;
  const bool isComplete = SvgSyntax::ParsePathData(data, path);
  std::string text;
  for (int i = 0; i < path.GetCount(); ++i) {
    const Point3 point = path.GetPointData()[i];
    const PointFlags flags = path.GetFlagData()[i];
    if (i > 0) text += ' ';
    // A curve takes three entries, two control points and the end. Quadratic ones are raised to
    // cubic: "M0 0q3 3 6 0" gives C2,2 C4,2 C6,0.
    text += flags.Has(PointFlag::kMove) ? 'M' : flags.Has(PointFlag::kLine) ? 'L' : 'C';
    text += SvgFormat::FormatNumber(point.x) + ',' + SvgFormat::FormatNumber(point.y);
    if (flags.Has(PointFlag::kClosed)) text += 'Z';
  }
  return isComplete ? text : text + '!';
}

using Cases = std::initializer_list<std::pair<const char*, const char*>>;

TEST(SvgPathData, ReadsWhatDrawingProgramsWrite) {
  // The arc cases expect no points and an unmoved current point: after an arc to 10,0, "l20 0"
  // still ends at 20,0.
  for (auto [data, outline] : Cases{
           {"M10,20,30,40", "M10,20 L30,40"},
           {"m1 1 2 0 0 2 \n", "M1,1 L3,1 L3,3"},
           {"M1.5.5l3-4 1e1-2E-1", "M1.5,0.5 L4.5,-3.5 L14.5,-3.7"},
           {"M1 1H5v2h-1 -1V9", "M1,1 L5,1 L5,3 L4,3 L3,3 L3,9"},
           {"M0 0C0 9 9 9 9 0s9-9 9 0", "M0,0 C0,9 C9,9 C9,0 C9,-9 C18,-9 C18,0"},
           {"M0 0C0 9 9 9 9 0L20 0S30 9 30 0", "M0,0 C0,9 C9,9 C9,0 L20,0 C20,0 C30,9 C30,0"},
           {"M0 0q3 3 6 0t6 0 6 0", "M0,0 C2,2 C4,2 C6,0 C8,-2 C10,-2 C12,0 C14,2 C16,2 C18,0"},
           {"M0 0Q3 3 6 0S9 9 9 0T12 0", "M0,0 C2,2 C4,2 C6,0 C6,0 C9,9 C9,0 C9,0 C10,0 C12,0"},
           {"M1 1h2z m1 1h1", "M1,1 L3,1 L1,1Z M2,2 L3,2"},
           {"M1 1h2zzv2", "M1,1 L3,1 L1,1Z M1,1 L1,3"},
           {"M0 0A5 5 0 0 1 10 0l20 0", "M0,0 L20,0"},
           {"M0 0h9a5 5 0 015 5v9", "M0,0 L9,0 L9,9"},
           {"M0 0a5 5 0 0110 0 5 5 0 1 1 20 0 5 5 0 0 0 30 0h1", "M0,0 L1,0"},
       }) {
    EXPECT_EQ(Outline(data), outline) << data;
  }
}

TEST(SvgPathData, EndsAtTheFirstFaultAndKeepsWhatCameBefore) {
  for (auto [data, outline] : Cases{{"B1", "!"},
                                    {"1 2", "!"},
                                    {"M0 0L1 1#L2 2", "M0,0 L1,1!"},
                                    {"M0 0h1z 5", "M0,0 L1,0 L0,0Z!"},
                                    {"M0 0A1 1 0 0 1 2 2#L3 3", "M0,0!"}}) {
    EXPECT_EQ(Outline(data), outline) << data;
  }
}

TEST(SvgPathData, ASegmentShortOfNumbersKeepsTheRestFromTheOneBefore) {
  // The number carried over is the one written, not the resulting coordinate: "l3" after "l1 1h2"
  // reuses the offset 1, so y goes from 6 to 7.
  for (auto [data, outline] : Cases{{"M0 0L1 1 2", "M0,0 L1,1 L2,1"},
                                    {"M0 0C1 1L2 2", "M0,0 C1,1 C0,0 C0,0 L2,2"},
                                    {"M5 5l1 1h2 l3", "M5,5 L6,6 L8,6 L11,7"},
                                    {"M1 2L", "M1,2 L1,2"}}) {
    EXPECT_EQ(Outline(data), outline) << data;
  }
}

TEST(SvgPathData, LimitsThePoints) {
  std::string data = "M0 0t";
  // Each ".1.1" is one smooth quadratic of three points, so half the limit in pairs overshoots it
  // by about half.
  for (int i = 0; i < kMaxSvgPathPoints / 2; ++i) data += ".1.1";
  Path path;
  EXPECT_FALSE(SvgSyntax::ParsePathData(data, path));
  EXPECT_NEAR(path.GetCount(), kMaxSvgPathPoints, 3);
}

}  // namespace
}  // namespace reelpane
