#include <gmock/gmock.h>

#include <bit>
#include <functional>
#include <map>
#include <tuple>

#include "framework/host/host_object.h"
#include "platform/heap.h"
#include "player/core/work_budget.h"
#include "player/script/script_context.h"
#include "support/fake_stream.h"
#include "support/movie_player.h"

// A copy of a sprite that holds nothing of its own may wait until something needs it, and a placement of the
// first frame may keep its tracks in place until something needs them. Each movie here is played with both
// and with neither, and nothing that the movie shows, says or spends may differ.

namespace reelpane {
namespace {

using namespace swf;

constexpr uint16_t kBox = 1;
constexpr uint16_t kEmpty = 2;    // One frame and nothing in it.
constexpr uint16_t kStill = 3;    // One frame showing the box.
constexpr uint16_t kBlinker = 4;  // Places an empty sprite, then removes it, and loops.
constexpr uint16_t kMover = 5;    // The box, at two places in turn.
constexpr uint16_t kLate = 20;    // The depth of what the last frame places.

/// Traces what scripts read of the clip at `path`.
Actions Reads(const std::string& path) {
  Actions reads;
  for (const char* property :
       {"_target", "_name", "_parent", "_currentframe", "_totalframes", "_x", "_width"})
    reads.Trace(MemberOf(Var(path), property));
  return reads.Trace(MethodOf(Var(path), "getBytesLoaded")).Trace(MethodOf(Var(path), "getDepth"));
}

/// Traces the names of the members and child clips of `path`.
Actions Listed(const std::string& path) {
  using enum Op;
  return Apply(kEnumerate, Var(path))
      .While(Actions().StoreRegister(0).Then(NullValue()).Do(kStrictEquals).Do(kNot),
             Actions().PushRegister(0).Do(kTrace));
}

MovieBuilder Library() {
  return MovieBuilder(80, 60)
      .DefineBox(kBox, {0, 0, 10, 10}, 0xFF0000)
      .DefineSprite(kEmpty, MovieBuilder().ShowFrame())
      .DefineSprite(kStill, MovieBuilder().Place({.id = kBox}).ShowFrame())
      .DefineSprite(kBlinker, MovieBuilder().Place({.id = kEmpty}).ShowFrame().Remove(1).ShowFrame())
      .DefineSprite(kMover,
                    MovieBuilder().Place({.id = kBox}).ShowFrame().Place({.matrix = At(20, 0)}).ShowFrame())
      .Export(kMover, "mover")
      .Export(kEmpty, "empty")
      .Export(kStill, "still");
}

/// A frame after everything else: the generated names and ids that come next, and the clips as they are.
MovieBuilder& Finish(MovieBuilder& movie) {
  movie.Place({.depth = kLate, .id = kEmpty})
      .Do(Actions()
              .Run(MethodOf(Var("_root"), "attachMovie", {"empty", "attached", kLate + 1}))
              .Then(Listed("_root"))
              .Then(Reads("attached")))
      .ShowFrame();
  return movie.ShowFrame(2);
}

struct Case {
  const char* what;
  MovieBuilder movie;
  int frames = 6;
  /// What the host does before each frame.
  std::function<void(MoviePlayer&, int frame)> host;
};

/// Before the fourth frame, as the host does when it starts the content again.
void Restart(MoviePlayer& player, int frame) {
  if (frame != 3) return;
  player.Document().Reset();
  player.Document().Rewind();
}

/// Serves each download, once the third frame is over, with a movie of a box.
void ServeMovie(MoviePlayer& player, int frame) {
  static RefPtr<FakeStreamHost> host;
  if (frame == 0) {
    host = MakeComObject<FakeStreamHost>();
    player.Context().SetHost(host.Get());
    player.Context().SetBaseUrl("http://h/");
  }
  if (frame != 3) return;
  const swf::Bytes movie =
      MovieBuilder(20, 20).DefineBox(1, {2, 2, 8, 8}, 0x00FF00).Place({.id = 1}).ShowFrame().Bytes();
  for (const RefPtr<FakeStream>& stream : host->streams) stream->Deliver(movie).End();
}

/// Reads the clip's frame as the host does, then traces its document's time bit for bit.
void ReadByHost(MoviePlayer& player, const std::string& clip = "instance1") {
  player.traces.push_back(player.Get(clip + "._currentframe"));
  const Doc* const doc = player.Clip(clip)->GetPlacedDoc();
  player.traces.push_back(std::to_string(std::bit_cast<uint64_t>(doc->CurrentTime())));
}

std::vector<Case> Cases() {
  const Actions one = Var("instance1");
  std::vector<Case> cases;
  auto add = [&](const char* what, MovieBuilder movie, int frames = 6,
                 std::function<void(MoviePlayer&, int frame)> host = nullptr) {
    cases.push_back({what, std::move(Finish(movie)), frames + 3, std::move(host)});
  };

  add("placed once", Library().Place({.id = kEmpty}).ShowFrame(3).Do(Reads("instance1")).ShowFrame());
  {
    MovieBuilder movie = Library();
    for (uint16_t depth = 1; depth <= 50; ++depth)
      movie.Place({.depth = depth, .id = depth % 2 ? kEmpty : kStill, .matrix = At(depth, depth)});
    add("placed fifty times", movie.ShowFrame(2).Do(Reads("instance25").Then(Listed("_root"))).ShowFrame());
  }
  add("moved by the timeline", Library()
                                   .Place({.id = kEmpty, .matrix = At(10, 10)})
                                   .Place({.depth = 2, .id = kStill, .matrix = At(5, 5)})
                                   .ShowFrame()
                                   .Place({.depth = 1, .matrix = At(30, 20)})
                                   .Place({.depth = 2, .matrix = At(40, 30)})
                                   .ShowFrame()
                                   .Do(Reads("instance1"))
                                   .ShowFrame());
  add("moved by a script", Library()
                               .Place({.id = kEmpty})
                               .ShowFrame()
                               .Do(Actions().SetMember(one, "_x", 40).SetMember(one, "_rotation", 30))
                               .ShowFrame()
                               .Do(Reads("instance1"))
                               .ShowFrame());
  add("given a clip by a script", Library()
                                      .Place({.id = kEmpty, .matrix = At(20, 20)})
                                      .ShowFrame(2)
                                      .Do(Actions()
                                              .Run(MethodOf(one, "attachMovie", {"still", "inner", 1}))
                                              .Then(Reads("instance1.inner")))
                                      .ShowFrame()
                                      .Do(Actions().SetMember(one, "_xscale", 200).Then(Reads("instance1")))
                                      .ShowFrame());
  const Actions inner = Var("instance1.m");
  add("given a moving clip by a script",
      Library()
          .Place({.id = kEmpty, .matrix = At(10, 10)})
          .ShowFrame(3)
          .Do(Actions().Run(MethodOf(one, "attachMovie", {"mover", "m", 1})))
          .ShowFrame()
          .Do(Actions().Trace(MemberOf(inner, "_currentframe")))
          .ShowFrame()
          .Do(Actions().Trace(MemberOf(inner, "_currentframe")))
          .ShowFrame(),
      8);
  add("under a mask", Library()
                          .Place({.id = kBox, .matrix = At(0, 0).Scaled(3, 3), .clipDepth = 3})
                          .Place({.depth = 2, .id = kEmpty})
                          .Place({.depth = 3, .id = kStill, .matrix = At(5, 5)})
                          .ShowFrame(2)
                          .Place({.depth = 2, .matrix = At(3, 3)})
                          .ShowFrame());
  add("with a movie loaded into it",
      Library()
          .Place({.id = kEmpty, .matrix = At(30, 20)})
          .ShowFrame(2)
          .Do(Actions().Run(MethodOf(one, "loadMovie", {"m.swf"})))
          .ShowFrame(3)
          .Do(Reads("instance1"))
          .ShowFrame(),
      8, ServeMovie);
  add("hidden, then shown", Library()
                                .Place({.id = kEmpty})
                                .ShowFrame()
                                .Do(Actions()
                                        .Run(MethodOf(one, "attachMovie", {"still", "inner", 1}))
                                        .SetMember(one, "_visible", false))
                                .ShowFrame()
                                .Do(Actions().SetMember(one, "_visible", true))
                                .ShowFrame());
  // Each step below changes what the first frame placed: a new name and a tint from the timeline, a name and
  // an alpha from a script, then a removal.
  add("renamed, tinted and removed", Library()
                                         .Place({.id = kEmpty, .name = "a"})
                                         .Place({.depth = 2, .id = kStill, .matrix = At(5, 5)})
                                         .ShowFrame()
                                         .Place({.depth = 1, .name = "b"})
                                         .Place({.depth = 2, .tint = Tint{.add = {0, 90}}})
                                         .ShowFrame()
                                         .Do(Actions()
                                                 .SetMember(Var("instance1"), "_name", "c")
                                                 .SetMember(Var("c"), "_alpha", 50)
                                                 .Then(Reads("b"))
                                                 .Then(Reads("c")))
                                         .ShowFrame()
                                         .Remove(2)
                                         .ShowFrame());
  add("removed by a looping parent",
      Library().Place({.id = kBlinker, .name = "b"}).ShowFrame().Do(Listed("b")).ShowFrame(), 8);
  add("in a content that the host starts again",
      Library().Place({.id = kEmpty}).Place({.depth = 2, .id = kBlinker}).ShowFrame(3), 7, Restart);
  add("played between frames",
      Library().Place({.id = kEmpty}).ShowFrame(3).Do(Reads("instance1")).ShowFrame(), 6,
      [](MoviePlayer& player, int frame) {
        if (frame == 3) player.Document().SetChildMode(PlayMode::kBetweenFrames);
      });
  // Every tick falls between frames, so the clip starts a little after its frame, then keeps the matrix
  // that it was handed as the script moves it.
  add("started between frames, then moved and read",
      Library()
          .ShowFrame()
          .Place({.id = kEmpty, .matrix = At(10, 10)})
          .ShowFrame()
          .Do(Actions().SetMember(one, "_x", 40).Then(Reads("instance1")))
          .ShowFrame(2),
      6, [](MoviePlayer& player, int frame) {
        if (frame == 0) player.Document().SetChildMode(PlayMode::kContinuous);
      });
  // The clip starts between frames, is moved, starts again as the host starts the content again, and plays on
  // in another mode; the host reads it in a third, before any update in that mode, and then sets a fourth.
  add("restarted and moved, then read by the host in another mode",
      Library()
          .Place({.id = kEmpty, .matrix = At(10, 10)})
          .ShowFrame()
          .Place({.depth = 1, .matrix = At(30, 20)})
          .ShowFrame(4),
      8, [](MoviePlayer& player, int frame) {
        Doc& doc = player.Document();
        if (frame == 0) doc.SetChildMode(PlayMode::kContinuous);
        if (frame == 3) Restart(player, frame);
        if (frame == 4) doc.SetChildMode(PlayMode::kBetweenFrames);
        if (frame == 6) {
          doc.SetChildMode(PlayMode::kSingleFrames);
          ReadByHost(player);
        }
        if (frame == 7) doc.SetChildMode(PlayMode::kCatchUp);
      });
  // Updated by a tick between frames, then read in a mode of whole frames before any update in it.
  add("updated between frames, then read by the host in another mode",
      Library().Place({.id = kEmpty}).ShowFrame(4), 6, [](MoviePlayer& player, int frame) {
        if (frame == 1) player.Document().SetChildMode(PlayMode::kBetweenFrames);
        if (frame != 4) return;
        player.Refresh();
        player.Document().SetChildMode(PlayMode::kSingleFrames);
        ReadByHost(player);
      });
  // Read before any update since its start, in a mode of whole frames.
  add("started between frames, then read by the host in another mode",
      Library().ShowFrame().Place({.id = kEmpty}).ShowFrame(3), 6, [](MoviePlayer& player, int frame) {
        if (frame == 0) player.Document().SetChildMode(PlayMode::kContinuous);
        if (frame != 2) return;
        player.Document().SetChildMode(PlayMode::kCatchUp);
        ReadByHost(player);
      });
  // The clip around it is moved as both start, so that the copy keeps the matrix that it was handed until the
  // drawing hands it the new one.
  constexpr uint16_t kHolder = 30;
  add("carried as it starts between frames, then read by the host",
      Library()
          .DefineSprite(kHolder, MovieBuilder().Place({.id = kEmpty}).ShowFrame())
          .ShowFrame()
          .Place({.id = kHolder, .name = "holder"})
          .Do(Actions().SetMember(Var("holder"), "_x", 40))
          .ShowFrame(3),
      6, [](MoviePlayer& player, int frame) {
        if (frame == 0) player.Document().SetChildMode(PlayMode::kContinuous);
        if (frame == 2) ReadByHost(player, "holder.instance1");
      });
  add("moved as it starts between frames",
      Library().ShowFrame().Place({.id = kEmpty}).Do(Actions().SetMember(one, "_x", 40)).ShowFrame(3), 6,
      [](MoviePlayer& player, int frame) {
        if (frame == 0) player.Document().SetChildMode(PlayMode::kContinuous);
      });
  add("beside a jump to a label that no frame has",
      Library().Place({.id = kEmpty}).ShowFrame(2).Do(Actions().GoToLabel("nowhere")).ShowFrame(2));
  add("with clip events", Library()
                              .Place({.id = kEmpty,
                                      .events = {{kOnLoad, Actions().Trace("load")},
                                                 {kOnEnterFrame, Actions().Trace(Var("_currentframe"))}}})
                              .ShowFrame(3));
  const Actions where = Actions().Trace(Var("_xmouse")).Trace(Var("_ymouse"));
  add("with pointer and key events",
      Library()
          .Place({.id = kEmpty,
                  .matrix = At(10, 10),
                  .events = {{kOnMouseMove, where},
                             {kOnMouseDown, where},
                             {kOnKeyDown, Actions().Trace("key")}}})
          .ShowFrame(3),
      6, [](MoviePlayer& player, int frame) {
        if (frame == 3) player.Click(20, 25).Type('a');
      });
  add("driven by its methods", Library()
                                   .Place({.id = kEmpty})
                                   .ShowFrame(2)
                                   .Do(Actions()
                                           .Run(MethodOf(one, "stop"))
                                           .Run(MethodOf(one, "gotoAndPlay", {1}))
                                           .Run(MethodOf(one, "nextFrame"))
                                           .Then(Reads("instance1")))
                                   .ShowFrame());
  add("told as a target", Library()
                              .Place({.id = kEmpty})
                              .ShowFrame(2)
                              .Do(Actions()
                                      .SetTarget("/instance1")
                                      .Trace(Apply(Op::kGetProperty, "", 4))   // _currentframe
                                      .Trace(Apply(Op::kGetProperty, "", 11))  // _target
                                      .Set("v", 5)
                                      .SetTarget("")
                                      .Trace(Var("instance1.v")))
                              .ShowFrame());
  add("duplicated", Library()
                        .Place({.id = kEmpty, .matrix = At(5, 5)})
                        .ShowFrame(2)
                        .Do(Actions()
                                .Run(MethodOf(one, "duplicateMovieClip", {"twin", 7}))
                                .Then(Reads("twin"))
                                .Run(MethodOf(Var("twin"), "removeMovieClip"))
                                .Then(Listed("_root")))
                        .ShowFrame());
  // Each copy is made from its own placement, after others were made, removed or duplicated around it.
  add("made one by one among others",
      Library()
          .Place({.depth = 1, .id = kEmpty, .name = "a"})
          .Place({.depth = 2, .id = kEmpty, .name = "b"})
          .Place({.depth = 3, .id = kEmpty, .name = "c"})
          .Place({.depth = 4, .id = kEmpty, .name = "d"})
          .ShowFrame()
          .Do(Actions().Run(MethodOf(Var("b"), "duplicateMovieClip", {"e", 9})).Then(Reads("c")))
          .Remove(1)
          .ShowFrame()
          .Do(Actions()
                  .Run(MethodOf(Var("e"), "removeMovieClip"))
                  .Run(MethodOf(Var("d"), "attachMovie", {"still", "inner", 1}))
                  .Then(Reads("b"))
                  .Then(Reads("d.inner"))
                  .Then(Listed("_root")))
          .ShowFrame());
  add("a variable set on it", Library()
                                  .Place({.id = kEmpty, .name = "named"})
                                  .ShowFrame()
                                  .Do(Actions().Set("named.v", 1).Then(Listed("named")).Then(Reads("named")))
                                  .ShowFrame());
  add("hit-tested", Library()
                        .Place({.id = kEmpty, .matrix = At(5, 5)})
                        .Place({.depth = 2, .id = kStill, .matrix = At(5, 5)})
                        .ShowFrame(2)
                        .Do(Actions()
                                .Trace(MethodOf(one, "hitTest", {10, 10, true}))
                                .Trace(MethodOf(Var("instance2"), "hitTest", {one}))
                                .Trace(MethodOf(one, "hitTest", {Var("instance2")}))
                                .Trace(MethodOf(Var("instance2"), "hitTest", {10, 10, true})))
                        .ShowFrame());
  return cases;
}

/// All that can be told of one frame.
struct Frame {
  std::vector<uint32_t> pixels;
  IntRect repainted;
  std::vector<std::string> traces;
  std::vector<std::string> limits;
  int64_t visitsLeft = 0;
  int64_t actionsLeft = 0;
  int64_t loadingLeft = 0;
  size_t heapInUse = 0;
  /// The clocks of the documents that the clips at the top show, by depth.
  std::map<int32_t, std::tuple<double, PlayMode, double>> clocks;
};

/// What a copy made late must have caught up with: its time, its play mode and when its root item started.
/// A clip whose copy is yet to be made shows none.
std::map<int32_t, std::tuple<double, PlayMode, double>> Clocks(MoviePlayer& player) {
  std::map<int32_t, std::tuple<double, PlayMode, double>> clocks;
  for (DisplayInstance* child : player.Document().GetRoot()->GetChildren()) {
    if (child->ShowsDeferredDoc() || !child->ShowsDoc()) continue;
    const Doc& doc = *child->GetPlacedDoc();
    clocks[child->GetDepth()] = {doc.CurrentTime(), doc.GetPlayMode(), doc.GetRoot()->GetStartTime()};
  }
  return clocks;
}

/// The clocks of the documents that both runs show agree bit for bit.
void ExpectSameClocks(const Frame& a, const Frame& b) {
  for (const auto& [depth, clock] : b.clocks) {
    const auto other = a.clocks.find(depth);
    ASSERT_NE(other, a.clocks.end()) << "depth " << depth;
    const auto& [time, mode, start] = clock;
    const auto& [otherTime, otherMode, otherStart] = other->second;
    EXPECT_EQ(std::bit_cast<uint64_t>(time), std::bit_cast<uint64_t>(otherTime)) << "depth " << depth;
    EXPECT_EQ(mode, otherMode) << "depth " << depth;
    EXPECT_EQ(std::bit_cast<uint64_t>(start), std::bit_cast<uint64_t>(otherStart)) << "depth " << depth;
  }
}

/// Ids of the clips at the top, by depth: they show the generated ids. Those of loaded movies come from a
/// count that the whole process shares.
std::vector<std::pair<int32_t, int32_t>> ShownIds(MoviePlayer& player) {
  std::vector<std::pair<int32_t, int32_t>> ids;
  for (const DisplayInstance* child : player.Document().GetRoot()->GetChildren())
    ids.emplace_back(child->GetDepth(), std::min(child->GetCharacterId(), kFirstLabelId));
  return ids;
}

struct Playthrough {
  std::vector<Frame> frames;
  std::vector<std::pair<int32_t, int32_t>> shownIds;
};

/// `saves`: whether the loader defers copies and keeps tracks in place.
Playthrough Play(const Case& c, bool saves) {
  // One budget for the whole run, so that every frame shows what it spent.
  const WorkBudget::Scope budget;
  MoviePlayer player;
  player.Loader().SetDefersCopies(saves);
  using enum MovieLoader::TracksInPlace;
  player.Loader().SetTracksInPlace(saves ? kAlways : kNever);
  player.Feed(c.movie.Bytes());
  Playthrough run;
  for (int frame = 0; frame < c.frames; ++frame) {
    if (c.host) c.host(player, frame);
    player.Step();
    run.frames.push_back({player.pixels, player.Repainted(), player.TakeTraces(),
                          std::exchange(player.limits, {}), WorkBudget::VisitsLeft(),
                          WorkBudget::ActionsLeft(), WorkBudget::LoadingLeft(), Heap::BytesInUse(),
                          Clocks(player)});
  }
  run.shownIds = ShownIds(player);
  return run;
}

TEST(DeferredCopies, NothingThatTheMovieShowsSaysOrSpendsDiffers) {
  const std::vector<Case> cases = Cases();
  // The first movie that a process plays does some work once for all.
  Play(cases.front(), false);
  for (const Case& c : cases) {
    const Playthrough eager = Play(c, false);
    const Playthrough deferred = Play(c, true);
    ASSERT_EQ(eager.frames.size(), deferred.frames.size());
    for (size_t frame = 0; frame < eager.frames.size(); ++frame) {
      const Frame& a = eager.frames[frame];
      const Frame& b = deferred.frames[frame];
      SCOPED_TRACE(std::string(c.what) + ", frame " + std::to_string(frame));
      EXPECT_TRUE(a.pixels == b.pixels);
      EXPECT_EQ(a.repainted, b.repainted);
      EXPECT_EQ(a.traces, b.traces);
      EXPECT_EQ(a.limits, b.limits);
      EXPECT_EQ(a.visitsLeft, b.visitsLeft);
      EXPECT_EQ(a.actionsLeft, b.actionsLeft);
      EXPECT_EQ(a.loadingLeft, b.loadingLeft);
      EXPECT_EQ(a.heapInUse, b.heapInUse);
      ExpectSameClocks(a, b);
    }
    EXPECT_EQ(eager.shownIds, deferred.shownIds) << c.what;
  }
}

}  // namespace
}  // namespace reelpane
