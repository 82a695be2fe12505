#include <gmock/gmock.h>

#include "support/movie_player.h"

namespace reelpane {
namespace {

using namespace swf;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

std::vector<Handler> Lifetime(const std::string& who) {
  return {{kOnLoad, Actions().Trace(who + " load")},
          {kOnEnterFrame, Actions().Trace(who + " frame")},
          {kOnUnload, Actions().Trace(who + " unload")}};
}

MovieBuilder WithSprite() { return MovieBuilder().DefineSprite(1, MovieBuilder().ShowFrame()); }

TEST(Timeline, LoopsThroughEveryFrameHoweverTheTimeIsRounded) {
  for (double rate : {12.0, 25.0, 29.96875, 31.0}) {
    MoviePlayer player(MovieBuilder(1, 1, rate).Trace("0").ShowFrame().Trace("1").ShowFrame().Trace("2").ShowFrame());
    for (int frame = 0; frame < 600; ++frame) {
      ASSERT_THAT(player.Step().TakeTraces(), ElementsAre(std::to_string(frame % 3))) << rate << " " << frame;
    }
  }
}

TEST(Timeline, AClipLoadsRunsUnloadsAndStartsAfresh) {
  MoviePlayer player(MovieBuilder()
                         .DefineSprite(1, MovieBuilder().Trace("first").ShowFrame().Trace("second").ShowFrame(9))
                         .ShowFrame()
                         .Trace("root")
                         .Place({.id = 1, .events = Lifetime("a")})
                         .ShowFrame(2)
                         .Remove(1)
                         .ShowFrame());
  for (int loop = 0; loop < 2; ++loop) {
    EXPECT_THAT(player.Step().TakeTraces(), IsEmpty());
    EXPECT_THAT(player.Step().TakeTraces(), ElementsAre("root", "a load", "first"));
    EXPECT_THAT(player.Step().TakeTraces(), ElementsAre("a frame", "second"));
    EXPECT_THAT(player.Step().TakeTraces(), ElementsAre("a unload"));
  }
}

TEST(Timeline, AReplacedClipUnloadsUnderItsOldName) {
  const std::vector<Handler> events = {{kOnLoad | kOnUnload, Actions().Trace(MemberOf(Var("this"), "_name"))}};
  auto movie = WithSprite()
                   .Place({.id = 1, .name = "old", .events = events})
                   .ShowFrame()
                   .Place({.id = 1, .name = "new", .events = {{kOnLoad, Actions().Trace("new load")}}})
                   .ShowFrame();
  EXPECT_THAT(Play(movie, {.frames = 2}).traces, ElementsAre("old", "new load", "old"));
}

TEST(Timeline, VisibilitySetByScriptDoesNotRepeatEvents) {
  auto movie = WithSprite()
                   .Place({.id = 1, .name = "a", .events = Lifetime("a")})
                   .ShowFrame()
                   .Do(Actions().SetMember(Var("a"), "_visible", false))
                   .ShowFrame()
                   .Remove(1)
                   .ShowFrame(4);
  EXPECT_THAT(Play(movie, {.frames = 6}).traces, ElementsAre("a load", "a frame", "a unload"));
}

TEST(Timeline, InitActionsRunOnceBeforeTheirFrame) {
  auto movie = WithSprite().Trace("frame").DoInit(1, Actions().Trace("init")).ShowFrame(2);
  EXPECT_THAT(Play(movie, {.frames = 3}).traces, ElementsAre("init", "frame", "frame"));
}

TEST(Timeline, AJumpRunsAndShowsItsTargetInTheSameStep) {
  MoviePlayer player(WithSprite()
                         .DefineBox(2, {0, 0, 10, 10}, 0xFF0000)
                         .ShowFrame()
                         .Place({.id = 1})
                         .Place({.depth = 2, .id = 1})
                         .Do(Actions().Trace("from").GoToLabel("there"))
                         .ShowFrame(2)
                         .Label("there")
                         .Trace("there")
                         .Place({.depth = 3, .id = 2})
                         .ShowFrame(2));
  player.Step(2);
  EXPECT_EQ(player.ColorAt(5, 5), 0xFF0000);
  EXPECT_THAT(player.Step(3).traces, ElementsAre("from", "there"));
}

TEST(Timeline, EndlessJumpsAreLeftForTheNextCall) {
  MoviePlayer player(MovieBuilder()
                         .Do(Actions().Set("n", Apply(Op::kIncrement, Var("n"))).GotoFrame(1))
                         .ShowFrame()
                         .Do(Actions().GotoFrame(0))
                         .ShowFrame());
  const int first = std::stoi(player.Step().Get("_root.n"));
  EXPECT_THAT(player.limits, Contains("jumps between frames"));
  EXPECT_GT(std::stoi(player.Step().Get("_root.n")), first + 100);
}

TEST(Timeline, AClipRemovedInTheMiddleOfAFrameIsSkipped) {
  const auto remove = [](const char* name) { return Actions().Run(MethodOf(Var(name), "removeMovieClip")); };
  auto movie = MovieBuilder()
                   .DefineSprite(1, MovieBuilder().ShowFrame().Trace("second frame").ShowFrame())
                   .Place({.id = 1, .events = {{kOnEnterFrame, remove("_root.b").Then(remove("this"))}}})
                   .Place({.depth = 2, .id = 1, .name = "b", .events = {{kOnEnterFrame, Actions().Trace("b")}}})
                   .Place({.depth = 3, .id = 1, .events = {{kOnEnterFrame, Actions().Trace("c")}}})
                   .ShowFrame();
  EXPECT_THAT(Play(movie, {.frames = 3}).traces, ElementsAre("c", "second frame", "c"));
}

TEST(Timeline, AnAttachedClipRunsItsFirstFrameOnce) {
  auto movie = MovieBuilder()
                   .DefineSprite(1, MovieBuilder().Trace("first").ShowFrame().Do(Actions().Trace("last").Stop()).ShowFrame())
                   .Export(1, "clip")
                   .Do(Actions().Run(MethodOf(Var("_root"), "attachMovie", {"clip", "a", 1})))
                   .ShowFrame();
  EXPECT_THAT(Play(movie, {.frames = 4}).traces, ElementsAre("first", "last"));
}

TEST(Timeline, AMovieThatArrivesInARunningClipStartsAtItsFirstFrame) {
  MoviePlayer player(WithSprite().Place({.id = 1, .name = "a"}).Do(Actions().Stop()).ShowFrame());
  const auto loader = MakeCounted<MovieLoader>();
  Doc* const loaded = loader->GetTimelineControl();
  loaded->SetId(Doc::NewLabelId());
  player.Document().GetCharacters().AddCharacter(loaded);
  player.Step(2).Clip("_root.a")->ReplaceCharacter(loaded->GetId(), "other.swf");
  player.Step(5);

  loader->AppendData(MovieBuilder().Trace("0").ShowFrame().Trace("1").ShowFrame().Trace("2").ShowFrame(9).Bytes());
  loader->Parse();
  EXPECT_THAT(player.Step(3).traces, ElementsAre("0", "1", "2"));
}

}  // namespace
}  // namespace reelpane
