/*
 * Compares what a player shows after repainting just the changed area with what a repaint of the
 * whole stage gives. Most tests build a short movie, step through it frame by frame and pass the
 * player to MatchesFullRepaint after a step; random timelines, scripts, strokes and zooms supply
 * the changes. Others read single pixels or the repainted rectangle, where the expected result can
 * be worked out by hand. The Drawing tests at the end check masks and colour transforms by pixel
 * alone.
 */
#include <gmock/gmock.h>

#include <random>

#include "support/movie_player.h"

namespace reelpane {
namespace {

using namespace swf;

constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF;

MovieBuilder Boxes() {
  return MovieBuilder().DefineBox(1, {0, 0, 10, 10}, kRed).DefineBox(2, {0, 0, 40, 40}, kBlue);
}

testing::AssertionResult MatchesFullRepaint(MoviePlayer& player) {
  // The pixels are copied before the full repaint, so that they still hold what the last step
  // left. The first index that differs is turned into a column and a row: with a width of 100,
  // index 205 is reported as 5, 2.
  const std::vector<uint32_t> partial = player.pixels;
  const auto differs = std::ranges::mismatch(partial, player.RepaintAll().pixels).in1;
  if (differs == partial.end()) return testing::AssertionSuccess();
  const auto index = differs - partial.begin();
  return testing::AssertionFailure() << "at " << index % player.width << ", " << index / player.width;
}

/// Frames in which the characters below `idLimit` come, move, change, mask one another and go.
MovieBuilder& Shuffle(MovieBuilder& timeline, std::mt19937& random, int idLimit, int frames) {
  const auto below = [&](int limit) { return static_cast<uint16_t>(random() % limit); };
  for (int frame = 0; frame < frames; ++frame) {
    // Four depths for many frames make placements meet at the same depth, so characters are also
    // replaced, not just added.
    const uint16_t depth = 1 + below(4);
    // Ids run from 1 to idLimit - 1. A sprite passes its own id or a lower one as the limit, so it
    // can never contain itself.
    const uint16_t id = 1 + below(idLimit - 1);
    const Matrix matrix = Matrix().Scaled(0.5, 0.7).Turned(below(90)).Moved(below(70), below(70));
    // The first three frames only place characters, to give later ones something to act on. After
    // that 0 to 8 are drawn, and 8 has no case: such a frame changes nothing in this timeline.
    switch (below(frame < 3 ? 2 : 9)) {
      case 0:
      case 1:
        timeline.Place({.depth = depth, .id = id, .matrix = matrix});
        break;
      case 2:
        timeline.Place({.depth = depth, .id = id});
        break;
      case 3:
        // The mask applies to the two depths above its own: at depth 2 it clips what stands at 3
        // and 4.
        timeline.Place({.depth = depth, .id = 2, .matrix = matrix, .clipDepth = depth + 2});
        break;
      case 4:
        timeline.Place({.depth = depth, .matrix = matrix});
        break;
      case 5:
        timeline.Place({.depth = depth, .tint = Tint{.add = {0, below(255)}}});
        break;
      case 6:
        timeline.Place({.depth = depth, .ratio = below(10) / 10.0});
        break;
      case 7:
        timeline.Remove(depth);
        break;
    }
    timeline.ShowFrame();
  }
  return timeline;
}

TEST(Repaint, TheChangedAreaIsAllThatDiffers) {
  for (int seed = 0; seed < 30; ++seed) {
    // One generator feeds the three timelines and then the mouse, so an extra draw anywhere
    // changes all that follows it for that seed. The seed in the failure message is enough to play
    // the same case again.
    std::mt19937 random(seed);
    MovieBuilder movie = Boxes(), inner, outer;
    movie
        .DefineMorph(3, {{Circle(0, 0, 5), Solid(kRed), Line{4}}},
                     {{Circle(20, 20, 30), Solid(kBlue), Line{9}}})
        .DefineSprite(4, Shuffle(inner, random, 4, 11))
        .DefineSimpleButton(5, {{kUp | kHit, 2}, {kOver, 1}, {kAllStates, 4, 2}}, Actions().Play())
        .DefineButton(6, {{kUp | kHit, 2}, {kOver, 4}})
        .DefineSprite(7, Shuffle(outer, random, 7, 13));
    MoviePlayer player(Shuffle(movie, random, 8, 30));
    // More steps than the 30 frames of the main timeline, so what follows its last frame is
    // checked too.
    for (int frame = 0; frame < 45; ++frame) {
      // Moving the mouse brings the buttons into their other states, which the timeline alone
      // would not do.
      if (frame % 5 == 0) player.MoveTo(random() % 70, random() % 70);
      ASSERT_TRUE(MatchesFullRepaint(player.Step())) << "seed " << seed << ", frame " << frame;
    }
  }
}

TEST(Repaint, LeavesNoSeamInAFieldOrAHairline) {
  MovieBuilder movie = Boxes();
  movie.DefineFont(3, {.name = "Dots", .glyphs = {{'o', Circle(0.5, -0.3, 0.6)}}})
      .DefineField(4, {.area = {0, 0, 50, 40}, .text = "oooo", .fontId = 3, .height = 30, .border = true})
      .DefineShape(5, {{Circle(30, 30, 25), std::nullopt, Line{0.5}}})
      .Place({.depth = 1, .id = 4, .matrix = At(5, 5)})
      .Place({.depth = 2, .id = 5})
      .Place({.depth = 3, .id = 1});
  // The small box slides over the text and the thin circle, so each step redraws a part of them
  // next to pixels left from before. The uneven 2.3 puts the edges of the box at changing
  // fractions of a pixel.
  for (int i = 0; i < 20; ++i) movie.Place({.depth = 3, .matrix = At(3 * i, 2.3 * i)}).ShowFrame();

  MoviePlayer player(movie);
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(MatchesFullRepaint(player.Step())) << i;
}

TEST(Repaint, FollowsWhatScriptsDo) {
  const Actions a = Var("a");
  // Later steps need the clips that earlier ones make: b is attached before it is hidden, and c is
  // duplicated before it changes depth and is removed.
  const Actions steps[] = {
      Actions().SetMember(a, "_x", 30),
      Actions().SetMember(a, "_alpha", 50),
      Actions().Run(MethodOf(a, "attachMovie", {"box", "b", 1})).SetMember(Var("a.b"), "_y", 50),
      Actions().SetMember(a, "_rotation", 30),
      Actions().SetMember(Var("a.b"), "_visible", false),
      Actions().Run(MethodOf(a, "duplicateMovieClip", {"c", 2})).SetMember(Var("c"), "_x", 35),
      Actions().Run(MethodOf(New("Color", {a}), "setRGB", {0x00FF00})),
      Actions().Run(MethodOf(a, "swapDepths", {Var("c")})),
      Actions().Run(MethodOf(Var("c"), "removeMovieClip")),
  };
  MovieBuilder movie = Boxes().DefineSprite(3, MovieBuilder().Place({.id = 2}).ShowFrame()).Export(3, "box");
  movie.Place({.id = 3, .name = "a"}).ShowFrame();
  // Each script gets a frame of its own and a quiet one after it, which the two steps per round in
  // the loop below rely on.
  for (const Actions& step : steps) movie.Do(step).ShowFrame(2);

  MoviePlayer player(movie);
  player.Step();
  for (size_t step = 0; step < std::size(steps); ++step) {
    const std::vector<uint32_t> before = player.pixels;
    EXPECT_TRUE(MatchesFullRepaint(player.Step())) << step;
    EXPECT_TRUE(MatchesFullRepaint(player.Step())) << step;
    // Without this, a script that had no effect would pass, since an unchanged picture also
    // matches its full repaint.
    EXPECT_TRUE(player.pixels != before) << step;
  }
}

TEST(Repaint, CoversOnlyTheOldAndTheNewPlace) {
  MoviePlayer player(Boxes()
                         .Place({.id = 1, .matrix = At(10.2, 20.2)})
                         .Place({.depth = 2, .id = 2, .matrix = At(60, 60)})
                         .ShowFrame(2)
                         .Place({.matrix = At(30.2, 20.2)})
                         .ShowFrame());
  EXPECT_TRUE(player.Step(2).Repainted().IsEmpty());
  // The old place spans 10.2 to 20.2 across and the new one 30.2 to 40.2, both 20.2 to 30.2 down.
  // Rounded outwards and widened by a pixel, they join into one rectangle from 9, 19 to 42, 32;
  // the blue box at 60, 60 stays out of it.
  EXPECT_EQ(player.Step().Repainted(), (IntRect{9, 19, 42, 32}));
}

// Drawing, a hit test or a script may work out the rectangle of a clip that has just moved, before the
// repaint pass; the pass must still clear the place where the clip was last drawn.
TEST(Repaint, ClearsTheLastPlaceOfAClipWhoseRectangleWasWorkedOutBeforeThePass) {
  MoviePlayer player(Boxes()
                         .DefineSprite(3, MovieBuilder().Place({.id = 2}).ShowFrame())
                         .Place({.id = 3, .matrix = At(50, 10), .name = "a"})
                         .ShowFrame(2));
  EXPECT_EQ(player.Step().ColorAt(60, 20), kBlue);
  DisplayInstance* const clip = player.Clip("_root.a");
  clip->SetProperty(ClipProperty::kX, ScriptValue::Number(0));
  // Works out the new rectangle ahead of the pass. If that lost the old one, the blue at 60, 20
  // would stay, as the clip now ends at 40.
  ASSERT_TRUE(clip->ComputeScreenRect());
  EXPECT_EQ(player.Step().ColorAt(60, 20), kWhite);
  EXPECT_TRUE(MatchesFullRepaint(player));
}

TEST(Repaint, CoversAStrokeThatIsWiderThanItsSquashedShape) {
  // Squashed to a tenth, the line is 30 * 0.1 = 3 pixels high, far less than its width of 20, so
  // the height of the shape alone says too little about the area to repaint.
  const Figure line{Outline().MoveTo(0, 0).LineTo(40, 30), std::nullopt, Line{20, kRed}};
  const auto squashedAt = [](double y) { return Matrix().Scaled(1, 0.1).Moved(30, y); };
  for (uint16_t id : {1, 2, 3}) {
    MoviePlayer player(MovieBuilder()
                           .DefineShape(1, {line})
                           .DefineMorph(2, {line}, {line})
                           .DefineSprite(3, MovieBuilder().Place({.id = 1}).ShowFrame())
                           .Place({.id = id, .matrix = squashedAt(20)})
                           .ShowFrame()
                           .Place({.matrix = squashedAt(60)})
                           .ShowFrame()
                           .Remove(1)
                           .ShowFrame());
    for (int frame = 0; frame < 4; ++frame)
      EXPECT_TRUE(MatchesFullRepaint(player.Step())) << id << ", " << frame;
  }
}

TEST(Repaint, CoversAHairlinePastTheEndsOfItsShape) {
  // A line one twip wide is a hairline, which reaches further past its ends than the bounds and the pixel
  // around them.
  const Figure line{Outline().MoveTo(5.6, 35.45).LineTo(25.2, 17.1), std::nullopt, Line{0.05, kRed}};
  for (uint16_t id : {1, 2}) {
    // The line appears only in the second frame, after an empty one, so any part of it outside the
    // changed area would be missing from the picture.
    MoviePlayer player(MovieBuilder(50, 50)
                           .DefineShape(1, {line})
                           .DefineMorph(2, {line}, {line})
                           .ShowFrame()
                           .Place({.id = id})
                           .ShowFrame());
    for (int frame = 0; frame < 2; ++frame)
      EXPECT_TRUE(MatchesFullRepaint(player.Step())) << id << ", " << frame;
  }
}

TEST(Repaint, LeavesNoTrailAfterAZoomBetweenFrames) {
  MoviePlayer player(
      Boxes().Place({.id = 1, .matrix = At(20, 20)}).ShowFrame().Place({.matrix = At(0, 0)}).ShowFrame());
  // At 20 twips to the pixel, a scale of 0.1 doubles the picture: the box at 20 to 30 is now drawn
  // at 40 to 60. The next step must clear that place, not the one where the box stood before the
  // zoom.
  player.Step().Document().SetRootMatrix(Matrix34::Affine2D(0.1f, 0, 0, 0.1f, 0, 0));
  EXPECT_EQ(player.RepaintAll().ColorAt(50, 50), kRed);
  EXPECT_EQ(player.Step().ColorAt(50, 50), kWhite);
}

// A movie may name its colour again in a later frame; one that plays while it loads meets it after drawing.
TEST(Repaint, ShowsABackgroundColourThatArrivesWhileTheMoviePlays) {
  MovieBuilder movie = Boxes();
  movie.Background(0x00FF00).Place({.id = 1}).ShowFrame();
  // Marks where the first frame ends, so that the second colour reaches the player only with the
  // second feed, after a step has drawn the first.
  const size_t firstFrame = movie.Bytes().size();
  const swf::Bytes bytes = movie.Background(kBlue).ShowFrame(2).Bytes();

  MoviePlayer player;
  player.Feed(std::span(bytes).first(firstFrame));
  EXPECT_EQ(player.Step().ColorAt(50, 50), 0x00FF00);
  player.Feed(std::span(bytes).subspan(firstFrame));
  EXPECT_EQ(player.Step().ColorAt(50, 50), kBlue);
  EXPECT_TRUE(MatchesFullRepaint(player));
}

TEST(Drawing, AMaskThatLeavesTheStageNoLongerHides) {
  // The mask at depth 1 lets the blue box show only within its own 10 x 10, so 30, 30 stays white
  // until the mask is removed.
  MoviePlayer player(Boxes()
                         .Place({.id = 1, .clipDepth = 2})
                         .Place({.depth = 2, .id = 2})
                         .ShowFrame()
                         .Remove(1)
                         .ShowFrame());
  EXPECT_EQ(player.Step().ColorAt(5, 5), kBlue);
  EXPECT_EQ(player.ColorAt(30, 30), kWhite);
  EXPECT_EQ(player.Step().ColorAt(30, 30), kBlue);
}

TEST(Drawing, AnAlphaOfAHundredLeavesTheColoursAsTheyAre) {
  const auto played = [](std::optional<int> alpha) {
    MovieBuilder movie;
    // The lower box is half transparent, so its blended colour would give away even a small change
    // of alpha. The run at 99 proves that the pixel at 5, 15 does react.
    movie.DefineBox(1, {0, 0, 10, 10}, kRed).DefineBox(2, {0, 10, 10, 10}, Color(kRed, 0x80));
    movie.DefineSprite(3, MovieBuilder().Place({.id = 1}).Place({.depth = 2, .id = 2}).ShowFrame());
    movie.Place({.id = 3, .name = "a"});
    if (alpha) movie.Do(Actions().SetMember(Var("a"), "_alpha", *alpha));
    return Play(movie.ShowFrame());
  };
  const Playback plain = played(std::nullopt);
  const Playback opaque = played(100);
  EXPECT_EQ(opaque.ColorAt(5, 5), kRed);
  EXPECT_EQ(opaque.ColorAt(5, 15), plain.ColorAt(5, 15));
  EXPECT_NE(played(99).ColorAt(5, 15), plain.ColorAt(5, 15));
}

TEST(Drawing, ColourTransformsComposeAndAScriptedAlphaOutlastsThem) {
  MoviePlayer player(
      Boxes()
          .DefineSprite(3,
                        MovieBuilder().Place({.id = 1, .tint = Tint{{0, 0, 0, 256}, {0, 199}}}).ShowFrame())
          .Place({.id = 3, .tint = Tint{{0, 128, 0, 256}}, .name = "a"})
          .ShowFrame()
          .Do(Actions().SetMember(Var("a"), "_alpha", 0))
          .ShowFrame()
          .Place({.tint = Tint{}})
          .ShowFrame());
  // The inner tint turns the red box into a green of 199; the outer one scales it by 128 / 256 to
  // 99.5, which is shown as 100, or 0x64.
  EXPECT_EQ(player.Step().ColorAt(5, 5), 0x006400);
  // Two frames pass here: the script sets the alpha to 0, then the timeline places a neutral tint,
  // which must not bring the clip back.
  EXPECT_EQ(player.Step(2).ColorAt(5, 5), kWhite);
}

}  // namespace
}  // namespace reelpane
