/*
 * Plays small movies built in memory and checks what scripts can do to clips, colours, keys, tab
 * focus and text fields. A test appends actions to a MovieBuilder, hands the movie to a
 * MoviePlayer and steps it frame by frame, with pointer moves in between where they matter. The
 * outcome is read from traced lines, from clips looked up by name and from single pixels. Many
 * tests start from the same two squares, so their numbers follow from where those stand. The
 * examples of one ExpectValues list share a movie and run in order, so an earlier one can change
 * what a later one finds.
 */
#include "platform/input_state.h"
#include "player/script/script_tools.h"
#include "support/pixel_matchers.h"

namespace reelpane {
namespace {

using namespace swf;

constexpr uint32_t kRed = 0xFF0000, kWhite = 0xFFFFFF;

/// The clips a, at 10, 20, and b, at 50, 20: red squares of 20 pixels, also exported as "square".
MovieBuilder TwoSquares() {
  // The movie is returned before its first ShowFrame, so actions that a test appends run in the
  // very frame that places the squares. On the stage a covers x 10 to 30 and b covers x 50 to 70,
  // both at y 20 to 40, which leaves a gap around x 40.
  return MovieBuilder()
      .DefineBox(1, {0, 0, 20, 20}, kRed)
      .DefineSprite(2, MovieBuilder().Place({.id = 1}).ShowFrame())
      .Export(2, "square")
      .Place({.depth = 1, .id = 2, .matrix = At(10, 20), .name = "a"})
      .Place({.depth = 2, .id = 2, .matrix = At(50, 20), .name = "b"});
}

Actions OnA(const char* method, const Actions::List& arguments = {}) {
  return MethodOf(Var("a"), method, arguments);
}

// Keeps the object in the variable o, so that the call that makes it runs once however many fields
// are read. The fields come back as one array, which an example can compare as a single text such
// as "[0,20,0,20]". A movie that uses this must not need its own o.
Actions Fields(const Actions& object, std::initializer_list<const char*> names) {
  Actions::List fields;
  for (const char* name : names) fields.push_back(MemberOf(Var("o"), name));
  return After(Actions().Set("o", object), ArrayOf(fields));
}

TEST(ClipMethods, AttachingReplacesTheClipAtThatDepth) {
  // Both clips go to depth 5 inside a, so the second pushes out the first, and the reference kept
  // in old then reads as undefined. The second call spells the export name in capitals, which must
  // still find it.
  MoviePlayer player(TwoSquares()
                         .Do(Actions()
                                 .Run(OnA("attachMovie", {"square", "first", 5}))
                                 .Set("old", Var("a.first"))
                                 .Run(OnA("attachMovie", {"SQUARE", "second", 5}))
                                 .Set("a.second._y", 40)
                                 .Trace(Var("old")))
                         .ShowFrame(2));
  EXPECT_THAT(player.Step(2).traces, ElementsAre("undefined"));
  EXPECT_EQ(player.Clip("a.first"), nullptr);
  // A depth given by a script is counted from 16384, above the depths of the movie's own
  // placements: 5 becomes 16389.
  EXPECT_EQ(player.Clip("a.second")->GetDepth(), 16389);
  // The second clip lies 40 below a, at y 60 to 80 on the stage. The square of a ends at 40, so
  // red at 20, 70 can come from the attached clip alone.
  EXPECT_EQ(player.ColorAt(20, 70), kRed);
}

TEST(ClipMethods, ADuplicateTakesThePlaceOfItsSourceAndOfItsNamesake) {
  // The stack form, kCloneSprite, takes source, new name and depth in that order, and its depth 3
  // is raised to 16387 just as a method's is. The clone d is made before c is removed, so it has
  // to outlive its source.
  const Actions actions = Actions()
                              .Set("a._y", 70)
                              .Trace(OnA("duplicateMovieClip", {"A", 1}))
                              .Trace(OnA("duplicateMovieClip", {"b", 1}))
                              .Run(CallOf("attachMovie", {"square", "c", 2}))
                              .Set("c._x", 70)
                              .Then("c")
                              .Then("d")
                              .Then(3)
                              .Do(kCloneSprite)
                              .Then("c")
                              .Do(kRemoveSprite)
                              .Run(OnA("removeMovieClip"));
  MoviePlayer player(TwoSquares().Do(actions).ShowFrame(2));
  EXPECT_THAT(player.Step(2).traces, ElementsAre("false", "true"));
  EXPECT_EQ(player.Clip("b")->GetDepth(), 16385);
  EXPECT_EQ(player.Clip("d")->GetDepth(), 16387);
  // Moving a to y 70 before it is duplicated shows that the copy takes over the position: red is
  // still expected there after a is told to remove itself. The square at 80, 10 is d, standing
  // where c was put, and the white at 60, 30 shows that the first b has gone.
  EXPECT_EQ(player.ColorAt(20, 80), kRed);
  EXPECT_EQ(player.ColorAt(80, 10), kRed);
  EXPECT_EQ(player.ColorAt(60, 30), kWhite);
}

TEST(ClipMethods, ADuplicateJoinsTheTimelineOfItsSource) {
  // The source is placed inside a copy of a sprite, read after the movie's own placements.
  const auto movie =
      TwoSquares()
          .DefineSprite(3, MovieBuilder().Place({.depth = 1, .id = 2, .name = "inner"}).ShowFrame())
          .Place({.depth = 3, .id = 3, .name = "outer"})
          .Place({.depth = 4, .id = 2, .name = "after"})
          .Do(Actions()
                  .Run(MethodOf(Var("outer.inner"), "duplicateMovieClip", {"twin", 5}))
                  .Run(MethodOf(Var("after"), "duplicateMovieClip", {"later", 6}))
                  .Trace(Apply(kTypeOf, Var("outer.twin")))
                  .Trace(Apply(kTypeOf, Var("twin")))
                  .Trace(Apply(kTypeOf, Var("later"))))
          .ShowFrame();
  // The twin is found under outer and not at the root, while the copy of after, a clip of the
  // root, is found there directly.
  EXPECT_THAT(Play(movie).traces, ElementsAre("movieclip", "undefined", "movieclip"));
}

TEST(ClipMethods, AClipMayRemoveItselfAndFinishItsScript) {
  // The script goes on after its clip is gone. Its own variable mine still reads as 1, but the
  // reference that the root kept reads as undefined. Both forms of stop come after the removal and
  // must not fall through to the root, whose second frame still has to trace "plays on".
  const Actions script = Actions()
                             .Set("mine", 1)
                             .Set("_root.kept", Var("this"))
                             .Run(CallOf("removeMovieClip"))
                             .Stop()
                             .Run(CallOf("stop"))
                             .Trace(Var("mine"))
                             .Trace(Var("_root.kept"));
  const auto movie =
      MovieBuilder().DefineSprite(1, MovieBuilder().Do(script).ShowFrame()).Place({.id = 1}).ShowFrame();
  EXPECT_THAT(Play(MovieBuilder(movie).Trace("plays on").ShowFrame(), {.frames = 2}).traces,
              ElementsAre("1", "undefined", "plays on"));
}

TEST(ClipMethods, SwapDepthsTakesAClipOrADepth) {
  // The swap with b leaves a at 2 and b at 1, then b moves to 16384 + 3. The root can neither be
  // swapped with nor change its own depth, so the last two calls answer false.
  const Actions actions = Actions()
                              .Run(OnA("swapDepths", {Var("b")}))
                              .Run(MethodOf(Var("b"), "swapDepths", {3}))
                              .Trace(OnA("swapDepths", {Var("_root")}))
                              .Trace(CallOf("swapDepths", {1}));
  MoviePlayer player(TwoSquares().Do(actions).ShowFrame());
  EXPECT_THAT(player.Step().traces, ElementsAre("false", "false"));
  EXPECT_EQ(player.Clip("a")->GetDepth(), 2);
  EXPECT_EQ(player.Clip("b")->GetDepth(), 16387);
}

TEST(ClipMethods, MeasureAndConvert) {
  const Actions point = ObjectOf({{"x", 30}, {"y", 25}});
  const std::initializer_list<const char*> sides = {"xMin", "xMax", "yMin", "yMax"};
  // The order matters, because the fourth example widens a to 300 percent and it stays so. From
  // there a spans x 10 to 70: it touches b, holds 69 and misses 72. The point 30, 25 becomes (30 -
  // 10) / 3 = 6.67 and 5 in a, and going outwards 30 * 3 + 10 = 100 and 45. In the second example
  // a lies 40 to the left of b, which gives -40 to -20.
  ExpectValues({{Fields(OnA("getBounds"), sides), "[0,20,0,20]"},
                {Fields(OnA("getBounds", {"b"}), sides), "[-40,-20,0,20]"},
                {OnA("hitTest", {Var("b")}), "false"},
                {After(Actions("a").Then(2).Then(300).Do(kSetProperty), OnA("hitTest", {Var("b")})), "true"},
                {OnA("hitTest", {69, 39}), "true"},
                {OnA("hitTest", {72, 39}), "false"},
                {Fields(OnA("globalToLocal", {point}), {"x", "y"}), "[6.67,5]"},
                {Fields(OnA("localToGlobal", {point}), {"x", "y"}), "[100,45]"},
                {CallOf("globalToLocal", {point}), "false"},
                {OnA("valueOf"), "'_level0.a'"}},
               TwoSquares());
}

// The timeline shows what a new clip's first frame places at the next update, but its size is known at once.
TEST(ClipMethods, AClipIsMeasuredInTheFrameThatMakesIt) {
  // Builds the three reports for one clip: its size, its bounds as seen from the root, and whether
  // it touches a and b.
  const auto measures = [](const std::string& clip) {
    const auto of = [&](const char* method, const Actions::List& arguments) {
      return MethodOf(Var(clip), method, arguments);
    };
    return Actions()
        .Trace(ArrayOf({MemberOf(Var(clip), "_width"), MemberOf(Var(clip), "_height")}))
        .Trace(Fields(of("getBounds", {Var("_root")}), {"xMin", "xMax", "yMin", "yMax"}))
        .Trace(ArrayOf({of("hitTest", {Var("a")}), of("hitTest", {Var("b")})}));
  };
  // The clip m is set to 5, 10 and so reaches 25, 30, which overlaps a. The copy d keeps the x of
  // a and is moved to y 30, which gives 10 to 30 by 30 to 50. Neither comes near b.
  Actions make = Actions()
                     .Run(CallOf("attachMovie", {"square", "m", 7}))
                     .Set("m._x", 5)
                     .Set("m._y", 10)
                     .Run(OnA("duplicateMovieClip", {"d", 8}))
                     .Set("d._y", 30);
  MoviePlayer player(TwoSquares().Do(make.Then(measures("m")).Then(measures("d")).Stop()).ShowFrame());
  EXPECT_THAT(player.Step(2).traces,
              ElementsAre("20,20", "5,25,10,30", "true,false", "20,20", "10,30,30,50", "true,false"));
  // Both pixels lie outside a: 6 is left of its edge at 10, and 45 is below its end at 40. They
  // show that the new clips were really drawn.
  EXPECT_THAT(player.ColorAt(6, 11), IsColor(kRed));
  EXPECT_THAT(player.ColorAt(11, 45), IsColor(kRed));
}

TEST(ClipMethods, AHitTestLooksAtTheShapeUnlessToldNotTo) {
  // Tests a point at y 30 against the root. At x 20 it is inside a. At x 40 it falls in the gap,
  // which is a miss by shape but a hit by bounds, since the root's box runs from 10 to 70.
  const auto hit = [](int x, bool shape) { return Actions().Trace(CallOf("hitTest", {x, 30, shape})); };
  MoviePlayer player(
      TwoSquares().ShowFrame().Do(hit(20, true).Then(hit(40, true)).Then(hit(40, false))).ShowFrame());
  EXPECT_THAT(player.Step().MoveTo(1, 1).Step().traces, ElementsAre("true", "false", "true"));
}

TEST(Dragging, KeepsTheGripAndReportsWhatTheClipIsDroppedOn) {
  // The operands are the limit flag, the flag that would centre the clip on the pointer, and the
  // clip's name on top. With the first one false no limits are pushed.
  const Actions start = Actions(false).Then(false).Then("a").Do(kStartDrag);
  MoviePlayer player(TwoSquares().ShowFrame().Do(start).ShowFrame().Do(Actions().Do(kEndDrag)).ShowFrame());
  // The pointer takes hold at 15, 25, which is 5, 5 inside a, and that offset is kept: 60, 30 puts
  // the clip at 55, 25. After kEndDrag the move to 0, 0 must leave it there, and the drop target
  // stays the b that was under the pointer.
  player.Step(2).MoveTo(15, 25).MoveTo(60, 30);
  EXPECT_EQ(player.Get("a._x") + " " + player.Get("a._y"), "55 25");
  player.Step().MoveTo(0, 0);
  EXPECT_EQ(player.Get("a._x") + " " + player.Get("a._droptarget"), "55 /b");
}

TEST(Dragging, StaysWithinItsBoundsAndEndsWithItsClip) {
  // The limits go below the flags as left, top, right, bottom. Left 40 is greater than right 30 on
  // purpose for this check, as the outcome depends on their being put in order.
  const Actions byAction =
      Actions(40).Then(5).Then(30).Then(60).Then(true).Then(true).Then("a").Do(kStartDrag);
  for (const Actions& start : {byAction, Actions().Run(OnA("startDrag", {true, 40, 5, 30, 60}))}) {
    MoviePlayer player(TwoSquares().Do(start).ShowFrame().Do(Actions("a").Do(kRemoveSprite)).ShowFrame());
    player.Step().MoveTo(90, 50);
    // The pointer at 90 is held to the larger limit, 40, and 50 is within 5 to 60. The clip's
    // origin follows the pointer itself here, since the centring flag is set.
    EXPECT_EQ(player.Get("a._x") + " " + player.Get("a._y"), "40 50");
    EXPECT_FALSE(player.Step().Context().DragUpdate());
  }
}

TEST(Color, ReadsAndWritesTheTransformOfItsClip) {
  // Makes a new Color for each call, so a value that reads back must have been kept by the clip
  // and not by the Color object.
  const auto call = [](const char* method, const Actions::List& arguments = {}) {
    return MethodOf(New("Color", {"a"}), method, arguments);
  };
  const Actions transform = Fields(call("getTransform"), {"ra", "rb", "ga", "gb", "aa"});
  // 0x336699 is 3368601. The members that setTransform is not given, rb and ga, read as 0 and 100
  // although setRGB came before, and ra comes back as 49 after 50 was set, so a percentage need
  // not survive the round trip exactly.
  ExpectValues({{transform, "[100,0,100,0,100]"},
                {After(Actions().Run(call("setRGB", {0x336699})), call("getRGB")), "3368601i"},
                {After(Actions().Run(call("setTransform", {ObjectOf({{"ra", 50}, {"gb", -9}, {"aa", 100}})})),
                       transform),
                 "[49,0,100,-9,100]"},
                {MethodOf(New("Color", {"none"}), "getRGB"), "false"}},
               TwoSquares());
  const Actions paint = Actions().Run(call("setRGB", {0x336699}));
  EXPECT_EQ(Play(TwoSquares().Do(paint).ShowFrame()).ColorAt(20, 30), 0x336699u);
}

TEST(Key, KnowsTheLastKeyAndTheStateOfAll) {
  const auto call = [](const char* method) {
    return MethodOf(Var("Key"), method, {MemberOf(Var("Key"), "CAPSLOCK")});
  };
  // The movie has two frames with the same report, so the third step traces from the first frame
  // again.
  const Actions report =
      Actions().Trace(ArrayOf({call("getAscii"), call("getCode"), call("isDown"), call("isToggled")}));
  MoviePlayer player(MovieBuilder().Do(report).ShowFrame().Do(report).ShowFrame());
  player.Step().Type('a');
  // Changes the key's state without typing it, so getAscii and getCode keep answering for the
  // letter a, 97 and 65. Once it is released, isDown turns false but isToggled stays true.
  InputState::SetKeyDown(20, true);
  player.Step();
  InputState::SetKeyDown(20, false);
  EXPECT_THAT(player.Step().traces, ElementsAre("-1,-1,false,false", "97,65,true,true", "97,65,false,true"));
  // The key state is shared by the whole process and would otherwise reach later tests.
  InputState::Reset();
}

TEST(TabFunctions, MoveTheFocusByNameOrIndex) {
  // Traces the answer of the selection and then what is selected, so a failed selection gives two
  // lines, "false" and "undefined". "B" finds b in spite of its case, and index 0 is a.
  const auto select = [](const Actions& tab) {
    return Actions().Trace(CallOf("__SelectTab__", {tab})).Trace(CallOf("__GetSelectedTab__"));
  };
  MoviePlayer player(MovieBuilder()
                         .DefineBox(1, {0, 0, 20, 20}, kRed)
                         .DefineButton(2, {{kAllStates, 1}}, {{kOnRelease, Actions().Stop()}})
                         .DefineSprite(3, MovieBuilder().Place({.id = 2}).ShowFrame())
                         .Place({.depth = 1, .id = 3, .name = "a"})
                         .Place({.depth = 2, .id = 3, .matrix = At(50, 0), .name = "b"})
                         .ShowFrame()
                         .Do(select("none").Then(select("B")).Then(select(0)))
                         .ShowFrame());
  EXPECT_THAT(player.Step().MoveTo(90, 90).Step().traces,
              ElementsAre("false", "undefined", "true", "_root.b", "true", "_root.a"));
}

TEST(Fields, ScrollThroughTheValueOfTheirVariable) {
  // The field is 25 high and shows two lines of height 10. With five lines of text the last scroll
  // position is 5 - 2 + 1 = 4.
  const Font font{.name = "Blocks", .glyphs = {{'x', Rectangle(0, -0.7, 0.5, 0.7)}}};
  const MovieBuilder movie =
      MovieBuilder()
          .DefineFont(1, font)
          .DefineField(2, {.area = {0, 0, 50, 25}, .variable = "t", .fontId = 1, .height = 10})
          .Place({.id = 2});
  // The second example relies on the text that the first one set. The scroll members are reached
  // through the string that t holds, and a string that no field shows has none.
  ExpectValues({{After(Actions().Set("t", "x\nx\nx\nx\nx"), MemberOf(Var("t"), "maxscroll")), "4i"},
                {After(Actions().SetMember(Var("t"), "scroll", 3), MemberOf(Var("t"), "scroll")), "3i"},
                {MemberOf("shown nowhere", "scroll"), "undefined"}},
               movie);
}

}  // namespace
}  // namespace reelpane
