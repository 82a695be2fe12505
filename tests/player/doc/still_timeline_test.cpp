#include <gmock/gmock.h>

#include "support/movie_player.h"

namespace reelpane {
namespace {

using namespace swf;
using testing::ElementsAre;

constexpr uint16_t kBox = 1;
constexpr uint16_t kSprite = 2;
constexpr uint16_t kBlueBox = 3;
constexpr uint16_t kBlueClip = 4;
constexpr uint16_t kHolder = 5;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kWhite = 0xFFFFFF;
/// Long enough for a still timeline to be left alone for many frames.
constexpr int kStillFrames = 30;

/// A red box that its second frame moves from (0, 0) to (40, 0), and nothing that runs by itself.
MovieBuilder TwoFrameSprite() {
  return MovieBuilder().Place({.id = kBox}).ShowFrame().Place({.matrix = At(40, 0)}).ShowFrame();
}

/// The sprite, stopped from outside, stands still until `later` runs; the frame after that traces its frame.
MovieBuilder StoppedThen(const Actions& later) {
  const Actions s = Var("s");
  return MovieBuilder(60, 20)
      .DefineBox(kBox, {0, 0, 10, 10}, kRed)
      .DefineBox(kBlueBox, {20, 0, 30, 10}, kBlue)
      .DefineSprite(kBlueClip, MovieBuilder().Place({.id = kBlueBox}).ShowFrame())
      .Export(kBlueClip, "blue")
      .DefineSprite(kSprite, TwoFrameSprite())
      .Place({.id = kSprite, .name = "s"})
      .Do(Actions().Run(MethodOf(s, "stop")))
      .ShowFrame(kStillFrames)
      .Do(later)
      .ShowFrame()
      .Do(Actions().Trace(MemberOf(s, "_currentframe")).Stop())
      .ShowFrame();
}

TEST(StillTimelines, FollowWhatAScriptDoesAfterALongRest) {
  const Actions s = Var("s");
  const struct {
    const char* what;
    Actions later;
    std::string frame;
    bool moved;
  } cases[] = {
      {"nothing", Actions(), "1", false},
      {"play", Actions().Run(MethodOf(s, "play")), "2", true},
      {"gotoAndStop", Actions().Run(MethodOf(s, "gotoAndStop", {2})), "2", true},
      {"nextFrame", Actions().Run(MethodOf(s, "nextFrame")), "2", true},
      {"prevFrame", Actions().Run(MethodOf(s, "prevFrame")), "2", true},
  };
  for (const auto& c : cases) {
    MoviePlayer player(StoppedThen(c.later));
    EXPECT_THAT(player.Step(kStillFrames + 2).TakeTraces(), ElementsAre(c.frame)) << c.what;
    EXPECT_EQ(player.ColorAt(5, 5), c.moved ? kWhite : kRed) << c.what;
    EXPECT_EQ(player.ColorAt(45, 5), c.moved ? kRed : kWhite) << c.what;
  }
}

TEST(StillTimelines, ShowWhatIsAttachedToThemAfterALongRest) {
  const Actions attach = Actions().Run(MethodOf(Var("s"), "attachMovie", {"blue", "b", 5}));
  MoviePlayer player(StoppedThen(attach));
  player.Step(kStillFrames);
  EXPECT_EQ(player.ColorAt(25, 5), kWhite);
  EXPECT_EQ(player.Step(2).ColorAt(25, 5), kBlue);
  EXPECT_EQ(player.ColorAt(5, 5), kRed);
  EXPECT_EQ(player.Get("_root.s.b._name"), "b");
}

/// A red box at (0, 0) in a sprite called `inner`, in a clip called `outer` on the stage, all still for a
/// long while.
MovieBuilder NestedAndStill(const char* outer, const char* inner) {
  return MovieBuilder(60, 20)
      .DefineBox(kBox, {0, 0, 10, 10}, kRed)
      .DefineSprite(kSprite, MovieBuilder().Place({.id = kBox}).ShowFrame())
      .DefineSprite(kHolder, MovieBuilder().Place({.id = kSprite, .name = inner}).ShowFrame())
      .Place({.id = kHolder, .name = outer})
      .ShowFrame(kStillFrames);
}

TEST(StillTimelines, FollowTheirPlacementWhenItMovesAfterALongRest) {
  const struct {
    const char* what;
    Actions move;
  } cases[] = {
      {"itself", Actions().SetMember(MemberOf(Var("c"), "s"), "_x", 40)},
      {"its parent", Actions().SetMember(Var("c"), "_x", 40)},
  };
  for (const auto& c : cases) {
    MoviePlayer player(NestedAndStill("c", "s").Do(c.move).ShowFrame().Do(Actions().Stop()).ShowFrame());
    EXPECT_EQ(player.Step(kStillFrames).ColorAt(5, 5), kRed) << c.what;
    player.Step(2);
    EXPECT_EQ(player.ColorAt(5, 5), kWhite) << c.what;
    EXPECT_EQ(player.ColorAt(45, 5), kRed) << c.what;
    EXPECT_EQ(player.RepaintAll().ColorAt(45, 5), kRed) << c.what;
  }
}

// The actions of a frame run after its update, and see the clip where the timeline has just put it.
TEST(StillTimelines, AreWhereTheTimelineMovesThemAfterALongRest) {
  const Actions inner = MemberOf(Var("p"), "inner");
  MoviePlayer player(NestedAndStill("p", "inner")
                         .Place({.matrix = At(40, 0)})
                         .Do(Actions()
                                 .Trace(MethodOf(inner, "hitTest", {45, 5}))
                                 .Trace(MethodOf(inner, "hitTest", {5, 5}))
                                 .Stop())
                         .ShowFrame());
  EXPECT_THAT(player.Step(kStillFrames + 1).TakeTraces(), ElementsAre("true", "false"));
}

TEST(StillTimelines, ShowFramesThatArriveAfterALongRest) {
  MovieBuilder movie =
      MovieBuilder(60, 20).DefineBox(kBox, {0, 0, 10, 10}, kRed).Place({.id = kBox}).ShowFrame();
  movie.ShowFrame(kStillFrames).Place({.matrix = At(40, 0)}).ShowFrame();
  const std::vector<uint8_t> file = movie.Bytes();
  const auto half = static_cast<std::ptrdiff_t>(file.size() / 2);

  MoviePlayer player;
  player.Feed(std::span(file).first(half));
  // While the rest is on its way, the playhead waits at the last frame that has arrived.
  player.Step(kStillFrames);
  EXPECT_EQ(player.ColorAt(5, 5), kRed);
  player.Feed(std::span(file).subspan(half));
  // It goes on from where it waited, up to the frame that moves the box.
  const int32_t last = kStillFrames + 1;
  for (int step = 0; step <= last && player.Document().CurrentFrame() != last; ++step) player.Step();
  EXPECT_EQ(player.ColorAt(5, 5), kWhite);
  EXPECT_EQ(player.ColorAt(45, 5), kRed);
  EXPECT_EQ(player.Document().FrameCount(), kStillFrames + 2);
  // Frame 0 is as it was, even though it gave the box no matrix.
  EXPECT_EQ(player.Step().ColorAt(5, 5), kRed);
}

}  // namespace
}  // namespace reelpane
