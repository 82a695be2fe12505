#include "player/script/script_tools.h"

namespace reelpane {
namespace {

/// Doubles the string in "s" that many times.
Actions Doubled(const char* start, int times) {
  return Actions().Set("s", start).For("i", times, Actions().Set("s", Apply(kAdd2, Var("s"), Var("s"))));
}

TEST(ScriptLimits, WhatExceedsOneIsDroppedAndTheScriptGoesOn) {
  Actions nestedFunctions, nestedWiths;
  for (int i = 0; i < 70; ++i) {
    nestedFunctions = Actions().Function("f", {}, nestedFunctions);
    nestedWiths = Actions().With(Var("this"), nestedWiths);
  }
  const Actions deepArray = Actions().For("i", 1000, Actions().Set("a", ArrayOf({Var("a")})));
  const Actions hoard =
      Actions()
          .Set("a", ArrayOf({}))
          .For("i", 40, Actions().Run(MethodOf(Var("a"), "push", {Apply(kAdd2, "x", Var("s"))})));
  const std::pair<Actions, const char*> cases[] = {
      {Actions().Function("f", {}, Actions().Run(CallOf("f"))).Run(CallOf("f")), "script call depth"},
      {Actions(2).Do(kCall), "script call depth"},
      {Actions()
           .Function("f", {}, Actions().Do(kPush, std::vector<uint8_t>(2000, 2)).Run(CallOf("f")))
           .Run(CallOf("f")),
       "script stack size"},
      {Doubled("x", 30), "script string length"},
      {Actions().SetMember(ArrayOf({}), INT32_MAX, 1), "script array length"},
      {Actions().Run(New("Array", {INT32_MAX})), "script array length"},
      {Doubled("x", 23).Then(hoard).Set("a", 0), "script memory"},
      {Actions(deepArray).Run(Apply(kToString, Var("a"))), "script array nesting"},
      {nestedFunctions, "script function nesting"},
      {nestedWiths, "script With nesting"},
  };
  for (const auto& [attack, limit] : cases) {
    const auto movie =
        MovieBuilder().Do(Actions(attack).Trace("goes on")).ShowFrame().Do(Actions(2).Do(kCall)).ShowFrame();
    const Playback playback = Play(movie);
    EXPECT_THAT(playback.limits, ElementsAre(limit));
    EXPECT_THAT(playback.traces, ElementsAre("goes on")) << limit;
  }
}

TEST(ScriptLimits, HugeCountsTakeOnlyWhatIsOnTheStack) {
  const auto huge = [](Op op) { return Actions().Then(1).Then(INT32_MAX).Do(op).Do(kTrace); };
  EXPECT_THAT(
      TracesOf(huge(kInitArray).Then(huge(kInitObject)).Trace(Apply(kCallFunction, INT32_MAX, "isNaN"))),
      ElementsAre("1", "[object Object]", "undefined"));
}

TEST(ScriptLimits, AnArrayThatContainsItselfIsPrintedOnce) {
  const Actions actions =
      Actions().Set("a", ArrayOf({1})).Run(MethodOf(Var("a"), "push", {Var("a"), 2, Var("a")}));
  EXPECT_THAT(TracesOf(Actions(actions).Trace(Var("a"))), ElementsAre("1,,2,"));
}

TEST(ScriptLimits, AMovieThatExhaustsTheBudgetPlaysOnWithoutScript) {
  const Actions wideArray = Actions().For("i", 50, Actions().Set("a", ArrayOf({Var("a"), Var("a")})));
  const Actions attacks[] = {
      Actions().Label("again").Jump("again"),
      Actions().Function("f", {}, Actions().Run(CallOf("f")).Run(CallOf("f"))).Run(CallOf("f")),
      Actions().Run(MethodOf(New("Array", {1'000'000}), "sort")),
      Actions(wideArray).While(true, Actions().Run(Apply(kToString, Var("a")))),
      Doubled("a", 20).Run(
          MethodOf(Apply(kAdd2, Var("s"), Var("s")), "indexOf", {Apply(kAdd2, Var("s"), "b")})),
  };
  for (const Actions& attack : attacks) {
    MoviePlayer player(MovieBuilder().Do(Actions(attack).Trace("no")).ShowFrame().Trace("no").ShowFrame());
    // Most of the budget is taken away, to keep the test short.
    {
      const WorkBudget::Scope call;
      WorkBudget::Spend(kWorkPerHostCall - 1'500'000);
      player.Step();
    }
    EXPECT_EQ(player.Step().Get("_currentframe"), "2");
    EXPECT_THAT(player.limits, testing::Contains("script budget"));
    EXPECT_THAT(player.traces, IsEmpty());
  }
}

TEST(ScriptLimits, ALoopStopsAtTheSameActionWhateverTheKindOfItsNumbers) {
  // An integer takes the shortcuts and a number the plain way: both stop after the same number of steps,
  // whichever action of a step the budget ends at.
  for (int phase = 0; phase < 8; ++phase) {
    std::vector<int32_t> steps;
    for (const Actions& start : {Apply(kAdd2, 0, 0), Apply(kAdd, 0, 0)}) {
      const Actions count =
          Actions().Set("n", start).While(true, Actions().Set("n", Apply(kIncrement, Var("n"))));
      MoviePlayer player(MovieBuilder().Do(count).ShowFrame());
      {
        const WorkBudget::Scope call;
        WorkBudget::Spend(kWorkPerHostCall - 100'000 - phase);
        player.Step();
      }
      steps.push_back(player.Context().FindVariable("n")->ToInteger());
    }
    EXPECT_GT(steps[0], 1000);
    EXPECT_EQ(steps[0], steps[1]) << phase;
  }
}

}  // namespace
}  // namespace reelpane
