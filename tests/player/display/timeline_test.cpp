/*
 * Builds small movies in memory, plays them a frame at a time and compares what their scripts
 * traced, or which pixels came out dark, with the order and places expected of the timeline. A
 * MovieBuilder chain records tags in file order, and whatever comes before a ShowFrame belongs to
 * that frame. Step runs the player on and returns it, so checks can be chained. TakeTraces hands
 * over what was traced since the last take, while reading `traces` directly leaves it to pile up,
 * so a test that mixes the two has to count from the last take. The TrackNames test at the end
 * needs no movie and checks only how names are stored.
 */
#include <gmock/gmock.h>

#include <numeric>

#include "player/display/display_instance.h"
#include "support/movie_player.h"

namespace reelpane {
namespace {

using namespace swf;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

// Handlers that trace the clip's name with the event, so that the order of the traces tells which
// clip got which event and when.
std::vector<Handler> Lifetime(const std::string& who) {
  return {{kOnLoad, Actions().Trace(who + " load")},
          {kOnEnterFrame, Actions().Trace(who + " frame")},
          {kOnUnload, Actions().Trace(who + " unload")}};
}

// Sprite 1 has a single frame with no script, so a clip of it traces nothing but its event
// handlers.
MovieBuilder WithSprite() { return MovieBuilder().DefineSprite(1, MovieBuilder().ShowFrame()); }

// At 25 frames a second a frame lasts 40 ms exactly, but at 12 it lasts 83.33 ms, and 31 and
// 29.96875 give no whole number either. An error that added up over the run would show as a number
// skipped or repeated.
TEST(Timeline, LoopsThroughEveryFrameHoweverTheTimeIsRounded) {
  for (double rate : {12.0, 25.0, 29.96875, 31.0}) {
    MoviePlayer player(
        MovieBuilder(1, 1, rate).Trace("0").ShowFrame().Trace("1").ShowFrame().Trace("2").ShowFrame());
    // The 600 steps go round the three frames 200 times; step 599, the last, expects "2".
    for (int frame = 0; frame < 600; ++frame) {
      ASSERT_THAT(player.Step().TakeTraces(), ElementsAre(std::to_string(frame % 3))) << rate << " " << frame;
    }
  }
}

// The clip has ten frames, so it can't loop by itself during the two steps that it lives. Its load
// comes before its own first frame, and it gets no enter-frame event in the step that loads it or
// in the one that removes it.
TEST(Timeline, AClipLoadsRunsUnloadsAndStartsAfresh) {
  MoviePlayer player(
      MovieBuilder()
          .DefineSprite(1, MovieBuilder().Trace("first").ShowFrame().Trace("second").ShowFrame(9))
          .ShowFrame()
          .Trace("root")
          .Place({.id = 1, .events = Lifetime("a")})
          .ShowFrame(2)
          .Remove(1)
          .ShowFrame());
  // The second pass begins when the root wraps from its fourth frame to its first. Seeing "first"
  // again there shows that the clip placed anew doesn't go on from where the removed one was.
  for (int loop = 0; loop < 2; ++loop) {
    EXPECT_THAT(player.Step().TakeTraces(), IsEmpty());
    EXPECT_THAT(player.Step().TakeTraces(), ElementsAre("root", "a load", "first"));
    EXPECT_THAT(player.Step().TakeTraces(), ElementsAre("a frame", "second"));
    EXPECT_THAT(player.Step().TakeTraces(), ElementsAre("a unload"));
  }
}

// Takes the timeline by value, so the caller's builder is left as it was. What it already holds
// before a ShowFrame, such as a placement, becomes part of the frame that traces 0.
MovieBuilder TwoFrames(MovieBuilder timeline, const std::string& who) {
  return timeline.Trace(who + " 0").ShowFrame().Trace(who + " 1").ShowFrame();
}

// Entering goes from parent to child: a clip's load, then its first frame, then the same for the
// clip inside. From the second step on the order turns round, and the root's own frame comes last.
TEST(Timeline, NestedClipsLoadFromTheOutsideAndRunAndUnloadFromTheInside) {
  const MovieBuilder outer = TwoFrames(MovieBuilder().Place({.id = 1, .events = Lifetime("inner")}), "outer");
  const MovieBuilder stage = MovieBuilder()
                                 .DefineSprite(1, TwoFrames(MovieBuilder(), "inner"))
                                 .DefineSprite(2, outer)
                                 .Place({.id = 2, .events = Lifetime("outer")});
  MoviePlayer player(TwoFrames(stage, "root").Remove(1).ShowFrame());
  EXPECT_THAT(player.Step().TakeTraces(),
              ElementsAre("root 0", "outer load", "outer 0", "inner load", "inner 0"));
  EXPECT_THAT(player.Step().TakeTraces(),
              ElementsAre("inner frame", "inner 1", "outer frame", "outer 1", "root 1"));
  // Only the first two traces are compared; the check leaves open what may follow the unloads.
  EXPECT_THAT(std::span(player.Step().traces).first(2), ElementsAre("inner unload", "outer unload"));
}

// Clips normally run before the root, as "clip", "root 0" in the second step shows. In the third
// step sprite 3 reaches the frame that places its box, and that arrival makes the root run first,
// giving "root 1", "clip". A plain shape is enough to cause this, even inside another clip.
TEST(Timeline, WhateverEntersAClipBringsTheRootsFrameForward) {
  auto movie = WithSprite()
                   .DefineBox(2, {0, 0, 10, 10}, 0xFF0000)
                   .DefineSprite(3, MovieBuilder().ShowFrame(2).Place({.id = 2}).ShowFrame())
                   .Place({.id = 3})
                   .Place({.depth = 2, .id = 1, .events = {{kOnEnterFrame, Actions().Trace("clip")}}})
                   .ShowFrame();
  EXPECT_THAT(Play(TwoFrames(movie, "root"), {.frames = 3}).traces,
              ElementsAre("clip", "root 0", "root 1", "clip"));
}

// The jump is made in the third step. The target frame runs before the clip that was placed after
// it is unloaded, hence "0" and then "late unload". The next step plays the second frame again,
// which loads a new "late".
TEST(Timeline, AJumpBackUnloadsWhatCameLaterAndLeavesTheRestRunning) {
  MoviePlayer player(MovieBuilder()
                         .DefineSprite(1, MovieBuilder().ShowFrame(9))
                         .Place({.id = 1, .name = "early"})
                         .Trace("0")
                         .ShowFrame()
                         .Place({.depth = 2, .id = 1, .events = Lifetime("late")})
                         .ShowFrame()
                         .Do(Actions().Trace("2").GotoFrame(0).Play())
                         .ShowFrame(2));
  player.Step(2).TakeTraces();
  EXPECT_THAT(player.Step().TakeTraces(), ElementsAre("late frame", "2", "0", "late unload"));
  EXPECT_THAT(player.Step().TakeTraces(), ElementsAre("late load"));
  // The clip counts its frames from one and has run in four steps. Had the jump placed it afresh
  // in the third step, it would read 2 here.
  EXPECT_EQ(player.Get("_root.early._currentframe"), "4");
}

// The placement stands before the script in the file, and yet the root's script runs before the
// clip's load. Either trace appearing twice, or an unload, would mean that a partly read frame had
// been run or undone.
TEST(Timeline, TicksDuringTheArrivalOfTheFirstFrameNeitherSkipNorUnloadIt) {
  const Bytes file = WithSprite().Place({.id = 1, .events = Lifetime("a")}).Trace("root").ShowFrame().Bytes();
  MoviePlayer player;
  // A tick follows each single byte, so the player is asked to run with the file cut off at every
  // possible place. The time stays 0, so nothing here is due to a later frame.
  for (const uint8_t& byte : file) {
    player.Feed({&byte, 1});
    player.TickAt(0);
  }
  EXPECT_THAT(player.traces, ElementsAre("root", "a load"));
}

// The clip stops in its first frame and has its box at x = 20 from the third frame on. After that
// only the root's placement and the scripts' gotoAndStop can change what it shows, and both must
// still reach the screen. gotoAndStop counts frames from one, so 3 is the frame with the box
// moved.
TEST(Timeline, AClipAtRestStillFollowsItsParentAndScripts) {
  const MovieBuilder clip = MovieBuilder()
                                .Place({.id = 1, .matrix = At(0, 0)})
                                .Do(Actions().Stop())
                                .ShowFrame(2)
                                .Place({.matrix = At(20, 0)})
                                .ShowFrame();
  MoviePlayer player(MovieBuilder()
                         .DefineBox(1, {0, 0, 10, 10}, 0xFF0000)
                         .DefineSprite(2, clip)
                         .Place({.id = 2, .name = "a"})
                         .ShowFrame(4)
                         .Place({.matrix = At(0, 20)})
                         .ShowFrame(4)
                         .Do(Actions().Run(MethodOf(Var("a"), "gotoAndStop", {3})))
                         .ShowFrame(4)
                         .Do(Actions().Run(MethodOf(Var("a"), "gotoAndStop", {2})))
                         .ShowFrame(4));
  // One place for each group of four steps: as placed, moved down by the parent, moved right by
  // the jump to frame 3, and moved back left by the jump to frame 2.
  for (const IntPoint box : {IntPoint{0, 0}, {0, 20}, {20, 20}, {0, 20}}) {
    player.Step(4);
    EXPECT_EQ(player.ColorAt(box.x + 5, box.y + 5), 0xFF0000);
    // A red pixel has 0 in its low byte and a white one 0xFF. Exactly 10 x 10 dark pixels means
    // that the box left nothing behind at the place it moved from.
    EXPECT_EQ(std::ranges::count_if(player.pixels, [](uint32_t pixel) { return (pixel & 0xFF) < 0x80; }),
              100);
  }
}

// The walks fetch ahead of each child of a long list what its update or drawing will read. A list that holds
// every kind that they tell apart, side by side, shows each child where it should be in every frame.
TEST(Timeline, EachChildOfALongListShowsWhereItsTimelineOrScriptPutsIt) {
  constexpr uint16_t kBox = 1;
  constexpr uint16_t kStill = 2;
  constexpr uint16_t kPlaying = 3;
  constexpr uint16_t kEmpty = 4;
  constexpr uint16_t kNested = 5;
  constexpr uint32_t kRed = 0xFF0000;
  constexpr int kChildren = 600;  // Far more than a list that the walks take to be in the cache.
  constexpr int kColumns = 30;
  // A box is 4 wide and moves at most 4 to the right, so it stays within 8 of its 10 pixels and
  // never covers its neighbour's.
  constexpr int kSpacing = 10;
  constexpr int kFrames = 6;
  enum Kind {
    kStillClip,
    kPlayingClip,
    kMovedByTimeline,
    kShape,
    kMovedByScript,
    kEmptyClip,
    kNestedClip,
    kAttached
  };
  constexpr int kKinds = 8;
  // The kinds repeat every eight children, so unlike kinds always lie side by side; child 9, for
  // example, is a playing clip.
  const auto kindOf = [](int child) { return static_cast<Kind>(child % kKinds); };
  // Fills rows of 30 from the left: child 31 is at (10, 10), and the 600 children make 20 rows,
  // which fit the 300 x 200 stage.
  const auto spot = [](int child) {
    return IntPoint{child % kColumns * kSpacing, child / kColumns * kSpacing};
  };
  const auto name = [](int child) { return "c" + std::to_string(child); };
  // How far right of its spot each child shows its box in a frame, if it shows one.
  const auto offset = [&](int child, int frame) -> std::optional<int> {
    switch (kindOf(child)) {
      // The playing sprite has two frames, with its box at 0 and at 4, and loops in step with the
      // root.
      case kPlayingClip:
        return frame % 2 * 4;
      // Runs through 0, 2 and 4, the same sum that the placement records below add to the spot.
      // The two must be changed together.
      case kMovedByTimeline:
        return frame % 3 * 2;
      case kMovedByScript:
        return frame % 2 * 4;
      case kEmptyClip:
        return std::nullopt;
      case kAttached:
        return frame == 0 ? std::nullopt : std::optional(0);  // From the update after its script.
      default:
        return 0;
    }
  };

  MovieBuilder movie = MovieBuilder(kColumns * kSpacing, kChildren / kColumns * kSpacing)
                           .DefineBox(kBox, {0, 0, 4, 4}, kRed)
                           .DefineSprite(kStill, MovieBuilder().Place({.id = kBox}).ShowFrame())
                           .Export(kStill, "still")
                           .DefineSprite(kPlaying, MovieBuilder()
                                                       .Place({.id = kBox, .matrix = At(0, 0)})
                                                       .ShowFrame()
                                                       .Place({.matrix = At(4, 0)})
                                                       .ShowFrame())
                           .DefineSprite(kEmpty, MovieBuilder().ShowFrame())
                           .DefineSprite(kNested, MovieBuilder().Place({.id = kStill}).ShowFrame());
  for (int frame = 0; frame < kFrames; ++frame) {
    Actions actions;
    for (int child = 0; child < kChildren; ++child) {
      const IntPoint at = spot(child);
      const auto depth = static_cast<uint16_t>(child + 1);
      const Actions clip = MemberOf(Var("_root"), name(child));
      switch (kindOf(child)) {
        case kMovedByTimeline:
          // Only the first frame's record names a character. The later ones carry just a matrix,
          // which moves the clip already at that depth instead of placing another.
          movie.Place({.depth = depth,
                       .id = frame == 0 ? std::optional(kStill) : std::nullopt,
                       .matrix = At(at.x + frame % 3 * 2, at.y)});
          break;
        case kMovedByScript:
          // The timeline places this clip once and gives it a name, as the script needs one to
          // reach it. From then on the script alone moves it.
          if (frame == 0)
            movie.Place({.depth = depth, .id = kStill, .matrix = At(at.x, at.y), .name = name(child)});
          actions.SetMember(clip, "_x", at.x + frame % 2 * 4);
          break;
        case kAttached:
          // Attached once, in the first frame; the clip then stays where the two SetMember calls
          // put it.
          if (frame > 0) break;
          actions.Run(MethodOf(Var("_root"), "attachMovie", {"still", name(child), child + 1}))
              .SetMember(clip, "_x", at.x)
              .SetMember(clip, "_y", at.y);
          break;
        default: {
          if (frame > 0) break;
          // Indexed by Kind, so it has to follow the order of the enum. The zeros hold the places
          // of the two moved kinds, which have cases of their own, as does kAttached, whose index
          // would lie past the end.
          const uint16_t ids[] = {kStill, kPlaying, 0, kBox, 0, kEmpty, kNested};
          movie.Place({.depth = depth, .id = ids[kindOf(child)], .matrix = At(at.x, at.y)});
        }
      }
    }
    if (frame == kFrames - 1) actions.Stop();
    movie.Do(actions).ShowFrame();
  }

  const auto isBox = [](uint32_t pixel) { return (pixel & 0xFF) < 0x80; };
  MoviePlayer player(movie);
  for (int frame = 0; frame < kFrames; ++frame) {
    player.Step();
    int shown = 0;
    for (int child = 0; child < kChildren; ++child) {
      const IntPoint at = spot(child);
      const std::optional<int> right = offset(child, frame);
      if (!right) continue;
      ++shown;
      // Looks at the middle of the 4 x 4 box.
      ASSERT_TRUE(isBox(player.ColorAt(at.x + *right + 2, at.y + 2)))
          << "frame " << frame << ", child " << child;
    }
    // Together with the check of each box, the total shows that nothing is drawn where it
    // shouldn't be. There are 75 children of each kind: the first frame shows 450 boxes, or 7200
    // pixels, and the later ones 525, or 8400.
    EXPECT_EQ(std::ranges::count_if(player.pixels, isBox), shown * 16) << "frame " << frame;
  }
}

// The second placement puts a clip at the same depth with no Remove between. The new clip loads
// before the old one unloads, and the old one's handler must still read its own name then, not the
// name that came with the replacement.
TEST(Timeline, AReplacedClipUnloadsUnderItsOldName) {
  const std::vector<Handler> events = {
      {kOnLoad | kOnUnload, Actions().Trace(MemberOf(Var("this"), "_name"))}};
  auto movie = WithSprite()
                   .Place({.id = 1, .name = "old", .events = events})
                   .ShowFrame()
                   .Place({.id = 1, .name = "new", .events = {{kOnLoad, Actions().Trace("new load")}}})
                   .ShowFrame();
  EXPECT_THAT(Play(movie, {.frames = 2}).traces, ElementsAre("old", "new load", "old"));
}

// Hiding the clip mustn't count as taking it away, nor its later removal as a second one. The
// movie goes on for three frames after the Remove, so a repeated unload would have time to show.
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

// The init action stands after the frame's script in the file but runs before it. The third step
// is the first frame again, which traces "frame" without another "init".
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
  // The jump leaves the timeline stopped. Were it playing, the three further steps would go
  // through the last and first frames and reach "from" a second time.
  EXPECT_THAT(player.Step(3).traces, ElementsAre("from", "there"));
}

// Each goto queues the frame that it reaches. A timeline that runs later in the same step runs the frame that
// the gotos left it at; then every queued frame runs in their order, with the time already at the last.
TEST(Timeline, SeveralJumpsInOneFrameRunEachFrameTheyQueuedInOrder) {
  // Each of the three frames traces its own number beside the frame that the timeline is at when
  // the script runs. "f1 at 3" is the script of frame 1 run after the timeline had moved to 3.
  const auto frames = [](const std::string& who, MovieBuilder timeline) {
    for (int frame = 1; frame <= 3; ++frame) {
      const std::string name = who + std::to_string(frame);
      timeline.Do(
          Actions().Trace(Apply(Op::kStringAdd, name + " at ", MemberOf(Var("this"), "_currentframe"))));
      timeline.ShowFrame();
    }
    return timeline;
  };
  // The last trace is made in the same script as the jumps, so it shows that the frame number
  // changes at once, while the scripts of the frames reached still wait.
  const auto twoJumps = [](const char* clip) {
    return Actions()
        .Run(MethodOf(Var(clip), "gotoAndStop", {2}))
        .Run(MethodOf(Var(clip), "gotoAndStop", {3}))
        .Trace(Apply(Op::kStringAdd, "jumped to ", MemberOf(Var(clip), "_currentframe")));
  };
  // An enter-frame event comes again in later steps; the flag on the root keeps the jumps to the
  // first of them.
  const auto once = [](const Actions& actions) {
    return Actions().If(Apply(Op::kNot, Var("_root.done")), Actions().Set("_root.done", true).Then(actions));
  };
  struct Case {
    const char* what;
    MovieBuilder movie;
    std::vector<std::string> traces;
  };
  // In the second case the clip rests at frame 1. Its event jumps to 2 and 3 before its own
  // timeline has run in that step, so the timeline runs frame 3 where it now stands, and then the
  // queue gives 2 and 3. In the third case the clip hasn't loaded when the root jumps it, so its
  // frame 1 never runs.
  const Case cases[] = {
      {"a frame of the root, on the root",
       frames("f", MovieBuilder().Do(twoJumps("_root"))),
       {"jumped to 3", "f1 at 3", "f2 at 3", "f3 at 3"}},
      {"a clip's enter-frame event, on the clip",
       MovieBuilder()
           .DefineSprite(1, frames("c", MovieBuilder().Do(Actions().Stop())))
           .Place({.id = 1, .events = {{kOnEnterFrame, once(twoJumps("this"))}}})
           .ShowFrame(2),
       {"c1 at 1", "jumped to 3", "c3 at 3", "c2 at 3", "c3 at 3"}},
      {"the root's first frame, on a clip that arrives with it",
       MovieBuilder()
           .DefineSprite(1, frames("c", MovieBuilder()))
           .Place({.id = 1, .name = "a", .events = {{kOnLoad, Actions().Trace("load")}}})
           .Do(twoJumps("a").Stop())
           .ShowFrame(2),
       {"jumped to 3", "load", "c3 at 3", "c2 at 3", "c3 at 3"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    EXPECT_EQ(Play(test.movie, {.frames = 3}).traces, test.traces);
  }
}

// Two frames that send the timeline to each other would never let a step end. The player breaks
// off and reports the limit, and the next step has to take the jumps up again: the counter growing
// by more than 100 shows that it isn't left stuck.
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

// In the second step the first clip's event removes "b" and then itself. Neither the event of "b"
// nor the second frame of either may run any more, while the third clip gets both.
TEST(Timeline, AClipRemovedInTheMiddleOfAFrameIsSkipped) {
  const auto remove = [](const char* name) { return Actions().Run(MethodOf(Var(name), "removeMovieClip")); };
  auto movie =
      MovieBuilder()
          .DefineSprite(1, MovieBuilder().ShowFrame().Trace("second frame").ShowFrame())
          .Place({.id = 1, .events = {{kOnEnterFrame, remove("_root.b").Then(remove("this"))}}})
          .Place({.depth = 2, .id = 1, .name = "b", .events = {{kOnEnterFrame, Actions().Trace("b")}}})
          .Place({.depth = 3, .id = 1, .events = {{kOnEnterFrame, Actions().Trace("c")}}})
          .ShowFrame();
  // The last "c" comes from the third step, in which the sprite is back at its silent first frame.
  EXPECT_THAT(Play(movie, {.frames = 3}).traces, ElementsAre("c", "second frame", "c"));
}

// The clips of a long list that a script removes while the frame runs are skipped, and the others run in the
// order in which they came, whatever their depths become.
TEST(Timeline, TheClipsThatAScriptRemovesFromALongListAreSkippedAndTheRestRunInOrder) {
  constexpr int kClips = 130;  // Beyond what one word of bits holds, twice.
  const auto name = [](int clip) { return "c" + std::to_string(clip); };
  // The calls are made in the order of the list, and a clip may be told to remove itself among
  // others.
  const auto remove = [&](const std::vector<int>& clips) {
    Actions actions;
    for (int clip : clips) actions.Run(MethodOf(Var("_root." + name(clip)), "removeMovieClip"));
    return actions;
  };
  std::vector<int> everyClip(kClips);
  std::iota(everyClip.begin(), everyClip.end(), 0);
  struct Case {
    const char* what;
    int by;
    Actions actions;
    std::vector<int> removed;
  };
  // `removed` names the clips whose trace must be missing, not those that the script removes. With
  // clip 70 removing 3, 70, 71 and 128, clip 3 has already run and 70 traces before it acts, so
  // only 71 and 128 are missing.
  const Case cases[] = {
      {"later ones, and a swap of depths",
       0,
       remove({1, 64, 65, 129}).Run(MethodOf(Var("_root." + name(2)), "swapDepths", {4})),
       {1, 64, 65, 129}},
      {"earlier and later ones, and itself", 70, remove({3, 70, 71, 128}), {71, 128}},
      {"every one", 5, remove(everyClip), std::vector<int>(everyClip.begin() + 6, everyClip.end())},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    MovieBuilder movie = WithSprite();
    std::vector<std::string> expected;
    for (int clip = 0; clip < kClips; ++clip) {
      // The trace comes before the removals, so the clip that removes itself is still counted as
      // having run.
      Actions onFrame = Actions().Trace(std::to_string(clip));
      if (clip == test.by) onFrame.Then(test.actions);
      movie.Place({.depth = static_cast<uint16_t>(clip + 1),
                   .id = 1,
                   .name = name(clip),
                   .events = {{kOnEnterFrame, onFrame}}});
      if (std::ranges::find(test.removed, clip) == test.removed.end())
        expected.push_back(std::to_string(clip));
    }
    // The first frame only brings the clips in; the second sends each remaining clip its one
    // enter-frame event.
    EXPECT_EQ(Play(movie.ShowFrame(), {.frames = 2}).traces, expected);
  }
}

// A long list whose clips take no events is not looked through for those that do, until one comes.
TEST(Timeline, ClipsThatComeToALongListOfQuietClipsGetTheirEvents) {
  // The sprite's clips have no handlers, so the four traces can come only from the two clips
  // placed later.
  constexpr int kQuiet = 300;  // Longer than a list that is looked through each time.
  MovieBuilder movie = WithSprite();
  for (int clip = 0; clip < kQuiet; ++clip) movie.Place({.depth = static_cast<uint16_t>(clip + 1), .id = 1});
  const Handler first[] = {{kOnLoad, Actions().Trace("load")},
                           {kOnEnterFrame, Actions().Trace("enter")},
                           {kOnUnload, Actions().Trace("unload")}};
  // The clip at depth 400 comes in the third frame, gets one enter-frame event in the fourth and
  // leaves in the fifth. The one at 401 comes after the list has been quiet again for a frame, so
  // events must be noticed a second time too.
  movie.ShowFrame(2)
      .Place({.depth = 400, .id = 1, .events = {first[0], first[1], first[2]}})
      .ShowFrame(2)
      .Remove(400)
      .ShowFrame(2)
      .Place({.depth = 401, .id = 1, .events = {{kOnLoad, Actions().Trace("again")}}})
      .Do(Actions().Stop())
      .ShowFrame();
  EXPECT_THAT(Play(movie, {.frames = 9}).traces, ElementsAre("load", "enter", "unload", "again"));
}

// The clip stops in its second frame, so it can't loop back. Four steps leave room for a repeat: a
// first frame run both on attaching and by the next update would trace "first" twice.
TEST(Timeline, AnAttachedClipRunsItsFirstFrameOnce) {
  auto movie =
      MovieBuilder()
          .DefineSprite(
              1, MovieBuilder().Trace("first").ShowFrame().Do(Actions().Trace("last").Stop()).ShowFrame())
          .Export(1, "clip")
          .Do(Actions().Run(MethodOf(Var("_root"), "attachMovie", {"clip", "a", 1})))
          .ShowFrame();
  EXPECT_THAT(Play(movie, {.frames = 4}).traces, ElementsAre("first", "last"));
}

TEST(Timeline, AMovieThatArrivesInARunningClipStartsAtItsFirstFrame) {
  MoviePlayer player(WithSprite().Place({.id = 1, .name = "a"}).Do(Actions().Stop()).ShowFrame());
  const auto loader = MakeCounted<MovieLoader>();
  Doc* const loaded = loader->GetTimelineControl();
  // The movie is registered under a new id while it is still empty, and the same id is then given
  // to the clip as its character.
  loaded->SetId(Doc::NewLabelId());
  player.Document().GetCharacters().AddCharacter(loaded);
  // The two steps come first, as the clip has to be on the stage before it can be looked up.
  player.Step(2).Clip("_root.a")->ReplaceCharacter(loaded->GetId(), "other.swf");
  // These steps pass while the new movie has no frames. If they counted as playing time, it would
  // begin among the empty frames at its end and some of the three traces would be lost.
  player.Step(5);

  loader->AppendData(
      MovieBuilder().Trace("0").ShowFrame().Trace("1").ShowFrame().Trace("2").ShowFrame(9).Bytes());
  loader->Parse();
  EXPECT_THAT(player.Step(3).traces, ElementsAre("0", "1", "2"));
}

// The placement precedes the script in the loaded file, but the root's frame must run before the
// clip loads, just as in a movie that was there from the start.
TEST(Timeline, AMovieInTheRootRunsItsFirstFrameBeforeItsClips) {
  MoviePlayer player(MovieBuilder().Do(Actions().Stop()).ShowFrame());
  const auto loader = MakeCounted<MovieLoader>();
  Doc* const loaded = loader->GetTimelineControl();
  loaded->SetId(Doc::NewLabelId());
  player.Document().GetCharacters().AddCharacter(loaded);
  DisplayInstance& root = *player.Step(2).Document().GetRoot();
  // The root needs the dictionary that holds the new movie before it is told to show a character
  // by its id.
  root.SetDictionary(&player.Document().GetCharacters());
  root.ReplaceCharacter(loaded->GetId(), "other.swf");

  loader->AppendData(WithSprite().Place({.id = 1, .events = Lifetime("a")}).Trace("0").ShowFrame(9).Bytes());
  loader->Parse();
  EXPECT_THAT(player.Step().traces, ElementsAre("0", "a load"));
}

// The only name, or the saved one, is kept inside and the rest in a block; whichever comes first, each stays.
TEST(TrackNames, KeepsEachNameAndTheRenamedOneInEitherOrder) {
  // Both names are too long for the buffer inside a std::string of the common libraries, so their
  // text lies on the heap.
  const std::string saved = "~a name longer than a string holds inside";
  const std::string first = "first, also longer than a string holds inside";
  for (bool savedFirst : {false, true}) {
    TrackNames names;
    EXPECT_EQ(names.size(), 0u);
    if (savedFirst) names.Save(saved);
    ASSERT_TRUE(names.Add(first));
    EXPECT_EQ(names.Saved(), savedFirst ? saved : "") << savedFirst;
    if (!savedFirst) names.Save(saved);
    // Four more names make the storage grow while a saved name is there, and both long names have
    // to come through it.
    for (int more = 1; more < 5; ++more) ASSERT_TRUE(names.Add("n" + std::to_string(more)));
    // The saved name isn't counted and takes no index: there are five added names, at 0 to 4.
    ASSERT_EQ(names.size(), 5u) << savedFirst;
    EXPECT_EQ(names[0], first) << savedFirst;
    EXPECT_EQ(names[4], "n4") << savedFirst;
    EXPECT_EQ(names.Saved(), saved) << savedFirst;
    names.ClearSaved();
    EXPECT_EQ(names.Saved(), "") << savedFirst;
    EXPECT_EQ(names[0], first) << savedFirst;
  }
  // With a single name and nothing saved, clearing the saved name mustn't take the only one with
  // it.
  TrackNames only;
  ASSERT_TRUE(only.Add(first));
  only.ClearSaved();
  EXPECT_EQ(only.size(), 1u);
  EXPECT_EQ(only[0], first);
  EXPECT_EQ(only.Saved(), "");
}

}  // namespace
}  // namespace reelpane
