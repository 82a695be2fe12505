/*
 * Runs lists of actions, many of them malformed or unusual, and checks the traces, values and
 * frames that they give. The first tests deal with reading records and moving the timeline, the
 * next with targets, With blocks and variables, and the last with calls, their scopes and their
 * constants. A list is played in a movie through TracesOf or Play, stepped by hand with a
 * MoviePlayer, or evaluated as an example by ExpectValues. Examples in one list share the movie,
 * so definitions, variables and pools from earlier ones stay in force.
 */
#include "platform/time.h"
#include "player/script/script_tools.h"

namespace reelpane {
namespace {

// Takes the raw bytes of an item, its type first, so that types can be pushed which the other
// helpers would not write.
Actions PushItem(const std::vector<uint8_t>& item) { return Actions().Do(kPush, item); }

TEST(Interpreter, PushesEveryTypeOfItem) {
  // The order matters for the constants. Before a pool is set, constant 0 is undefined. Once the
  // sixth example has set "a" and "b", the later ones still read that pool: 1 is 'b', and 2 is
  // beyond its end and undefined. Registers 5 and 1 turn out to be the same one.
  ExpectValues({
      {PushItem({1, 0, 0, 0x20, 0x41}), "16672i"},
      {Apply(kToNumber, PushItem({5, 2})), "2"},
      {Actions(1.5).StoreRegister(5).Pop().PushRegister(1), "1.5"},
      {PushItem({77, 0, 'a', 0}).Do(kStringAdd), "'a'"},
      {Actions().PushConstant(0), "undefined"},
      {Actions().ConstantPool({"a", "b"}).Do(kPush, {8, 1, 9, 0, 0}).Do(kStringAdd), "'ba'"},
      {Actions().PushConstant(2), "undefined"},
      {Actions().PushConstant(1), "'b'"},
  });
}

TEST(Interpreter, PassesOverWhatItDoesNotKnow) {
  // A code of 0x80 or more is followed by a two-byte length, while a lower one stands alone. An
  // unknown record has to be skipped by that length, or its data would run as actions.
  EXPECT_THAT(TracesOf(Actions()
                           .Raw({0x01, 0x7F, 0xA2, 1, 0, 0x26, 0x80, 0, 0})
                           .Pop()
                           .Do(kTrace)
                           .Trace(Actions().Do(kAdd2))),
              ElementsAre("0"));
}

TEST(Interpreter, ABrokenListEndsAndTheNextFrameRuns) {
  // The offsets of kJump are signed and have their low byte first, so 00 80 goes back 32768 bytes
  // and FF 7F goes forward 32767.
  const Actions endings[] = {
      Actions().Do(kJump, {0x00, 0x80}),  // Before the start.
      Actions().Do(kJump, {0xFF, 0x7F}),  // Beyond the end.
      Actions().Raw({0x96, 0xFF, 0x7F}),  // Longer than the list.
      Actions().Do(kDefineFunction, {0, 0xFF, 0xFF}),
      Actions().Raw({0}),
  };
  for (const Actions& ending : endings) {
    // The broken part stands between two traces: "before" shows that the list ran up to it and the
    // absence of "after" that it ended there. The trace in the second frame shows that the movie
    // itself went on.
    const auto movie = MovieBuilder().Do(Actions().Trace("before").Then(ending).Trace("after")).ShowFrame();
    EXPECT_THAT(Play(MovieBuilder(movie).Trace("next").ShowFrame(), {.frames = 2}).traces,
                ElementsAre("before", "next"));
  }
}

TEST(Interpreter, EveryActionSurvivesAnEmptyStackAndMissingOperands) {
  // Starts at 1 because code 0 ends a list. Each code gets a movie of its own, with nothing on the
  // stack and no operands, and must finish without reaching a limit.
  for (int code = 1; code < 256; ++code) {
    const auto movie = MovieBuilder().Do(Actions().Do(static_cast<Op>(code))).ShowFrame(2);
    EXPECT_THAT(Play(movie, {.frames = 2}).limits, IsEmpty()) << code;
  }
}

TEST(Interpreter, AJumpMayLeadIntoTheMiddleOfARecord) {
  // The jump skips three bytes, the code and length of the record 0xF0, and lands on that record's
  // data. The data byte is the code of kTrace, which then takes "found" from the stack.
  const Actions hidden = Actions("found").Do(kJump, {3, 0}).Raw({0xF0, 1, 0, static_cast<uint8_t>(kTrace)});
  EXPECT_THAT(TracesOf(hidden), ElementsAre("found"));
  // Here the jump lands between a name and the action that would take it.
  EXPECT_THAT(
      TracesOf(Actions().Set("b", 2).Then("b").Jump("in").Then("a").Label("in").Do(kGetVariable).Do(kTrace)),
      ElementsAre("2"));
}

TEST(Interpreter, WaitForFrameSkipsRecordsUntilTheFrameIsThere) {
  // The record asks for two records to be skipped if the frame is not there, which is the push and
  // the trace that follow. Adding 0 turns the uint8_t into an int, so that it is traced as a
  // number.
  const auto wait = [](uint8_t frame) { return Actions().Do(kWaitForFrame, {frame, 0, 2}).Trace(frame + 0); };
  // The movie has two frames, so the trace after frame 2 runs and the one after frame 3 does not.
  // kWaitForFrame2 takes its frame, 9, from the stack and skips in the same way.
  const Actions actions = wait(2).Then(wait(3)).Then(9).Do(kWaitForFrame2, {2}).Trace(9).Trace("end");
  EXPECT_THAT(Play(MovieBuilder().Do(actions).ShowFrame(2)).traces, ElementsAre("2", "end"));
}

TEST(Interpreter, FrameActionsMoveTheTimeline) {
  // GotoFrame counts from 0, so 3 leads to frame 4, but frames taken from the stack or given to a
  // method count from 1. A plain go-to stops the timeline, even when its label is missing. The
  // first flag of kGotoFrame2 lets it play on. The second adds a number to the frame, as in 2 + 2
  // = 4, but leaves a label alone.
  const std::tuple<Actions, const char*> cases[] = {
      {Actions(), "2"},
      {Actions().Stop(), "1"},
      {Actions().GotoFrame(3), "4"},
      {Actions().GotoFrame(3).Play(), "5"},
      {Actions().GoToLabel("third"), "3"},
      {Actions().GoToLabel("none"), "1"},
      {Actions().Do(kNextFrame), "2"},
      {Actions().GotoFrame(3).Play().Do(kPrevFrame), "3"},
      {Actions("third").Do(kGotoFrame2, {0}), "3"},
      {Actions("third").Do(kGotoFrame2, {1}), "4"},
      {Actions().Then(4).Do(kGotoFrame2, {0}), "4"},
      {Actions().Stop().Then(4).Do(kGotoFrame2, {1}), "5"},
      {Actions().Then(2).Do(kGotoFrame2, {2, 2, 0}), "4"},
      {Actions().Stop().Then(2).Do(kGotoFrame2, {3, 1, 0}), "4"},
      {Actions("third").Do(kGotoFrame2, {2, 2, 0}), "3"},
      {Actions().Run(CallOf("gotoAndStop", {"third"})), "3"},
      {Actions().Stop().Run(MethodOf(Var("this"), "GOTOANDPLAY", {4})), "5"},
      {Actions().Run(MethodOf("_root", "nextFrame")), "2"},
      {Actions().GotoFrame(3).Play().Run(CallOf("prevFrame")), "3"},
  };
  for (const auto& [actions, frame] : cases) {
    // The label stands on the third of six frames. The first step runs the actions and the second
    // lets a timeline that still plays move on by one, which is how a stopped 4 is told from a
    // playing 5.
    MoviePlayer player(MovieBuilder().Do(actions).ShowFrame(2).Label("third").ShowFrame(4));
    EXPECT_EQ(player.Step(2).Get("_currentframe"), frame) << "case " << &actions - &std::get<0>(cases[0]);
  }
}

TEST(Interpreter, AGoToTakesTheLabelsOfItsOwnTimelineOnly) {
  // The root has no such label, so the first go-to leaves it at frame 1, though its child s has
  // one. The same go-to with s as the target finds it at frame 3.
  const Actions actions =
      Actions("inner").Do(kGotoFrame2, {0}).SetTarget("s").Then("inner").Do(kGotoFrame2, {0}).SetTarget("");
  MoviePlayer player(MovieBuilder()
                         .DefineSprite(1, MovieBuilder().ShowFrame(2).Label("inner").ShowFrame(2))
                         .Place({.id = 1, .name = "s"})
                         .Do(actions)
                         .ShowFrame(4));
  EXPECT_EQ(player.Step(2).Get("_currentframe"), "1");
  EXPECT_EQ(player.Get("s._currentframe"), "3");
}

TEST(Interpreter, GetTimeCountsFromTheStartOfTheMovie) {
  // The clock must be fixed before the player is made, as the time is counted from then: 101.25 -
  // 100 seconds are 1250 milliseconds.
  Time::SetClock(100);
  MoviePlayer player(MovieBuilder().Do(Actions().Do(kGetTime).Do(kTrace)).ShowFrame());
  Time::SetClock(101.25);
  EXPECT_THAT(player.Step().traces, ElementsAre("1250"));
  // Takes the fixed time away again, so that it does not reach later tests.
  Time::SetClock(std::nullopt);
}

MovieBuilder ClipsAAndB() {
  // The movie is left open, so that actions appended to it run in the frame that places the clips.
  return MovieBuilder()
      .DefineSprite(1, MovieBuilder().ShowFrame())
      .Place({.depth = 1, .id = 1, .name = "a"})
      .Place({.depth = 2, .id = 1, .name = "b"});
}

// Shows the path of the current target in slash form, which can differ from `this`.
const Actions kTraceTarget = Actions().Trace(Apply(kGetProperty, "", 11));

TEST(Scopes, SetTargetNestsAndIgnoresAMissingClip) {
  // The missing clip neither changes the target nor counts as a level. Two levels are therefore
  // open after /b, and the two closing calls lead back to /a and then to the root.
  const Actions actions = Actions()
                              .SetTarget("a")
                              .Then(kTraceTarget)
                              .SetTarget("none")
                              .Then(kTraceTarget)
                              .Then("/b")
                              .Do(kSetTarget2)
                              .Then(kTraceTarget)
                              .SetTarget("")
                              .Then(kTraceTarget)
                              .SetTarget("")
                              .Then(kTraceTarget);
  EXPECT_THAT(TracesOf(actions, ClipsAAndB()), ElementsAre("/a", "/a", "/b", "/a", "/"));
}

TEST(Scopes, EachWithBlockRestoresWhatItFound) {
  const Actions report = Actions(kTraceTarget).Trace(Var("this"));
  // An object changes `this` but not the target, so the first block reports /a with the object. A
  // clip changes both. Each report after a block must match the one that held before it.
  const Actions inner = Actions().With(ObjectOf({}), report).Then(report).With(Var("_root.b"), report);
  EXPECT_THAT(TracesOf(Actions().With(Var("a"), inner).Then(report), ClipsAAndB()),
              ElementsAre("/a", "[object Object]", "/a", "_root.a", "/b", "_root.b", "/", "_root"));
}

TEST(Scopes, ALoopMayJumpBackOutOfAWithBlock) {
  // The branch leaves the block for the test of the loop, at the start of the list.
  Actions actions =
      Actions().Label("top").Set("_root.n", Apply(kIncrement, Var("_root.n"))).Then(Var("_root.a"));
  // This test runs inside the block, where the clip a is the scope, so it names _root.n in full.
  const Actions again = Apply(kLess2, Var("_root.n"), 200);
  // The block must end right after the branch. The branch takes five bytes and the size of the
  // test counts one byte too many, the end of its list, which makes 4.
  actions.Do(kWith, {static_cast<uint8_t>(again.Bytes().size() + 4), 0})
      .Then(again)
      .JumpIf("top")
      .Trace(Var("this"));
  const Playback playback = Play(ClipsAAndB().Do(actions).ShowFrame());
  EXPECT_THAT(playback.traces, ElementsAre("_root"));
  // About 200 blocks are left by the jump and not by their end. Were they to stay open, they would
  // pile up and `this` would not be the root at the end.
  EXPECT_THAT(playback.limits, IsEmpty());
}

TEST(Scopes, CallingAFrameDisturbsNeitherTheStackNorThis) {
  // The called frame begins with a Pop, which must not take "kept" from the list that called it.
  // The same actions run on the timeline and inside f, where "outer" also has to stay on the
  // caller's stack until after the call.
  const Actions call = Actions("kept").Then("sub").Do(kCall).Do(kTrace).Trace(Var("this"));
  const Actions actions =
      Actions().Function("f", {}, call).Then(call).Then("outer").Run(CallOf("f")).Do(kTrace);
  const auto movie =
      MovieBuilder().Do(actions).ShowFrame().Label("sub").Do(Actions().Pop().Trace("sub")).ShowFrame();
  EXPECT_THAT(Play(movie).traces, ElementsAre("sub", "kept", "_root", "sub", "kept", "_root", "outer"));
}

TEST(Variables, AreSetWhereTheirPathLeads) {
  // Runs with a as its scope. It leads out with "../", across to another clip with "/b:", and down
  // through objects with dots.
  const Actions inA =
      Actions().Set("../up", 1).Set("/b:across", 2).Set("o", ObjectOf({{"p", ObjectOf({})}})).Set("o.p.q", 3);
  // The first example runs the assignments that the next two read. A slash path can pass through
  // objects as a dotted one does, and "a:_x" and "a._x" mean the same property. The name Infinity
  // cannot be set, so nothing appears under the root.
  ExpectValues({{After(Actions().With(Var("a"), inA), Var("_root.up")), "1i"},
                {Var("b.across"), "2i"},
                {Var("/a/o/p/:q"), "3i"},
                {After(Actions().Set("a._x", 5), Var("a:_x")), "5"},
                {After(Actions().Set("Infinity", 1), Var("_root.Infinity")), "undefined"},
                {Apply(kGetVariable, 5), "undefined"}},
               ClipsAAndB());
}

TEST(Variables, TheVersionIsKnownInEveryClipAndAtTheRoot) {
  // Both reports run inside a clip, first by the plain name and then by a path to the root. The
  // line breaks in the text are traced as \n, which is why the expected string is a raw one.
  const Actions report = Actions().Trace(Var("$version")).Trace(Var("/:$version"));
  const auto movie = MovieBuilder().DefineSprite(1, MovieBuilder().Do(report).ShowFrame()).Place({.id = 1});
  const char* version = R"(WIN 5,0,0,0\nZPX 3, 2, 2, 26\nXML 0)";
  EXPECT_THAT(TracesOf(Actions(), movie), ElementsAre(version, version));
}

TEST(Variables, DeleteSparesLocalsAndTheBuiltIns) {
  // Deletes the name of a local and then returns it, so the answer 2 shows that the local is still
  // there.
  const Actions deleteLocal = Actions().Local("v", 2).Run(Apply(kDelete2, "v")).Return(Var("v"));
  const Actions deleteOuter = Actions().Run(Apply(kDelete2, "w"));
  ExpectValues({
      {After(Actions().Function("onlyLocal", {}, deleteLocal), CallOf("onlyLocal")), "2i"},
      // The local stays, and the timeline's variable that it hides goes.
      {After(Actions().Set("v", 1), CallOf("onlyLocal")), "2i"},
      {Var("v"), "undefined"},
      {After(Actions().Set("w", 1).Function("outer", {}, deleteOuter).Run(CallOf("outer")), Var("w")),
       "undefined"},
      {After(Actions().Set("x", 1).Run(Apply(kDelete2, "x")), Var("x")), "undefined"},
      {Apply(kDelete2, "MATH"), "true"},
      {MethodOf(Var("Math"), "abs", {-1}), "1"},
  });
}

TEST(Functions, HaveLocalsAndArgumentsButNoClosures) {
  // Calls itself through arguments.callee and so needs no name of its own. Each level reads its
  // own n again after the inner call: 10 gives 3628800.
  const Actions factorial =
      Actions()
          .If(Apply(kLess2, Var("n"), 2), Actions().Return(1))
          .Return(Apply(kMultiply, Var("n"),
                        MethodOf(Var("arguments"), "callee", {Apply(kDecrement, Var("n"))})));
  // The function inner reads a local of outer, which it must not see. The function second changes
  // its parameter a to show that arguments keeps the value passed, and registers reads a register
  // that it has not set itself.
  const Actions definitions =
      Actions()
          .Function("inner", {}, Actions().Return(Var("mine")))
          .Function("outer", {}, Actions().Local("mine", 1).Set("shared", 2).Return(CallOf("inner")))
          .Function("second", {"a", "b"},
                    Actions().Set("a", 0).Return(
                        ArrayOf({Var("b"), Var("arguments.length"), MemberOf(Var("arguments"), 0)})))
          .Function("factorial", {"n"}, factorial)
          .Function("registers", {}, Actions().PushRegister(0).Do(kReturn))
          .Function("parseInt", {}, Actions().Return("mine"))
          .Function("escape", {}, Actions().Return("mine"))
          .Function("Point", {"x"},
                    Actions()
                        .Set("this.x", Var("x"))
                        .SetMember(Var("this"), "get", Lambda({}, Actions().Return(Var("x")))));
  // With one argument, second answers an undefined b, the length 1 and the untouched first
  // argument. For parseInt the built-in wins over the script's function, but for escape the
  // script's wins. A body that just leaves a value on the stack answers true, and one whose
  // actions are cut short answers false.
  ExpectValues({{CallOf("outer"), "undefined"},
                {Var("shared"), "2i"},
                {CallOf("second", {1}), "[,1,1]"},
                {CallOf("second", {1, 2, 3}), "[2,3,1]"},
                {CallOf("factorial", {10}), "3628800i"},
                {Actions(1).StoreRegister(0).Pop().Then(CallOf("registers")), "undefined"},
                {CallOf("parseInt", {"1"}), "1i"},
                {CallOf("escape"), "'mine'"},
                {MethodOf(New("Point", {4}), "get"), "4i"},
                {Apply(kCallFunction, 0, Lambda({}, Actions(5))), "true"},
                {Apply(kCallFunction, 0, Lambda({}, Actions().Raw({0x96}))), "false"}},
               MovieBuilder().Do(definitions));
}

// A name that is not a local is looked for in `this` and the target of each caller outwards, then in the
// globals, whatever its letter case.
TEST(Functions, FindNamesInTheScopesOfTheirCallers) {
  // Asks for Y in capitals, while the variables are set as y.
  const Actions readY = Lambda({}, Actions().Return(Var("Y")));
  const Actions definitions =
      Actions()
          .Set("readY", readY)
          .Set("plainLength", Lambda({}, Actions().Return(Var("length"))))
          .Set("o", ObjectOf({{"y", "o's"}}))
          .SetMember(Var("o"), "read", Lambda({}, Actions().Return(CallOf("readY"))))
          .Set("list", ArrayOf({1, 2, 3}))
          .SetMember(Var("list"), "own", Lambda({}, Actions().Return(Var("length"))))
          .SetMember(Var("list"), "outer", Lambda({}, Actions().Return(CallOf("plainLength"))))
          .Set("args", Lambda({"a"}, Actions().Set("a", 9).Return(MemberOf(Var("arguments"), 0))))
          .Set("shadow", Lambda({"readY"}, Actions().Return(Var("readY"))));
  // Called from o's method, readY finds the y of o, its caller's `this`. Once the root has a y as
  // well, that one wins, because the function's own scope is searched before its caller's. In the
  // same way plainLength finds 3 through the list's method and nothing when called directly.
  ExpectValues({{CallOf("readY"), "undefined"},
                {MethodOf(Var("o"), "read"), "'o's'"},
                {MethodOf(Var("list"), "own"), "3i"},
                {MethodOf(Var("list"), "outer"), "3i"},
                {CallOf("plainLength"), "undefined"},
                {CallOf("args", {1, 2}), "1i"},
                {CallOf("shadow", {"local"}), "'local'"},
                {Apply(kTypeOf, Var("readY")), "'function'"},
                {After(Actions().Set("y", "root's"), MethodOf(Var("o"), "read")), "'root's'"}},
               MovieBuilder().Do(definitions));
}

// A call looks for its function first where it found it the time before: it must still find the function
// once another member has taken that place, once it is replaced, and once a local hides it.
TEST(Functions, ACallFindsItsFunctionWhereverItHasGone) {
  // Makes a change that happens in one round of the loop only.
  const auto when = [](int round, const Actions& change) {
    return Actions().If(Apply(kEquals2, Var("i"), round), change);
  };
  // The call comes first in a round, so each change shows in the next. The same call sees f after
  // another member was deleted and one added, then replaced, then hidden by a local.
  const Actions rounds = Actions()
                             .Trace(CallOf("f"))
                             .Then(when(0, Actions().Run(Apply(kDelete2, "before")).Set("after", 1)))
                             .Then(when(1, Actions().Set("f", Lambda({}, Actions().Return("second")))))
                             .Then(when(2, Actions().Local("f", Lambda({}, Actions().Return("local")))));
  // The loop runs inside a function so that the last change can define a real local. The variable
  // before is set ahead of f, so that deleting it can move what follows.
  const Actions actions = Actions()
                              .Set("before", 1)
                              .Function("loop", {}, Actions().Local("i", 0).For("i", 4, rounds))
                              .Function("f", {}, Actions().Return("first"))
                              .Run(CallOf("loop"));
  EXPECT_THAT(TracesOf(actions), ElementsAre("first", "first", "second", "local"));
}

// Calls take their locals from those of earlier calls, which must leave nothing behind.
TEST(Functions, BeginWithNoLocalsButTheirParameters) {
  // The names overlap on purpose for these cases: f leaves a local b behind that g must not see,
  // and h declares its parameter as A but reads a.
  const Actions definitions = Actions()
                                  .Set("b", "global")
                                  .Function("f", {"a"}, Actions().Local("b", 5).Return(Var("a")))
                                  .Function("g", {"a"}, Actions().Return(Var("b")))
                                  .Function("h", {"A"}, Actions().Return(Var("a")))
                                  .Function("self", {"a"}, Actions().Return(Var("this")))
                                  .Set("o", ObjectOf({{"name", "o"}}))
                                  .SetMember(Var("o"), "self", Var("self"));
  // Runs one call right before another, so that the second could pick up what the first has left.
  const auto after = [](const Actions& call, const Actions& expression) {
    return After(Actions().Run(call), expression);
  };
  // After h(3), a call without arguments must give undefined and not 3, and after f(1) the b that
  // g reads is the global one. The same holds for `this`: after o.self a plain call of self gets
  // the clip again.
  ExpectValues({{CallOf("f", {1}), "1i"},
                {CallOf("f"), "undefined"},
                {after(CallOf("f", {1}), CallOf("g", {2})), "'global'"},
                {after(CallOf("h", {3}), CallOf("h")), "undefined"},
                {after(CallOf("f", {1}), CallOf("h", {4})), "4i"},
                {MemberOf(MethodOf(Var("o"), "self", {1}), "name"), "'o'"},
                {after(MethodOf(Var("o"), "self", {1}), Apply(kTypeOf, CallOf("self", {1}))), "'movieclip'"}},
               MovieBuilder().Do(definitions));
}

TEST(Functions, LetGoOfTheirArgumentsWhenTheyReturn) {
  const auto movie =
      MovieBuilder()
          .Do(Actions().Function("f", {"a"}, Actions().Local("b", Var("a"))).Run(CallOf("f", {1})))
          .ShowFrame()
          .Do(Actions().Run(CallOf("f", {ObjectOf({})})))
          .ShowFrame();
  MoviePlayer player(movie);
  player.Step();
  // Counted after a first call of f, so that what the movie keeps for good is already included.
  // The second call holds a new object in both its parameter and a local, and the count comes back
  // to the same number only if both let go.
  const size_t objects = ScriptObject::LiveCount();
  player.Step();
  EXPECT_EQ(ScriptObject::LiveCount(), objects);
}

TEST(Functions, AFunctionValueOrAnElementIsCalledAsAMethodWithoutAName) {
  const Actions twice = Lambda({"n"}, Actions().Return(Apply(kMultiply, Var("n"), 2)));
  // An empty or undefined name calls the value itself, and a name such as "1" picks an element of
  // an array. If no function is found there, the call answers false.
  ExpectValues({
      {MethodOf(twice, "", {4}), "8i"},
      {Actions(3).Then(1).Then(twice).Then(UndefinedValue()).Do(kCallMethod), "6i"},
      {MethodOf(ArrayOf({1, twice}), "1", {5}), "10i"},
      {MethodOf(ArrayOf({twice}), "1", {5}), "false"},
      {MethodOf(ObjectOf({}), "", {5}), "false"},
  });
}

TEST(Functions, AMemberOrAFunctionValueConstructs) {
  const Actions point = Lambda({"x"}, Actions().Set("this.x", Var("x")));
  // The operands are the arguments, their count, the object and the name on top. With an empty
  // name the object itself is the constructor.
  const auto made = [](const Actions& constructor, const char* name, int x) {
    return Actions(x).Then(1).Then(constructor).Then(name).Do(kNewMethod);
  };
  ExpectValues({
      {MemberOf(made(ObjectOf({{"Point", point}}), "Point", 4), "x"), "4i"},
      {MemberOf(made(point, "", 5), "x"), "5i"},
      {Apply(kTypeOf, made(point, "", 5)), "'object'"},
      {made(ObjectOf({{"Point", 1}}), "Point", 4), "undefined"},
  });
}

TEST(Functions, RecurseAThousandDeep) {
  // The sum waits for the inner call with n still on the stack, so 1000 levels are open at once:
  // 1000 * 1001 / 2 = 500500.
  const Actions rest = CallOf("sum", {Apply(kDecrement, Var("n"))});
  const Actions sum = Actions().If(Var("n"), Actions().Return(Apply(kAdd2, Var("n"), rest))).Return(0);
  ExpectValues({{After(Actions().Function("sum", {"n"}, sum), CallOf("sum", {1000})), "500500i"}});
}

TEST(Functions, AFailingCallTakesItsOperandsAndLeavesOneResult) {
  // A failed function or constructor gives undefined, a failed method false. The arguments have to
  // be taken in these cases too, since those left behind would shift the operands of the actions
  // that follow. Where kNewObject gets the number 5 for a name, the 7 and its count are still used
  // up.
  ExpectValues({
      {CallOf("missing", {1, 2}), "undefined"},
      {CallOf("Infinity", {1, 2}), "undefined"},
      {MethodOf(ObjectOf({}), "missing", {1, 2}), "false"},
      {MethodOf(ObjectOf({{"p", 1}}), "p", {1, 2}), "false"},
      {New("missing", {1, 2}), "undefined"},
      {Actions(7).Then(Apply(kNewObject, 1, 5)), "undefined"},
      {Actions(7).Then(1).Then(Apply(kNewMethod, ObjectOf({}), "m")), "undefined"},
      {Apply(kGetProperty, "missing", 0), "undefined"},
      {Apply(kGetProperty, "", 99), "NaN"},
      {MethodOf(ArrayOf({}), "shift"), "undefined"},
      {CallOf("hitTest", {1}), "false"},
      {CallOf("unloadMovie", {1}), "undefined"},
  });
}

TEST(Functions, ReadThePoolThatWasInForceWhenTheyWereDefined) {
  const Actions constant = Actions().PushConstant(0);
  // Both functions are defined under the first pool, and f still reads "first" once the second is
  // set. Giving g the pool number 9999, which belongs to no pool here, makes it read "second", the
  // pool in force.
  const Actions actions = Actions()
                              .ConstantPool({"first"})
                              .Function("f", {}, Actions().Trace(constant))
                              .Function("g", {}, Actions().Trace(constant))
                              .ConstantPool({"second"})
                              .Run(CallOf("f"))
                              .Trace(constant)
                              .SetMember(Var("g"), "__dicLookup", 9999)
                              .Run(CallOf("g"))
                              .Set("__dicLookup", -7);
  // The second frame sets no pool of its own, so its constant shows what the timeline's
  // __dicLookup of -7 leads to, which is "first".
  const auto movie = MovieBuilder().Do(actions).ShowFrame().Do(Actions().Trace(constant)).ShowFrame();
  EXPECT_THAT(Play(movie, {.frames = 2}).traces, ElementsAre("first", "second", "second", "first"));
}

}  // namespace
}  // namespace reelpane
