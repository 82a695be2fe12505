/*
 * Plays small movies made of one or two shapes and checks the colours of chosen pixels, for fills,
 * lines, masks and morphs. A shared helper defines a bitmap and one shape and places it in a
 * single frame; tests that need document flags, hit tests or several placements drive the player
 * or the builder themselves. Expected gradient colours are worked out at pixel centres, hence the
 * small tolerance where they are compared.
 */
#include "player/characters/shape.h"

#include "support/movie_player.h"
#include "support/pixel_matchers.h"

namespace reelpane {
namespace {

using namespace swf;

constexpr uint32_t kWhite = 0xFFFFFF;
// Reaches from 10 to 90 both ways, so its middle is at 50.
constexpr Area kSquare = {10, 10, 80, 80};

const Outline kOutline = Rectangle(10, 10, 80, 80);
const std::vector<Stop> kRedToBlue = {{0, 0xFF0000}, {255, 0x0000FF}};

/// Bitmap 9 is two red pixels, then two green ones.
MovieBuilder Showing(const Figure& figure, std::optional<Tint> tint = {}) {
  MovieBuilder movie;
  movie.DefinePaletteBitmap(9, {4, 1, {0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00}});
  return movie.DefineShape(1, {figure}).Place({.id = 1, .tint = tint}).ShowFrame();
}

TEST(ShapeDrawing, EachKindOfFillLiesWhereItsMatrixPutsIt) {
  // At x = 50 the pixel's centre is 40.5 of 80 along the linear gradient, which is position 129,
  // or 0x7E0081. The tiles repeat every 40 pixels from x = 2, so 42 to 62 is red again and 70 is
  // green. Bitmap 1234 is not defined, and its fill leaves the background.
  const struct {
    Fill fill;
    uint32_t at12, at50, at70;
  } cases[] = {
      {Solid({0x0000FF, 128}), 0x8080FF, 0x8080FF, 0x8080FF},
      {Linear(kRedToBlue, kSquare), 0xF70008, 0x7E0081, 0x3E00C1},
      {Radial(kRedToBlue, kSquare), 0x1000EF, 0xFB0004, 0x7C0083},
      {Tiled(9, Matrix().Scaled(10, 10).Moved(2, 0)), 0xFF0000, 0xFF0000, 0x00FF00},
      {Tiled(1234), kWhite, kWhite, kWhite},
  };
  for (const auto& expected : cases) {
    SCOPED_TRACE(&expected - cases);
    const Playback played = Play(Showing({kOutline, expected.fill}));
    EXPECT_THAT(played.ColorAt(12, 50), IsColor(expected.at12, 5));
    EXPECT_THAT(played.ColorAt(50, 50), IsColor(expected.at50, 5));
    EXPECT_THAT(played.ColorAt(70, 50), IsColor(expected.at70, 5));
  }
}

TEST(ShapeDrawing, ALineHasItsOwnAlphaAndStraddlesTheOutline) {
  // The line is centred on the edge at x = 10 and 8 wide, so it covers 6 to 14 while the fill
  // inside stays invisible.
  const Playback played = Play(Showing({kOutline, Solid({0xFF0000, 0}), Line{8, 0x00FF00}}));
  EXPECT_THAT(played.ColorAt(4, 50), IsColor(kWhite));
  EXPECT_THAT(played.ColorAt(7, 50), IsColor(0x00FF00));
  EXPECT_THAT(played.ColorAt(13, 50), IsColor(0x00FF00));
  EXPECT_THAT(played.ColorAt(16, 50), IsColor(kWhite));
}

TEST(ShapeDrawing, AColourTransformTintsAGradient) {
  // A factor of 256 stands for one: red is wiped out, blue stays at 0x81, and green gains 64, or
  // 0x40.
  const Tint tint = {.multiply = {0, 256, 256, 256}, .add = {0, 64, 0, 0}};
  EXPECT_THAT(Play(Showing({kOutline, Linear(kRedToBlue, kSquare)}, tint)).ColorAt(50, 50),
              IsColor(0x004081, 5));
}

TEST(ShapeDrawing, TheDocumentCanAskForOutlinesOrFaintFills) {
  MoviePlayer player(Showing({kOutline, Solid(0x000000)}));
  player.Document().SetFlag(CharFlag::kDrawQuarterOpacity);
  EXPECT_THAT(player.Step().ColorAt(50, 50), IsColor(0xC0C0C0));

  player.Document().SetFlag(CharFlag::kDrawOutlines);
  // Only a flag has changed since the last frame, so the picture is painted afresh without
  // stepping the movie.
  EXPECT_THAT(player.RepaintAll().ColorAt(50, 50), IsColor(kWhite));
  EXPECT_THAT(player.ColorAt(10, 50), testing::Not(IsColor(kWhite)));
}

TEST(ShapeDrawing, AnInvisibleFillStillMasksAndIsStillHit) {
  MovieBuilder movie;
  movie.DefineBox(1, {20, 20, 20, 20}, {0, 0}).DefineBox(2, kSquare, 0xFF0000);
  // Works on a copy, so that the definitions in the original can be placed differently for the hit
  // test below.
  const Playback masked =
      Play(MovieBuilder(movie).Place({.id = 1, .clipDepth = 2}).Place({.depth = 2, .id = 2}).ShowFrame());
  EXPECT_THAT(masked.ColorAt(30, 30), IsColor(0xFF0000));
  EXPECT_THAT(masked.ColorAt(50, 50), IsColor(kWhite));

  MoviePlayer player(movie.Place({.id = 1}).ShowFrame());
  Doc& doc = player.Step().Document();
  // The miss comes first; the driver's hit shape and style are then read straight after the hit
  // that sets them.
  EXPECT_FALSE(doc.HitTest(player.Driver(), 50, 50));
  ASSERT_TRUE(doc.HitTest(player.Driver(), 30, 30));
  const auto* shape = static_cast<Shape*>(doc.GetCharacters().Find(1));
  EXPECT_EQ(player.Driver().GetHitShape(), shape);
  EXPECT_EQ(player.Driver().GetHitStyle(), shape->GetStyle(0));
}

TEST(MorphDrawing, ALineOfWidthZeroDrawsNothingAtAnyRatio) {
  for (const double width : {0.0, 0.05}) {  // A twip is the thinnest line that shows.
    // With no fill, a pixel that is not white can only come from the line.
    const Figure start{Rectangle(10, 10, 60, 60), std::nullopt, Line{width, 0x000000}};
    const Figure end{Rectangle(20, 20, 40, 40), std::nullopt, Line{width, 0x000000}};
    for (const double ratio : {0.0, 0.5, 1.0}) {
      const Playback played =
          Play(MovieBuilder().DefineMorph(1, {start}, {end}).Place({.id = 1, .ratio = ratio}).ShowFrame());
      const bool drawn =
          std::ranges::any_of(played.pixels, [](uint32_t pixel) { return (pixel & 0xFFFFFF) != 0xFFFFFF; });
      EXPECT_EQ(drawn, width > 0) << width << " at " << ratio;
    }
  }
}

TEST(MorphDrawing, PlacementsOfOneMorphEachShowTheirOwnRatio) {
  MovieBuilder movie;
  movie.DefineMorph(1, {{Rectangle(0, 0, 20, 20), Linear(kRedToBlue, {0, 0, 20, 20})}},
                    {{Rectangle(80, 0, 20, 20), Linear({{0, 0x00FF00}, {255, 0x00FF00}}, {80, 0, 20, 20})}});
  // The ratios are 0, 0.5 and 1, each 30 pixels below the last, while the morph itself moves its
  // square 80 to the right. The middle one therefore covers x from 40 to 60, and its colour is the
  // mean of the two gradients there.
  for (uint16_t i = 0; i < 3; ++i)
    movie.Place({.depth = i, .id = 1, .matrix = At(0, 30 * i), .ratio = i / 2.0});
  const Playback played = Play(movie.ShowFrame());
  EXPECT_THAT(played.ColorAt(10, 10), IsColor(0x790086, 5));
  EXPECT_THAT(played.ColorAt(50, 40), IsColor(0x3C7F43, 5));
  EXPECT_THAT(played.ColorAt(90, 70), IsColor(0x00FF00));
  EXPECT_THAT(played.ColorAt(10, 70), IsColor(kWhite));
}

}  // namespace
}  // namespace reelpane
