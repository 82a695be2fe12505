#include <gmock/gmock.h>

#include "platform/input_state.h"
#include "support/movie_player.h"

namespace reelpane {
namespace {

using namespace swf;
using enum InputCode;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr uint32_t kUpColor = 0xFF0000, kOverColor = 0x00FF00, kDownColor = 0x0000FF, kWhite = 0xFFFFFF;
constexpr uint16_t kButton = 5;

/// A 10 x 10 button with a hit area of 20 x 20, which traces each transition with the name of its clip.
MovieBuilder WithButton() {
  const std::pair<ButtonEvent, const char*> events[] = {
      {kOnRollOver, "over "},         {kOnRollOut, "out "},      {kOnPress, "press "},
      {kOnRelease, "release "},       {kOnDragOut, "drag out "}, {kOnDragOver, "drag over "},
      {kOnReleaseOutside, "outside "}};
  std::vector<Handler> handlers;
  for (const auto& [event, text] : events) {
    handlers.push_back({event, Actions().Trace(Apply(Op::kStringAdd, text, MemberOf(Var("this"), "_name")))});
  }
  return MovieBuilder()
      .DefineBox(1, {0, 0, 10, 10}, kUpColor)
      .DefineBox(2, {0, 0, 10, 10}, kOverColor)
      .DefineBox(3, {0, 0, 10, 10}, kDownColor)
      .DefineBox(4, {0, 0, 20, 20}, 0)
      .DefineButton(kButton, {{kUp, 1}, {kOver, 2}, {kDown, 3}, {kHit, 4}}, handlers)
      .DefineSprite(6, MovieBuilder().Place({.id = kButton}).ShowFrame());
}

/// The clips a, b and c, 30 pixels apart, each with a button.
MovieBuilder ThreeClips() {
  return WithButton()
      .Place({.depth = 1, .id = 6, .name = "a"})
      .Place({.depth = 2, .id = 6, .matrix = At(30, 0), .name = "b"})
      .Place({.depth = 3, .id = 6, .matrix = At(60, 0), .name = "c"});
}

TEST(Buttons, ThePointerDrivesEveryTransition) {
  MoviePlayer player(ThreeClips().ShowFrame());
  EXPECT_EQ(player.Step().ColorAt(15, 15), kWhite);
  const struct {
    InputCode code;
    int x;
    std::vector<std::string> traces;
    uint32_t color;
  } steps[] = {
      {kPointerMoved, 15, {"over a"}, kOverColor},
      {kPointerMoved, 16, {}, kOverColor},
      {kPointerPressed, 16, {"press a"}, kDownColor},
      {kPointerMoved, 35, {"drag out a"}, kOverColor},
      {kPointerMoved, 15, {"drag over a"}, kDownColor},
      {kPointerReleased, 15, {"release a"}, kOverColor},
      {kPointerPressed, 15, {"press a"}, kDownColor},
      {kPointerReleased, 25, {"outside a"}, kUpColor},
      {kPointerMoved, 15, {"over a"}, kOverColor},
      {kPointerMoved, 35, {"out a", "over b"}, kUpColor},
      {kPointerLeft, 0, {}, kUpColor},
      {kPointerMoved, 15, {}, kUpColor},
      {kPointerEntered, 15, {}, kUpColor},
      {kPointerMoved, 15, {"out b", "over a"}, kOverColor},
  };
  for (const auto& step : steps) {
    player.Send(step.code, step.x, 15);
    EXPECT_EQ(player.TakeTraces(), step.traces) << &step - steps;
    EXPECT_EQ(player.Refresh().ColorAt(5, 5), step.color) << &step - steps;
  }
}

TEST(Buttons, ARecordOfSeveralConditionsRunsForEachOfThem) {
  MoviePlayer player(MovieBuilder()
                         .DefineBox(1, {0, 0, 10, 10}, kUpColor)
                         .DefineButton(kButton, {{.id = 1}},
                                       {{kOnRelease | kOnReleaseOutside, Actions().Trace("up")},
                                        {kOnRollOver | kOnRollOut, Actions().Trace("edge")}})
                         .Place({.id = kButton})
                         .ShowFrame());
  player.Step().Click(5, 5).Press().MoveTo(50, 50).Release().MoveTo(5, 5).MoveTo(50, 50);
  EXPECT_THAT(player.traces, ElementsAre("edge", "up", "up", "edge", "edge"));
}

TEST(Buttons, AreReachedThroughOtherShapesButNotOnceRemoved) {
  MoviePlayer player(WithButton()
                         .Place({.id = 6, .name = "a"})
                         .Place({.depth = 2, .id = 4})
                         .ShowFrame()
                         .Remove(1)
                         .ShowFrame());
  EXPECT_THAT(player.Step().MoveTo(5, 5).MoveTo(50, 50).TakeTraces(), ElementsAre("over a", "out a"));
  EXPECT_THAT(player.Step().Click(5, 5).traces, IsEmpty());
}

TEST(Buttons, EachPlacementOfASharedButtonHasItsOwnState) {
  MoviePlayer player(WithButton()
                         .DefineSimpleButton(7, {{kUp | kHit, 1}, {kOver, 2}}, Actions().Trace("clicked"))
                         .Place({.id = 7})
                         .Place({.depth = 2, .id = 7, .matrix = At(30, 0)})
                         .ShowFrame());
  player.Step().Click(5, 5).Refresh();
  EXPECT_THAT(player.traces, ElementsAre("clicked"));
  EXPECT_EQ(player.ColorAt(5, 5), kOverColor);
  EXPECT_EQ(player.ColorAt(35, 5), kUpColor);
}

TEST(Buttons, ADraggedClipKeepsItsButtonPressed) {
  MoviePlayer player(
      ThreeClips().Do(Actions().Run(MethodOf(Var("a"), "startDrag", {true, 0, 0, 0, 40}))).ShowFrame());
  player.Step().MoveTo(5, 0).Press().MoveTo(25, 90).Release();
  EXPECT_THAT(player.traces, ElementsAre("over a", "press a", "release a"));
  EXPECT_EQ(player.Step().ColorAt(5, 45), kUpColor);
}

TEST(Buttons, OnceTakenAwayRunNoMoreActions) {
  const MovieBuilder movie = ThreeClips().ShowFrame().Remove(1).Do(Actions().Stop()).ShowFrame();
  MoviePlayer focused(movie);
  EXPECT_THAT(focused.Step().MoveTo(15, 15).Type('\t').TakeTraces(), ElementsAre("over a"));
  EXPECT_THAT(focused.Step().Type('\r').MoveTo(35, 15).TakeTraces(), ElementsAre("over b"));

  MoviePlayer pressed(movie);
  EXPECT_THAT(pressed.Step().MoveTo(15, 15).Press().TakeTraces(), ElementsAre("over a", "press a"));
  EXPECT_THAT(pressed.Step().MoveTo(35, 15).Release().MoveTo(36, 15).TakeTraces(), ElementsAre("over b"));
}

TEST(Buttons, AJumpShowsAtOnceWithItsClipsAtTheirFirstFrame) {
  MoviePlayer player(
      WithButton()
          .DefineButton(7, {{.id = 4}}, {{kOnPress, Actions().GotoFrame(1)}})
          .DefineSprite(8, MovieBuilder().Place({.id = 2}).ShowFrame().Place({.id = 3}).ShowFrame())
          .Place({.id = 7})
          .Do(Actions().Stop())
          .ShowFrame()
          .Place({.id = 8})
          .ShowFrame());
  EXPECT_EQ(player.Step(3).Click(5, 5).Refresh().ColorAt(5, 5), kOverColor);
}

TEST(Buttons, AClipMadeBetweenFramesShowsAtOnceAndStillRunsItsFirstFrame) {
  const Actions attach = Actions().Run(MethodOf(Var("_root"), "attachMovie", {"clip", "a", 1}));
  MoviePlayer player(
      WithButton()
          .DefineButton(7, {{.id = 4}}, {{kOnPress, attach}})
          .DefineSprite(8, MovieBuilder().Place({.id = 2}).Trace("0").ShowFrame().Trace("1").ShowFrame())
          .Export(8, "clip")
          .Place({.id = 7})
          .ShowFrame());
  EXPECT_EQ(player.Step(3).Click(5, 5).Refresh().ColorAt(5, 5), kOverColor);
  EXPECT_THAT(player.Step(2).traces, ElementsAre("0", "1"));
}

TEST(ClipInput, EveryClipHearsThePointerAndTheKeys) {
  const Handler keys = {kOnKeyDown | kOnKeyUp, Actions().Trace(MethodOf(Var("Key"), "getCode"))};
  const Handler pointer = {kOnMouseDown | kOnMouseUp | kOnMouseMove, Actions().Trace(Var("_root._xmouse"))};
  MoviePlayer player(
      MovieBuilder()
          .DefineSprite(1, MovieBuilder().ShowFrame())
          .DefineSprite(2, MovieBuilder().Place({.id = 1, .events = {keys, pointer}}).ShowFrame())
          .Place({.id = 2})
          .ShowFrame());
  EXPECT_THAT(player.Step().Click(70, 5).Type('a').traces, ElementsAre("70", "70", "70", "65", "65"));
  EXPECT_EQ(MoviePlayer(MovieBuilder().ShowFrame()).Step().Send(kPointerMoved), InputResult::kNo);
}

TEST(ClipInput, AClipThatTheTimelineTookAwayHearsNoMore) {
  const Handler handler = {kOnMouseDown | kOnKeyDown, Actions().Trace(Var("this._name"))};
  MoviePlayer player(
      MovieBuilder()
          .DefineSprite(1, MovieBuilder().ShowFrame())
          .DefineSprite(2, MovieBuilder().Place({.id = 1, .name = "inner", .events = {handler}}).ShowFrame())
          .Place({.id = 2, .name = "gone"})
          .Place({.depth = 2, .id = 1, .name = "hidden", .events = {handler}})
          .Do(Actions().SetMember(Var("hidden"), "_visible", false))
          .ShowFrame()
          .Remove(1)
          .Do(Actions().Stop())
          .ShowFrame());
  EXPECT_THAT(player.Step().Click(5, 5).Type('a').TakeTraces(),
              ElementsAre("inner", "hidden", "inner", "hidden"));
  EXPECT_THAT(player.Step().Click(5, 5).Type('a').TakeTraces(), ElementsAre("hidden", "hidden"));
}

TEST(Focus, TabVisitsTheButtonsAndEnterPressesOne) {
  MoviePlayer player(ThreeClips().Do(Actions().SetMember(Var("b"), "_focusrect", false)).ShowFrame());
  EXPECT_THAT(player.Step().Type('\r').Type('\t').TakeTraces(), ElementsAre("over a"));
  EXPECT_EQ(player.Send(kHasNextTabStop, -1), InputResult::kNo);
  EXPECT_EQ(player.Send(kHasNextTabStop, 0), InputResult::kYes);
  EXPECT_THAT(player.Type('\t').Type('\r').TakeTraces(),
              ElementsAre("out a", "over c", "press c", "release c"));

  InputState::SetKeyDown(virtual_key::kShift, true);
  EXPECT_THAT(player.Type('\t').TakeTraces(), ElementsAre("out c", "over a"));
  InputState::SetKeyDown(virtual_key::kShift, false);

  EXPECT_THAT(player.MoveTo(90, 90).TakeTraces(), IsEmpty());
  EXPECT_EQ(player.Send(kDropFocus), InputResult::kFocusDropped);
  EXPECT_THAT(player.traces, ElementsAre("out a"));
}

TEST(Focus, TabSkipsButtonsThatDoNotShow) {
  MoviePlayer player(ThreeClips()
                         .Do(Actions().SetMember(Var("c"), "_visible", false))
                         .ShowFrame()
                         .Remove(1)
                         .Do(Actions().Stop())
                         .ShowFrame());
  EXPECT_THAT(player.Step().Type('\t').Type('\t').Type('\t').TakeTraces(),
              ElementsAre("over a", "out a", "over b", "out b"));
  EXPECT_THAT(player.Step().Type('\t').TakeTraces(), ElementsAre("over b"));
  EXPECT_EQ(player.Send(kHasNextTabStop, -1), InputResult::kNo);
  EXPECT_EQ(player.Send(kHasNextTabStop, 0), InputResult::kNo);
}

TEST(Focus, TheFocusedButtonIsNotRolledOverWhenThePointerLeavesAnother) {
  MoviePlayer player(ThreeClips().ShowFrame());
  EXPECT_THAT(player.Step().Type('\t').MoveTo(35, 15).TakeTraces(), ElementsAre("over a", "out a", "over b"));
  EXPECT_THAT(player.MoveTo(90, 90).TakeTraces(), ElementsAre("out b"));
  EXPECT_EQ(player.Refresh().ColorAt(5, 5), kOverColor);
  EXPECT_EQ(player.ColorAt(35, 5), kUpColor);
}

TEST(Focus, TabVisitsEachButtonOfOneClip) {
  MoviePlayer player(WithButton()
                         .Place({.id = kButton})
                         .Place({.depth = 2, .id = kButton, .matrix = At(30, 0)})
                         .ShowFrame());
  player.Step().Type('\t').Type('\t').Refresh();
  EXPECT_EQ(player.ColorAt(5, 5), kUpColor);
  EXPECT_EQ(player.ColorAt(35, 5), kOverColor);
}

TEST(Focus, GoesToAStopByIndexOrByName) {
  MoviePlayer player(ThreeClips().ShowFrame());
  Doc& doc = player.Step().Document();
  const auto focused = [&] {
    return doc.GetSelectedTab() ? doc.GetSelectedTab()->GetInstance()->GetName() : "";
  };
  for (const auto& [index, name] : {std::pair{1, "b"}, {-1, "c"}, {3, ""}, {0, "a"}}) {
    EXPECT_EQ(player.Send(kTabToIndex, index), InputResult::kTabbedToIndex);
    EXPECT_EQ(focused(), name);
  }
  EXPECT_TRUE(doc.SelectTab(nullptr, "B"));
  EXPECT_EQ(focused(), "b");
  EXPECT_TRUE(doc.SelectTab(nullptr, "_root.c"));
  EXPECT_FALSE(doc.SelectTab(nullptr, "d"));
  EXPECT_EQ(focused(), "c");

  doc.GetRoot()->SetProperty(ClipProperty::kFocusRect, ScriptValue::Integer(0));
  EXPECT_EQ(player.Send(kHasAnyTabStop), InputResult::kNo);
}

TEST(Focus, TheCallbackIsToldOfATabAndMayRefuseIt) {
  const Actions callback = Actions().Trace(Var("path")).Trace(Var("more")).Return(Var("more"));
  MoviePlayer player(ThreeClips()
                         .Do(Actions()
                                 .Function("ask", {"path", "forward", "more"}, callback)
                                 .Set("__TabEventCallBackName__", "ask"))
                         .ShowFrame());
  EXPECT_EQ(player.Step().Send(kTabToIndex, 1), InputResult::kTabbedToIndex);
  EXPECT_EQ(player.Send(kKeyDown, '\t'), InputResult::kNo);
  EXPECT_THAT(player.traces, ElementsAre("_root.b", "1", "over b", "_root.c", "0"));
}

}  // namespace
}  // namespace reelpane
