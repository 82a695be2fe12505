/*
 * Checks polygon filling in two stages: how spans become coverage per pixel, and what whole
 * figures look like on a Canvas. The first tests feed a CoverageBuffer and a ContrastTable
 * directly with numbers that can be worked out by hand. The Fill tests then run on each pipeline
 * and cover sampling, fill rules, open outlines and extreme coordinates.
 */
#include "graphics/canvas.h"
#include "graphics/fill/contrast_table.h"
#include "graphics/fill/coverage_buffer.h"

namespace reelpane {
namespace {

using testing::ElementsAre;

/// The coverage of a row all of whose sub-scanlines have the given spans.
std::vector<int> Coverage(int shift, std::initializer_list<std::pair<double, double>> spans) {
  CoverageBuffer buffer;
  buffer.Setup(4, shift);
  for (int line = 0; line < 1 << shift; ++line) {
    // Positions are given in 1/4096 of a pixel.
    for (auto [left, right] : spans) buffer.AddSpan(line, TruncToInt(left * 4096), TruncToInt(right * 4096));
  }
  return {buffer.Touched().begin(), buffer.Touched().end()};
}

// A sub-scanline adds up to 256 >> shift, and the pixel where a span starts gets one unit less: at
// shift 2, half a pixel gives 4 * (32 - 1) = 124 on the left and 4 * 32 = 128 on the right. A span
// within one pixel multiplies its two partial shares, so 1.25 to 1.75 gives 191 * 192 / 256 = 143.
TEST(Coverage, SpansAddTheirShareOfEachPixel) {
  EXPECT_THAT(Coverage(2, {{0, 3}}), ElementsAre(252, 255, 255, 0));
  EXPECT_THAT(Coverage(2, {{0.5, 3.5}}), ElementsAre(124, 255, 255, 128));
  EXPECT_THAT(Coverage(0, {{0.5, 3.5}}), ElementsAre(127, 255, 255, 128));
  EXPECT_THAT(Coverage(3, {{0, 2}}), ElementsAre(248, 255, 0, 0));
  EXPECT_THAT(Coverage(0, {{1.25, 1.75}}), ElementsAre(0, 191 * 192 / 256, 0, 0));
}

TEST(Coverage, ManySpansInOnePixelSaturate) {
  // The products of the partial shares add up to about 1.3 pixels, although the spans cover only
  // 0.6, so the sum must stop at 255 and not wrap.
  EXPECT_THAT(Coverage(2, {{0.1, 0.3}, {0.35, 0.45}, {0.5, 0.6}, {0.65, 0.75}, {0.8, 0.9}}),
              ElementsAre(255, 0, 0, 0));
}

TEST(Coverage, ContrastSharpensTheEdges) {
  const ContrastTable table;
  for (auto [coverage, alpha] :
       {std::pair{21, 0u}, {22, 1u}, {64, 61u}, {128, 144u}, {192, 219u}, {225, 255u}}) {
    EXPECT_EQ(table[coverage], alpha) << coverage;
  }
}

class Fill : public EachPipeline {};

TEST_P(Fill, EachLevelSamplesARowOnItsOwnSubScanlines) {
  const ContrastTable contrast;
  // Rows are sampled at the centres of their sub-scanlines. At level 8 the centres 0.0625, 0.1875
  // and 0.3125 lie above 0.35, giving 3 * 32 = 96; at level 4 only 0.125 does, giving 64.
  for (auto [level, coverage] : {std::pair{0, 0}, {2, 128}, {4, 64}, {8, 96}}) {
    Canvas canvas(8, 1, {.bitsPerPixel = 8});
    canvas.device.SetAntialias(level);
    canvas.device.Rect(0, 0, 8, 0.35f, DrawMode::kFill);
    EXPECT_EQ(canvas.At(4, 0), contrast[coverage]) << level;
  }
}

TEST_P(Fill, TheRuleDecidesTheMiddleOfAStar) {
  for (auto [rule, middle] : {std::pair{FillRule::kEvenOdd, 0}, {FillRule::kNonZero, 255}}) {
    Canvas canvas(40, 40);
    canvas.device.SetFillRule(rule);
    canvas.FillPolygon({{20, 0}, {32, 38}, {0, 14}, {40, 14}, {8, 38}});
    EXPECT_EQ(canvas.Level(20, 20), middle);
    EXPECT_EQ(canvas.Level(20, 10), 254);
  }
}

TEST_P(Fill, AnOpenOutlineFillsOnlyTheRowsThatCrossTwoEdges) {
  Canvas canvas(16, 16);
  Path path;
  path.MoveToOpen(2, 2);
  path.LineTo(2, 14);
  path.LineTo(14, 8);
  canvas.device.FillXYZ(path);
  // Without the closing edge, rows 2 to 7 cross only the upright line and stay empty.
  EXPECT_EQ(canvas.PaintedBounds().top, 8);
  EXPECT_EQ(canvas.Level(5, 9), 255);
}

TEST_P(Fill, HugePolygonsCoverWhatSmallOnesWould) {
  Canvas small(16, 16);
  small.FillPolygon({{-64, -64}, {64, 64}, {-64, 64}});
  for (float far : {1e5f, 1e6f, 1e12f}) {
    Canvas huge(16, 16);
    huge.FillPolygon({{-far, -far}, {far, far}, {-far, far}});
    EXPECT_THAT(huge, HasPixelsOf(small, 6)) << far;
  }

  Canvas canvas(16, 16);
  canvas.FillPolygon({{4, 4}, {3e38f, 4}, {3e38f, 3e38f}, {4, 3e38f}});
  // The detour to -3e38 goes out and back along the same edge and must cancel out, while the
  // triangle itself lies right of the surface.
  canvas.FillPolygon({{1 << 20, 0}, {(1 << 20) + 9, 0}, {1 << 20, 9}, {-3e38f, -3e38f}, {1 << 20, 9}});
  EXPECT_EQ(canvas.PaintedBounds(), (IntRect{4, 4, 16, 16}));
}

INSTANTIATE_ON_EACH_PIPELINE(Fill);

}  // namespace
}  // namespace reelpane
