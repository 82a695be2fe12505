/*
 * Draws text and compares its inked bounds with the baseline, size and wrapping asked for, with a
 * few pixels of tolerance. Further tests compare whole surfaces, look at reported limits and probe
 * hits on and between glyphs.
 */
#include "svg/support/drawing.h"

namespace reelpane {
namespace {

TEST(SvgText, StandsOnItsBaselineAtItsSize) {
  // The dot stands on the baseline y = 0, above the picture, so only the H leaves ink.
  const IntRect plain = Drawing("<text>.<tspan y='50'>H</tspan></text>").InkedRect();
  EXPECT_NEAR(plain.bottom, 50, 1);
  const IntRect large = Drawing("<text x='20' y='60' font-size='50'>H</text>").InkedRect();
  EXPECT_NEAR(large.left, 23, 3);
  EXPECT_NEAR(large.top, 25, 3);
  EXPECT_NEAR(large.bottom, 60, 1);
  EXPECT_GT(Drawing("<text transform='translate(0 50)'>H</text>").InkedRect().Height(), 5);
}

TEST(SvgText, WrapsAndAligns) {
  const IntRect inked =
      Drawing(
          "<text y='20' font-size='20' wrap-width='90' line-spacing='2' text-align='right'>HHHH HHHH</text>")
          .InkedRect();
  EXPECT_NEAR(inked.right, 88, 3);
  // The second baseline lies two font sizes below the first: 20 + 2 * 20 = 60.
  EXPECT_NEAR(inked.bottom, 60, 1);
}

TEST(SvgText, OverhangingGlyphsAreNeitherCutByMasksNorLeftBehind) {
  const std::string text =
      "<g id='g' transform='scale(4)'><text x='5' y='18' font-size='14' "
      "font-style='italic'>j&#197;f</text></g>";
  const std::string sheet = "<rect width='100' height='100'/>";
  Drawing drawing(text);
  // The mask's content inherits its white fill, so sheet and text can swap roles. Text seen
  // through a sheet and a sheet seen through text must both match the plain text.
  const auto masked = [](std::string mask, std::string content) {
    return "<mask id='m' fill='white'>" + mask + "</mask><g mask='url(#m)'>" + content + "</g>";
  };
  EXPECT_THAT(Drawing(masked(sheet, text)).Surface(), HasPixelsOf(drawing.Surface(), 4));
  EXPECT_THAT(Drawing(masked(text, sheet)).Surface(), HasPixelsOf(drawing.Surface(), 4));

  drawing.Set("g", "visibility", "hidden");
  // Show does not invalidate the whole area as ShowAfresh does, so ink outside the region noted
  // for the glyphs would be left standing.
  drawing.Show(1);
  EXPECT_TRUE(drawing.InkedRect().IsEmpty());
}

TEST(SvgText, AllTextsShareOneBudgetForMeasuring) {
  std::string text = "<text>";
  // The count is derived from the budget: one such text stays within it, four in one drawing go
  // over.
  for (int64_t i = 0; i < kMeasuringWorkPerHostCall / kPaintWorkPerFontRequest / 6; ++i)
    text += "&lt;b>x&lt;/b>";
  text += "</text>";
  EXPECT_THAT(Drawing(text).limits, testing::IsEmpty());
  EXPECT_THAT(Drawing(text + text + text + text).limits, testing::Contains("text measuring"));
}

TEST(SvgText, OneGradientSpansTheGlyphsWhichAloneAreHit) {
  Drawing drawing(
      R"svg(<linearGradient id='a'><stop offset='.4' stop-color='red'/><stop offset='.6' stop-color='blue'/></linearGradient>
                        <text id='text' x='20' y='80' font-size='70' font-weight='bold' fill='url(#a)'>l l</text>)svg");
  const IntRect inked = drawing.InkedRect();
  // The colours change between 40 and 60 percent of the whole text, so the left letter is red
  // throughout and the right one blue.
  EXPECT_THAT(drawing.Pixel(inked.left + 4, 60), IsColor(kRed));
  EXPECT_THAT(drawing.Pixel(inked.right - 5, 60), IsColor(kBlue));
  EXPECT_EQ(drawing.HitTest(inked.left + 4, 60), "text");
  // The gap lies inside the text's bounds but on no glyph.
  EXPECT_EQ(drawing.HitTest((inked.left + inked.right) / 2, 60), "");
}

}  // namespace
}  // namespace reelpane
