/*
 * Builds shapes and morphs, some through the movie builder and some bit by bit, and checks the
 * paths, colors and bounds that the decoder makes of them. Paths are turned into short strings of
 * twips so that a whole outline can be compared at once. The bit-level cases are for records that
 * need exact control over style indexes and edge order, and the morph cases share a fixture that
 * owns the decoded movie.
 */
#include "player/swf/shape_decoder.h"

#include "player/swf/loaded_movie.h"
#include "support/movie_player.h"

namespace reelpane {
namespace {

using namespace swf;
using testing::ElementsAre;

/// The outline in twips, as in "M0,0 L20,0"; an open move is "m" and each point of a curve "C".
std::string Describe(const PaintStyle& style) {
  // Both control points and the end point of a curve print as "C", so one curve gives three
  // entries. A style without a path gives an empty string.
  std::ostringstream text;
  for (int i = 0; style.path && i < style.path->GetCount(); ++i) {
    // The open flag is tested first, so a point that has it prints as "m" whatever other flags it
    // carries.
    const PointFlags flags = style.path->GetFlagData()[i];
    const Point3 point = style.path->GetPointData()[i];
    const char* kind = flags.Has(PointFlag::kOpen)   ? "m"
                       : flags.Has(PointFlag::kMove) ? "M"
                       : flags.Has(PointFlag::kLine) ? "L"
                                                     : "C";
    text << (i ? " " : "") << kind << std::lround(point.x) << ',' << std::lround(point.y);
  }
  return text.str();
}

TEST(ShapeDecoder, EdgesGoToTheirFillAndTheirLine) {
  const Outline outline = Outline().MoveTo(0, 0).CurveTo(1.5, 0, 1.5, 1.5).LineTo(0, 1.5).LineTo(0, 0);
  const LoadedMovie movie(
      MovieBuilder().DefineShape(1, {{outline, Solid({0x102030, 40}), Line{2, {0x506070, 80}}}}));
  Shape& shape = *movie.Find<Shape>(1);
  const PaintStyle& fill = *shape.GetStyle(0);
  const PaintStyle& line = *shape.GetStyle(1);

  // The quadratic curve from (0,0) over (30,0) to (30,30) becomes a cubic whose control points lie
  // two thirds of the way to the old one: (20,0) and (30,10).
  EXPECT_EQ(Describe(fill), "m0,0 C20,0 C30,10 C30,30 L0,30 L0,0");
  EXPECT_EQ(Describe(line), Describe(fill));
  EXPECT_THAT((std::array{fill.fillColor, fill.fillAlpha, line.lineColor, line.lineAlpha}),
              ElementsAre(0x102030, 40, 0x506070, 80));
  Box bounds;
  ASSERT_TRUE(shape.GetBounds(bounds));
  // The path covers 0 to 30, and half of the 40-twip line adds 20 on each side.
  EXPECT_EQ(bounds, (Box{{-20, -20, 1}, {50, 50, 1}}));
}

TEST(ShapeDecoder, OldVersionsHaveNoAlphaAndMayHaveLongStyleLists) {
  std::vector<Figure> figures;
  // Three hundred styles do not fit a count of one byte. Each color equals its index, so the last
  // one shows whether the list was read to its end.
  for (uint32_t i = 0; i < 300; ++i) figures.push_back({Rectangle(i, 0, 1, 1), Solid(i)});
  for (int version : {1, 2}) {
    const LoadedMovie movie(MovieBuilder().DefineShape(1, figures, version));
    const PaintStyle& last = *movie.Find<Shape>(1)->GetStyle(299);
    EXPECT_EQ(last.fillColor, 299u);
    EXPECT_EQ(last.fillAlpha, 255u);
    // A rectangle is one move and four lines.
    EXPECT_EQ(last.path->GetCount(), 5);
  }
}

TEST(ShapeDecoder, IndexesCountInTheLatestListsAndEqualSidesCancel) {
  Writer out;
  // Writes a straight horizontal edge. The width field holds 6 for a length of 8 bits, since two
  // are added to it, so lengths up to 127 twips fit.
  auto levelEdge = [&](int length) { out.Bits(0b11, 2).Bits(6, 4).Bits(0, 2).Bits(length, 8); };
  // One solid fill and no line styles, followed by the index widths: 2 bits for fills and none for
  // lines.
  out.U16(1).Rect({}).U8(1).U8(0).Rgb(0xAA0000, false).U8(0).Bits(2, 4).Bits(0, 4);
  out.Bits(0x06, 6).Bits(1, 2).Bits(1, 2);  // The first style on both sides.
  levelEdge(10);
  // The indexes stand before the new lists in the record but count in those lists, so 1 means the
  // green fill and 3 means no fill.
  out.Bits(0x16, 6).Bits(1, 2).Bits(3, 2);  // New lists: their first style, and one that they lack.
  out.U8(1).U8(0).Rgb(0x00BB00, false).U8(0).Bits(3, 4).Bits(0, 4);
  levelEdge(5);
  out.Bits(0x06, 6).Bits(1, 3).Bits(7, 3);  // The same, in the new width.
  levelEdge(15);
  const LoadedMovie movie(MovieBuilder().Tag(kDefineShape2, out.Bits(0, 6)));

  const Shape& shape = *movie.Find<Shape>(1);
  // The first edge has the same fill on both sides, so it bounds nothing and the red style stays
  // without a path.
  EXPECT_EQ(Describe(*shape.GetStyle(0)), "");
  // The first edge still moves the pen to 10. The two later ones run on to 15 and 30 and join into
  // one path, although a style change lies between them.
  EXPECT_EQ(Describe(*shape.GetStyle(1)), "m10,0 L15,0 L30,0");
  EXPECT_EQ(Describe(*shape.GetStyle(Shape::kBaseStyle)), "m10,0 L15,0 L30,0");
}

TEST(ShapeDecoder, EdgesInAnyOrderAndDirectionFillBothOfTheirSides) {
  Writer out;
  out.U16(1).Rect({}).U8(2).U8(0).Rgb(0xAA0000, false).U8(0).Rgb(0x0000BB, false).U8(0).Bits(2, 4).Bits(0, 4);
  // Two squares side by side, in pixels.
  const struct {
    // The first fill lies to the left of the direction of travel and the second to the right. The
    // edge going down from (10,0) therefore has square 2 on its left and square 1 on its right.
    int x, y, dx, dy, fill0, fill1;
  } edges[] = {{20, 10, 0, -10, 2, 0}, {0, 0, 10, 0, 0, 1},  {10, 0, 0, 10, 2, 1},  {10, 10, 10, 0, 2, 0},
               {0, 0, 0, 10, 1, 0},    {10, 0, 10, 0, 0, 2}, {10, 10, -10, 0, 0, 1}};
  for (const auto& edge : edges) {
    // Each edge begins with its own move, so no edge relies on where the one before it ended. The
    // largest coordinate, 400 twips, fits the 10 signed bits.
    out.Bits(0x07, 6).Bits(10, 5).Bits(edge.x * 20, 10).Bits(edge.y * 20, 10);
    out.Bits(edge.fill0, 2).Bits(edge.fill1, 2);
    out.Bits(0b11, 2).Bits(8, 4).Bits(1, 1).Bits(edge.dx * 20, 10).Bits(edge.dy * 20, 10);
  }
  const Playback shown = Play(
      MovieBuilder().Background(0xFFFFFF).Tag(kDefineShape2, out.Bits(0, 6)).Place({.id = 1}).ShowFrame());
  EXPECT_THAT((std::array{shown.ColorAt(5, 5), shown.ColorAt(15, 5), shown.ColorAt(25, 5)}),
              ElementsAre(0xAA0000, 0x0000BB, 0xFFFFFF));
}

TEST(ShapeDecoder, ALevelHairlineHasBounds) {
  const LoadedMovie movie(
      MovieBuilder().DefineShape(1, {{Outline().MoveTo(10, 5).LineTo(50, 5), std::nullopt, Line{0.05}}}));
  Shape& shape = *movie.Find<Shape>(1);
  Box bounds;
  ASSERT_TRUE(shape.GetBounds(bounds));
  // A line of 0.05 pixels is 1 twip wide, and is kept with a width of 0.
  EXPECT_EQ(shape.GetStyle(0)->lineWidth, 0);
  // The outline has no height, yet it must still report bounds; 50 pixels are 1000 twips.
  EXPECT_NEAR(bounds.max.x, 1000, 1);
}

// Decodes a morph of one figure into another and keeps the movie that owns the result.
class MorphDecoder : public testing::Test {
 protected:
  // The style returned belongs to the movie held here, so the next call makes an earlier reference
  // invalid.
  MorphPaintStyle& Decode(const Figure& start, const Figure& end) {
    movie_.emplace(MovieBuilder().DefineMorph(1, {start}, {end}));
    return *movie_->Find<MorphShape>(1)->GetStyle(0);
  }

  std::optional<LoadedMovie> movie_;
  const Outline corner_ = Outline().MoveTo(0, 0).LineTo(3, 0).LineTo(3, 3);
};

TEST_F(MorphDecoder, EdgesJoinWhicheverSideTheFillIsOn) {
  for (bool onRight : {false, true}) {
    const Figure figure{corner_, Solid(0), std::nullopt, onRight};
    // Straight edges of a morph are stored as cubics with control points at the thirds, so an edge
    // of 60 twips passes 20 and 40.
    EXPECT_EQ(Describe(*Decode(figure, figure).start), "m0,0 C20,0 C40,0 C60,0 C60,20 C60,40 C60,60");
  }
}

TEST_F(MorphDecoder, AGapInOneOutlineSplitsBoth) {
  const Outline apart = Outline().MoveTo(0, 0).LineTo(3, 0).MoveTo(6, 0).LineTo(6, 3);
  MorphPaintStyle& style = Decode({corner_, Solid(0)}, {apart, Solid(0)});
  // Only the end outline has a gap, but the halfway path needs its own move there: the second edge
  // starts between x 60 and x 120, at 90.
  EXPECT_EQ(Describe(*style.AtRatio(0.5f, nullptr)), "m0,0 C20,0 C40,0 C60,0 m90,0 C90,20 C90,40 C90,60");
}

TEST_F(MorphDecoder, StartEdgesWithoutAPartnerShrinkToAPoint) {
  MorphPaintStyle& style = Decode({corner_, Solid(0)}, {Outline().MoveTo(0, 0).LineTo(6, 0), Solid(0)});
  // The end outline has a single edge. The second start edge finds no partner and collapses onto
  // the end point, (120,0), instead of being dropped.
  EXPECT_EQ(Describe(*style.AtRatio(1, nullptr)), "m0,0 C40,0 C80,0 C120,0 C120,0 C120,0 C120,0");
}

TEST_F(MorphDecoder, ALineOfNoWidthAppearsAsItGrows) {
  MorphPaintStyle& style =
      Decode({corner_, std::nullopt, Line{0, 0x000000}}, {corner_, std::nullopt, Line{2, 0xFF00FF}});
  EXPECT_FALSE(style.AtRatio(0, nullptr)->hasLine);
  const PaintStyle& half = *style.AtRatio(0.5f, nullptr);
  EXPECT_TRUE(half.hasLine);
  // Halfway between 0 and 40 twips the line is 20 wide. Both this 9.5 and the hairline's 0 equal
  // half of the width less one.
  EXPECT_EQ(half.lineWidth, 9.5f);
  // Half of 0xFF is 127.5, which is rounded down to 0x7F.
  EXPECT_EQ(half.lineColor, 0x7F007Fu);
}

TEST_F(MorphDecoder, BoundsIncludeAnOutlineThatIsOnlyAPoint) {
  // The start figure is the single point (1000,1000) in twips. It has no area, yet the bounds must
  // reach from the end figure's corner to it.
  Decode({Rectangle(50, 50, 0, 0), Solid(0)}, {Rectangle(0, 0, 10, 10), Solid(0)});
  Box bounds;
  ASSERT_TRUE(movie_->Find<MorphShape>(1)->GetBounds(bounds));
  EXPECT_EQ(bounds, (Box{{0, 0, 1}, {1000, 1000, 1}}));
}

}  // namespace
}  // namespace reelpane
