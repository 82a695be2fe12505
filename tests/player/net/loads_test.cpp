/*
 * Scripts in small movies start loads of variables and movies, and a fake host records a stream
 * for each request it gets. Start builds the movie, gives it the host and a base address, and
 * takes the first step, in which the actions run and the streams open. A test then plays the
 * network's part: it delivers bytes, ends or fails a stream, and reads variables, pixels and
 * traces back from the player. The streams belong to the host's list, so they can outlast the
 * player that asked for them.
 */
#include "framework/com/com_object.h"
#include "framework/host/host_object.h"
#include "player/script/script_runtime.h"
#include "player/script/script_tools.h"
#include "support/fake_stream.h"

namespace reelpane {
namespace {

using namespace swf;

class Loads : public testing::Test {
 protected:
  // This body runs before the members are destroyed, so each stream still in the list is stopped
  // while the player and the host exist.
  ~Loads() override {
    for (const auto& stream : host_->streams) stream->Stop();
  }

  /// Plays the first of many frames: `actions`, beside the clip "c", which traces its data events.
  MoviePlayer& Start(const Actions& actions, const Actions& nextFrame = Actions()) {
    // emplace destroys any earlier player, so a test may call Start in a loop. The first frame
    // holds `actions`; ShowFrame(2) closes two frames, so `nextFrame` runs in the third.
    player_.emplace(MovieBuilder()
                        .DefineSprite(1, MovieBuilder().ShowFrame())
                        .Place({.id = 1, .name = "c", .events = {{kOnData, Actions().Trace("data")}}})
                        .Do(actions)
                        .ShowFrame(2)
                        .Do(nextFrame)
                        .ShowFrame(20));
    // Host and base address must be set before the step below, because that step runs the actions
    // that open streams and resolve relative names.
    player_->Context().SetHost(host_.Get());
    player_->Context().SetBaseUrl("http://h/dir/");
    return player_->Step();
  }
  // Streams are numbered in the order they were opened. at() throws for a request that opened
  // none, where plain indexing would be undefined.
  FakeStream& Stream(size_t index = 0) { return *host_->streams.at(index); }

  // Declared before the player, so the player is destroyed first.
  RefPtr<FakeStreamHost> host_ = MakeComObject<FakeStreamHost>();
  std::optional<MoviePlayer> player_;
};

/// A movie that shows a blue box over its top left 10 x 10 pixels.
Bytes BlueBoxMovie() {
  return MovieBuilder().DefineBox(1, {0, 0, 10, 10}, 0xFF).Place({.id = 1}).ShowFrame().Bytes();
}

Actions OnC(const char* method, const char* url) { return Actions().Run(MethodOf(Var("c"), method, {url})); }

TEST_F(Loads, VariablesArriveAsTheyAreWhenTheStreamEnds) {
  MoviePlayer& player = Start(OnC("loadVariables", "v.txt").Function("f", {}, Actions().Trace("called")));
  EXPECT_EQ(Stream().url, "http://h/dir/v.txt");
  // The text for b is cut between two deliveries, so the pieces have to be joined before they are
  // split into pairs. The last name has the shape of a call.
  Stream().Deliver("a=1=2&lone&b=").Deliver("%41+&_root.f()=x&empty=");
  EXPECT_EQ(player.Get("c.a"), "<none>");
  Stream().End();
  // Only the first equals sign divides a pair, so a gets "1=2". Escapes and plus signs stay
  // undecoded, and of the last two names only the one with an equals sign is set, to an empty
  // string.
  EXPECT_EQ(player.Get("c.a") + " " + player.Get("c.b") + " " + player.Get("c.lone") + player.Get("c.empty"),
            "1=2 %41+ <none>");
  // One data event for the whole load, and no "called": a name that looks like a call is not run.
  EXPECT_THAT(player.traces, ElementsAre("data"));
}

TEST_F(Loads, GetUrl2LoadsVariablesIntoAnExistingTarget) {
  // The level that does not exist falls back on the root, where b arrives, while "f()" names no
  // target and opens no stream.
  MoviePlayer& player = Start(Actions().GetUrl2("v", "c").GetUrl2("v", "_level3").GetUrl2("v", "f()"));
  ASSERT_EQ(host_->streams.size(), 2u);
  Stream(0).Deliver("a=1").End();
  Stream(1).Deliver("b=2").End();
  EXPECT_EQ(player.Get("_root.c.a") + player.Get("_root.b"), "12");
}

TEST_F(Loads, TheFlagsOfGetUrl2SayWhetherAMovieOrVariablesLoad) {
  constexpr uint8_t kIntoClip = 0x40, kVariables = 0xC0;
  // The flags outweigh the name: v.swf loads as variables, and a name without an extension loads
  // as a movie. Both movie requests for level 5 open nothing, unlike variables sent to a missing
  // level.
  MoviePlayer& player = Start(Actions()
                                  .GetUrl2("v.swf", "_root", kVariables)
                                  .GetUrl2("child?v=2", "c", kIntoClip)
                                  .GetUrl2("m", "_level5", kIntoClip)
                                  .GetUrl2("m.swf", "_level5"));
  ASSERT_EQ(host_->streams.size(), 2u);
  EXPECT_EQ(Stream(0).url, "http://h/dir/v.swf");
  EXPECT_EQ(Stream(1).url, "http://h/dir/child?v=2");
  Stream(0).Deliver("a=1").End();
  Stream(1).Deliver(BlueBoxMovie()).End();
  EXPECT_EQ(player.Step().ColorAt(5, 5), 0xFFu);
  EXPECT_EQ(player.Get("_root.a"), "1");
}

TEST_F(Loads, VariablesGoToTheClipThatAPathFromALevelNames) {
  for (const char* target : {"_level0.c", "_level0/c", "_level2.c"}) {
    for (const uint8_t flags : {0x00, 0xC0}) {
      // Forgets the streams of the previous round, so that index 0 is the one this round opens.
      host_->streams.clear();
      MoviePlayer& player = Start(Actions().GetUrl2("v", target, flags));
      ASSERT_EQ(host_->streams.size(), 1u) << target;
      Stream().Deliver("a=1").End();
      EXPECT_EQ(player.Get("c.a") + " " + player.Get("_root.a"), "1 <none>") << target << " " << int{flags};
      EXPECT_THAT(player.traces, ElementsAre("data")) << target;
    }
  }
}

TEST_F(Loads, AFailedOrIncompleteDownloadSetsNothing) {
  MoviePlayer& player =
      Start(OnC("loadVariables", "v").Then(OnC("loadVariables", "v")).Then(OnC("loadMovie", "m")));
  Stream(0).Deliver("a=1").End(kErrNotFound);
  // The flag is set after the first piece was delivered, so only the later piece fails to read.
  // Neither the partial "1" nor a joined "123" may be set.
  Stream(1).Deliver("a=1").failsToRead = true;
  Stream(1).Deliver("23").End();
  Stream(2).End(kErrNotFound);
  // The root timeline has gone on to its second frame, so the failed movie load did not hold it
  // up.
  EXPECT_EQ(player.Step().Get("_currentframe"), "2");
  EXPECT_EQ(player.Get("c.a"), "<none>");
  EXPECT_THAT(player.traces, IsEmpty());
}

TEST_F(Loads, AMoviePlaysInItsClipAndLoadsInItsTurn) {
  MoviePlayer& player = Start(Actions().GetUrl2("child.SWF", "c"));
  const Bytes child = MovieBuilder()
                          .DefineBox(1, {0, 0, 10, 10}, 0x00FF00)
                          .DefineSprite(2, MovieBuilder().Place({.id = 1}).ShowFrame())
                          .Export(2, "box")
                          .Do(Actions()
                                  .Run(CallOf("attachMovie", {"box", "b", 1}))
                                  .GetUrl("FSCommand:hello")
                                  .Run(CallOf("loadVariables", {"v"}))
                                  .Stop())
                          .ShowFrame()
                          .Bytes();
  // The cut after ten bytes makes the movie arrive in two pieces.
  Stream().Deliver(std::span(child).first(10)).Deliver(std::span(child).subspan(10)).End();
  player.Step(2);
  // The variables stream has delivered nothing yet, so both data events stem from loading the
  // movie.
  EXPECT_THAT(player.traces, ElementsAre("data", "data"));
  EXPECT_THAT(player.commands, ElementsAre("hello"));
  EXPECT_EQ(player.ColorAt(5, 5), 0x00FF00u);
  EXPECT_EQ(Stream(1).url, "http://h/dir/v");
  Stream(1).Deliver("a=1").End();
  EXPECT_EQ(player.Get("c.a"), "1");
}

TEST_F(Loads, ALoadedMovieSeesThePointerAndTheKeysAndCanDrag) {
  MoviePlayer& player = Start(OnC("loadMovie", "m"));
  // Runs in b, whose parent is the dragged clip a, so it reports the pointer as a sees it.
  const Actions report = Actions().Trace(ArrayOf({MethodOf(Var("Key"), "getAscii"), Var("_parent._xmouse")}));
  const Bytes child =
      MovieBuilder()
          .DefineSprite(1, MovieBuilder().ShowFrame())
          .DefineSprite(
              2, MovieBuilder().Place({.id = 1, .name = "b", .events = {{kOnKeyDown, report}}}).ShowFrame())
          .Place({.id = 2, .name = "a"})
          .Do(Actions().Run(MethodOf(Var("a"), "startDrag", {true})).Stop())
          .ShowFrame()
          .Bytes();
  Stream().Deliver(child).End();
  // Drops what loading traced, leaving only the key report for the last check.
  player.Step().TakeTraces();
  EXPECT_EQ(player.MoveTo(30, 40).Get("c.a._y"), "40");
  // The drag was started with its lock argument true, so the clip's origin sits on the pointer and
  // the pointer's position within it is 0.
  EXPECT_EQ(player.Get("c.a._xmouse"), "0");
  EXPECT_THAT(player.Type('a').traces, ElementsAre("97,0"));
}

TEST_F(Loads, GetUrlLoadsAMovieIntoALevelRatherThanOpenIt) {
  // Only the third request opens a stream: level 1 is not there, and an empty address loads
  // nothing.
  MoviePlayer& player =
      Start(Actions().GetUrl("other.swf", "_level1").GetUrl("", "_level0").GetUrl("child.swf", "_level0"));
  ASSERT_EQ(host_->streams.size(), 1u);
  EXPECT_EQ(Stream().url, "http://h/dir/child.swf");
  Stream().Deliver(BlueBoxMovie()).End();
  EXPECT_EQ(player.Step().ColorAt(5, 5), 0xFFu);
  EXPECT_THAT(player.commands, IsEmpty());
}

TEST_F(Loads, AMovieMayBeAskedForWithAQuery) {
  // The name no longer ends in .swf, yet it counts as a movie, and query and fragment stay in the
  // requested address.
  MoviePlayer& player = Start(Actions().GetUrl2("child.swf?v=2#top", "c"));
  EXPECT_EQ(Stream().url, "http://h/dir/child.swf?v=2#top");
  Stream().Deliver(BlueBoxMovie()).End();
  EXPECT_EQ(player.Step().ColorAt(5, 5), 0xFFu);
}

TEST_F(Loads, AMovieMayTakeTheWholeLevel) {
  MoviePlayer& player = Start(Actions().GetUrl2("child.swf", "_level0"));
  Stream().Deliver(BlueBoxMovie()).End();
  EXPECT_EQ(player.Step().ColorAt(5, 5), 0xFFu);
}

TEST_F(Loads, AMovieThatTakesTheWholeLevelEndsTheOneBefore) {
  const Actions load = Actions().GetUrl2("child.swf", "_level0");
  player_.emplace(
      MovieBuilder()
          .DefineBox(1, {0, 0, 20, 20}, 0xFF0000)
          .DefineButton(2, {{.id = 1}}, {{kOnRelease, load}, {kOnRollOut, Actions().Trace("old")}})
          .Place({.id = 2})
          .ShowFrame()
          .Do(Actions().Trace("old frame"))
          .ShowFrame());
  player_->Context().SetHost(host_.Get());
  // The first step puts the button on stage before it is clicked. The release starts the load, and
  // the next step still plays the old movie, hence "old frame".
  MoviePlayer& player = player_->Step().Click(5, 5).Step();
  Stream()
      .Deliver(MovieBuilder()
                   .DefineBox(1, {0, 0, 10, 10}, 0xFF)
                   .Place({.id = 1})
                   .Do(Actions().Trace(Var("_currentframe")))
                   .ShowFrame()
                   .Do(Actions().Trace(Var("_currentframe")))
                   .ShowFrame()
                   .Bytes())
      .End();
  // Leaving the button's area would trace "old" if the replaced movie still got events. Three
  // steps show the new movie's two frames and its return to the first.
  player.MoveTo(50, 50).Step(3);
  EXPECT_THAT(player.traces, ElementsAre("old frame", "1", "2", "1"));
  EXPECT_EQ(player.ColorAt(5, 5), 0xFFu);
  EXPECT_EQ(player.ColorAt(15, 15), 0xFFFFFFu);
  EXPECT_EQ(host_->streams.size(), 1u);
}

TEST_F(Loads, AReplacedMovieIsFreedHoweverDeepItsClipLies) {
  const Bytes child = MovieBuilder().Do(Actions().Function("f", {}, Actions())).ShowFrame().Bytes();
  for (const char* path : {"c", "c.inner"}) {
    player_.emplace(MovieBuilder()
                        .DefineSprite(1, MovieBuilder().ShowFrame())
                        .DefineSprite(2, MovieBuilder().Place({.id = 1, .name = "inner"}).ShowFrame())
                        .Place({.id = 2, .name = "c"})
                        .Do(Actions().Run(MethodOf(Var(path), "loadMovie", {"m"})))
                        .ShowFrame(2));
    player_->Context().SetHost(host_.Get());
    // Weak pointers watch the characters without keeping them alive. This one is taken before the
    // first step, in which loadMovie replaces the clip's character.
    const WeakPtr<CharObject> sprite = player_->Document().GetCharacters().Find(kFirstGeneratedId + 1);
    ASSERT_TRUE(sprite);
    const WeakPtr<CharObject> first = player_->Step().Clip(path)->GetCharacter();
    EXPECT_FALSE(sprite) << path;
    host_->streams.back()->Deliver(child).End();
    EXPECT_TRUE(player_->Step().Clip(path)->GetCharacter() == first.Get()) << path;
    // The movie has two frames, so this third step runs the first frame again, and its loadMovie
    // replaces what was just loaded. The function that the child defined must not keep the old
    // character alive.
    player_->Step();
    EXPECT_FALSE(first) << path;
  }
}

TEST_F(Loads, AFunctionOutlivesItsMovieWithItsOwnCodeAndConstants) {
  MoviePlayer& player = Start(OnC("loadMovie", "first"), OnC("loadMovie", "second"));
  const Actions publish = Actions().UsePool().Set("_root.f", Lambda({}, Actions().Return("from the child")));
  // The stream is not ended: the child plays from what has arrived. The third frame then loads
  // over it, after which its stream refuses more data.
  Stream().Deliver(MovieBuilder().Do(publish).ShowFrame().Bytes());
  player.Step(3);
  EXPECT_TRUE(Stream(0).Deliver("late").IsStopped());
  EXPECT_EQ(player.Get("f()"), "from the child");
}

TEST_F(Loads, TheyDrawOnTheReserveOfTheCallThatStartedThem) {
  const auto reserve = std::make_shared<WorkReserve>();
  {
    // The scope covers only the call to Start. Both streams keep drawing on this reserve after it
    // has closed.
    const WorkBudget::Scope call(reserve);
    Start(Actions().For("i", 2, OnC("loadVariables", "v")));
  }
  reserve->Take(kWorkReserve);
  // With the reserve used up, the first stream stops and reports the limit. After the refill the
  // second one, which had not yet asked for work, completes.
  EXPECT_TRUE(Stream(0).Deliver("a=1").IsStopped());
  EXPECT_THAT(player_->limits, ElementsAre("loading work"));
  reserve->Refill();
  Stream(1).Deliver("a=3").End();
  EXPECT_EQ(player_->Get("c.a"), "3");
}

TEST_F(Loads, AStreamMayOutliveTheMovie) {
  const size_t objects = ScriptObject::LiveCount();
  Start(OnC("loadVariables", "v").Then(OnC("loadVariables", "v")).Then(OnC("loadMovie", "m")));
  // The three streams are left in different states: one with data received, and two, one for
  // variables and one for a movie, with none.
  Stream(0).Deliver("a=1");
  player_.reset();
  // Streams that are still open in the host hold no script objects of the destroyed player.
  EXPECT_EQ(ScriptObject::LiveCount(), objects);
  Stream(0).End();
  EXPECT_TRUE(Stream(1).Deliver("a=1").IsStopped());
  EXPECT_TRUE(Stream(2).Deliver(MovieBuilder().ShowFrame().Bytes()).IsStopped());
}

}  // namespace
}  // namespace reelpane
