/*
 * Evaluates one table of expressions twice, first on timeline variables and then on locals of a
 * function, and expects the same answers from both. The helpers build the expressions so that a
 * result passes through a variable, a member or a branch before it is read. In the expected texts
 * an i marks an integer and quotes mark a string, so "2" and "2i" are different answers. The
 * remaining tests change variables, scopes or constant pools between two runs of the same actions.
 */
#include "player/script/script_tools.h"

// Common sequences of actions run as one where that is easy; these cover the cases where it is not.

namespace reelpane {
namespace {

// The answer is read back from the variable, so the example covers the store as well as the sum.
// The string "12" counts as a number here and gives 13, while adding 1 to it gives '121'.
Actions Incremented(const std::string& name) {
  return After(Actions().Set(name, Apply(kIncrement, Var(name))), Var(name));
}

// Reads back the stored result in the same way: 2147483647 becomes 2147483646, and an array, which
// is no number, becomes NaN.
Actions Decremented(const std::string& name) {
  return After(Actions().Set(name, Apply(kDecrement, Var(name))), Var(name));
}

/// Which way a branch on `condition` goes.
Actions Branch(const Actions& condition) {
  // A branch leaves no value behind, so each side notes its name in way, and that is the answer.
  return After(Actions().If(condition, Actions().Set("way", "then"), Actions().Set("way", "else")),
               Var("way"));
}

// The index comes from a variable so that its type can vary. In the list 10, 20, 30 the integer 1
// and the string "1" both find 20, 0.5 is cut to 0 and finds 10, and -1 and 7 find nothing.
Actions Element(const std::string& index) { return MemberOf(Var("list"), Var(index)); }

// Holds one variable for each kind of value that the examples combine: integers, a fraction, a
// numeric string, the largest integer, an array, an object with a length member of its own, and a
// clip. The movie must have placed the clip a before this runs, or clip would be undefined. The
// copy variable is where Copied stores its value.
const Actions kVariables = Actions()
                               .Set("n", 7)
                               .Set("half", 0.5)
                               .Set("text", "12")
                               .Set("big", INT32_MAX)
                               .Set("list", ArrayOf({10, 20, 30}))
                               .Set("o", ObjectOf({{"x", 1}, {"length", 9}}))
                               .Set("one", 1)
                               .Set("minus", -1)
                               .Set("index", "1")
                               .Set("clip", Var("a"))
                               .Set("copy", 0);

/// Sets a member of a new object to what `value` gives, and answers the member.
Actions SetInNew(const std::string& member, const Actions& value) {
  // A new p for each example keeps them independent, while `value` may still read p as it was: x +
  // length gives 1 + 9 = 10. A missing member counts as nothing in a sum, so y + 1 gives 1.
  return After(Actions().Set("p", ObjectOf({{"x", 1}, {"length", 9}})).SetMember(Var("p"), member, value),
               MemberOf(Var("p"), member));
}

// Passes the value through a store, so that an expression followed by an assignment is covered and
// not just the bare expression.
Actions Copied(const Actions& value) { return After(Actions().Set("copy", value), Var("copy")); }

// The examples change only the variables that they name first, and none of the others read those.
const std::vector<Example> kExamples = {
    {Var("n"), "7i"},
    {Var("missing"), "undefined"},
    {MemberOf(Var("o"), "x"), "1i"},
    {MemberOf(Var("o"), "y"), "undefined"},
    {MemberOf(Var("o"), "length"), "9i"},
    {MemberOf(Var("list"), "length"), "3i"},
    {MemberOf(Var("text"), "length"), "2i"},
    {MemberOf(Var("clip"), "_name"), "'a'"},
    {MemberOf(Var("missing"), "x"), "undefined"},
    {Element("one"), "20i"},
    {Element("minus"), "undefined"},
    {Element("index"), "20i"},
    {Element("half"), "10i"},
    {Element("n"), "undefined"},
    {MemberOf(Var("o"), Var("one")), "undefined"},
    {Apply(kAdd2, Var("n"), 1), "8i"},
    {Apply(kAdd2, Var("text"), 1), "'121'"},
    {Apply(kAdd2, Var("half"), 1), "1.5"},
    {Apply(kAdd2, Var("missing"), 1), "1i"},
    {Apply(kSubtract, Var("big"), -1), "-2147483648i"},
    {Apply(kMultiply, Var("half"), 4), "2"},
    {Apply(kBitAnd, Var("half"), 1), "0i"},
    {Apply(kLess2, Var("n"), 8), "true"},
    {Apply(kLess2, Var("missing"), 8), "true"},
    {Apply(kGreater, Var("n"), 7), "false"},
    {Apply(kEquals2, Var("n"), 7), "true"},
    {Apply(kEquals2, true, 1), "true"},
    {Apply(kAdd2, "x", Var("n")), "'x7'"},
    {Apply(kAdd2, Var("n"), "x"), "'7x'"},
    {Apply(kAdd2, "x", Var("missing")), "'x'"},
    {Branch(Apply(kLess2, Var("n"), 8)), "'then'"},
    {Branch(Apply(kLess2, Var("n"), 7)), "'else'"},
    {Branch(Apply(kLess2, Var("half"), 1)), "'then'"},
    {Branch(Apply(kLess2, Var("half"), 0)), "'else'"},
    {Branch(Apply(kLess2, Var("one"), Var("n"))), "'then'"},
    {Branch(Apply(kLess2, Var("n"), Var("one"))), "'else'"},
    {Branch(Apply(kLess2, Var("one"), MemberOf(Var("list"), "length"))), "'then'"},
    {Branch(Apply(kLess2, Var("n"), MemberOf(Var("list"), "length"))), "'else'"},
    {Branch(Apply(kLess2, Var("one"), MemberOf(Var("text"), "length"))), "'then'"},
    {Branch(Apply(kLess2, Var("half"), MemberOf(Var("o"), "length"))), "'then'"},
    {Branch(Apply(kLess2, Var("one"), MemberOf(Var("o"), "missing"))), "'else'"},
    {Branch(Apply(kLess2, "a", "b")), "'then'"},
    {Branch(Var("text")), "'then'"},
    {Branch("abc"), "'else'"},
    {Copied(Var("n")), "7i"},
    {Copied(Var("missing")), "undefined"},
    {Copied(MemberOf(Var("o"), "x")), "1i"},
    {Copied(MemberOf(Var("list"), "length")), "3i"},
    {Copied(MemberOf(Var("text"), "length")), "2i"},
    {Copied(Element("one")), "20i"},
    {Copied(Element("n")), "undefined"},
    {Copied(Apply(kAdd2, Var("n"), Var("one"))), "8i"},
    {Copied(Apply(kAdd2, Var("n"), Var("half"))), "7.5"},
    {Copied(Apply(kAdd2, Var("n"), Var("text"))), "'712'"},
    {After(Actions().For("k", 3, Actions().Set("copy", Var("k"))), Apply(kAdd2, Var("k"), Var("copy"))),
     "5i"},
    {SetInNew("x", Apply(kAdd2, MemberOf(Var("p"), "x"), 1)), "2i"},
    {SetInNew("x", Apply(kAdd2, MemberOf(Var("p"), "x"), MemberOf(Var("p"), "length"))), "10i"},
    {SetInNew("x", Apply(kAdd2, MemberOf(Var("p"), "x"), Var("text"))), "'112'"},
    {SetInNew("y", Apply(kAdd2, MemberOf(Var("p"), "y"), 1)), "1i"},
    {SetInNew("x", Apply(kAdd2, MemberOf(Var("p"), "x"), MemberOf(Var("o"), "y"))), "1i"},
    {SetInNew("x", Apply(kAdd2, MemberOf(Var("p"), "x"), MemberOf(Var("clip"), "_name"))), "'1a'"},
    {SetInNew("x", Apply(kAdd2, MemberOf(Var("p"), "x"), MemberOf(Var("o"), "x"))), "2i"},
    {Incremented("m"), "1i"},
    {Decremented("big"), "2147483646i"},
    {Incremented("half"), "1.5"},
    {Incremented("text"), "13"},
    {Incremented("n"), "8i"},
    {After(Actions().Set("one", INT32_MAX), Incremented("one")), "-2147483648i"},
    {After(Actions().SetMember(Var("list"), 1, Apply(kAdd2, MemberOf(Var("list"), 1), 1)),
           MemberOf(Var("list"), 1)),
     "21i"},
    {After(Actions().SetMember(Var("list"), "length", Apply(kAdd2, MemberOf(Var("list"), "length"), 1)),
           MemberOf(Var("list"), "length")),
     "4i"},
    {Decremented("list"), "NaN"},
};

MovieBuilder WithClipA() {
  // The clip has an empty frame, since the examples need nothing from it but its name. The movie
  // is left open so that actions can still be appended to the frame.
  return MovieBuilder().DefineSprite(1, MovieBuilder().ShowFrame()).Place({.depth = 1, .id = 1, .name = "a"});
}

// The variables are set once, before the first example. The cases include sums that leave the
// integer range, where 2147483647 - -1 wraps to -2147483648, and comparisons with undefined, which
// counts as 0 when compared with 8. A string used as a condition goes by its number: "12" takes
// the first branch and "abc" the second.
TEST(CombinedActions, GiveWhatThePlainActionsGive) { ExpectValues(kExamples, WithClipA().Do(kVariables)); }

TEST(CombinedActions, GiveWhatThePlainActionsGiveOnLocals) {
  // The same variables as locals of a function, which answers each example in turn.
  Actions locals = Actions().Local("n", 7).Local("half", 0.5).Local("text", "12").Local("big", INT32_MAX);
  // These locals have to be kept in step with kVariables by hand. A variable added there but not
  // here would read as undefined in this test.
  locals.Local("list", ArrayOf({10, 20, 30})).Local("o", ObjectOf({{"x", 1}, {"length", 9}}));
  locals.Local("one", 1).Local("minus", -1).Local("index", "1").Local("clip", Var("a")).Local("copy", 0);
  std::vector<Example> examples;
  for (const Example& example : kExamples) {
    // The locals are copied for each example because Return appends to the list that it is called
    // on. Each function sets its locals afresh, so a change that one example makes to n or list
    // does not reach the next.
    const Actions function = Actions().Function("f", {}, Actions(locals).Return(example.expression));
    // The line is handed on from the table, so each function stays tied to the entry that it was
    // made from.
    examples.emplace_back(After(function, CallOf("f")), example.expected, example.line);
  }
  ExpectValues(examples, WithClipA());
}

TEST(CombinedActions, FollowVariablesAndMembersThatComeAndGo) {
  // The traces come first, so a change made in one round shows in the next. Deleting a and setting
  // it again in each round disturbs the variables around v and o. Round 1 deletes v and gives o a
  // new object whose x comes second and not first, so round 2 sees "undefined" and "moved". Round
  // 2 sets v again, for round 3.
  const Actions body =
      Actions()
          .Trace(Var("v"))
          .Trace(MemberOf(Var("o"), "x"))
          .Run(Apply(kDelete2, "a"))
          .Set("a", 1)
          .If(Apply(kEquals2, Var("i"), 1),
              Actions().Run(Apply(kDelete2, "v")).Set("o", ObjectOf({{"y", 1}, {"x", "moved"}})))
          .If(Apply(kEquals2, Var("i"), 2), Actions().Set("v", "again"));
  const Actions actions = Actions().Set("a", 1).Set("v", "first").Set("o", ObjectOf({{"x", 1}, {"y", 2}}));
  EXPECT_THAT(TracesOf(Actions(actions).For("i", 4, body)),
              ElementsAre("first", "1", "first", "1", "undefined", "moved", "again", "moved"));
  // Locals cannot be deleted, but they can be added while a loop runs, past the count at which they are
  // found through an index.
  const Actions another = Actions().Then(Apply(kAdd2, "w", Var("i"))).Then(Var("i")).Do(kDefineLocal);
  // Each round adds i to v and then defines one more local, w0 to w11. The sum 0 + 1 + ... + 11 is
  // 66 only if v and i are still found while the set of locals grows around them.
  const Actions grows = Actions().Local("v", 0).For(
      "i", 12, Actions().Set("v", Apply(kAdd2, Var("v"), Var("i"))).Then(another));
  EXPECT_THAT(TracesOf(Actions().Function("f", {}, Actions(grows).Return(Var("v"))).Trace(CallOf("f"))),
              ElementsAre("66"));
}

TEST(CombinedActions, ANameTakenInsideAWithBlockIsLookedUpOutsideIt) {
  // The block holds just the push of the name. The lookup comes after its end, so the v of the
  // object must no longer count.
  const Actions inside = Actions("v");
  // The length given to kWith leaves out the byte that ends the list in Bytes(), so the block
  // stops exactly before kGetVariable. A single byte holds the length here, so the block has to
  // stay below 256 bytes.
  const Actions actions = Actions()
                              .Set("v", "timeline")
                              .Then(ObjectOf({{"v", "object"}}))
                              .Do(kWith, {static_cast<uint8_t>(inside.Bytes().size() - 1), 0})
                              .Then(inside)
                              .Do(kGetVariable)
                              .Do(kTrace);
  EXPECT_THAT(TracesOf(actions), ElementsAre("timeline"));
}

TEST(CombinedActions, KeepTheConstantsThatTheyFoundFirst) {
  // The increment's names are found in the first pool, the traced name in the second, and neither changes
  // when the loop runs again under the second pool.
  const Actions increment =
      Actions().PushConstant(0).PushConstant(0).Do(kGetVariable).Do(kIncrement).Do(kSetVariable);
  // The label stands after the first pool, so the jump does not bring that pool back. Were the
  // increment to look up its names again, the later rounds would raise w and the traces would be
  // 100, 101, 102 and 1. As it keeps to v, w stays at 100 and v reaches 3.
  const Actions actions = Actions()
                              .Set("v", 0)
                              .Set("w", 100)
                              .Set("n", 0)
                              .ConstantPool({"v", "w"})
                              .Label("top")
                              .Then(increment)
                              .ConstantPool({"w", "v"})
                              .Then(Actions().PushConstant(0).Do(kGetVariable).Do(kTrace))
                              .Set("n", Apply(kIncrement, Var("n")))
                              .Then(Apply(kLess2, Var("n"), 3))
                              .JumpIf("top")
                              .Trace(Var("v"));
  EXPECT_THAT(TracesOf(actions), ElementsAre("100", "100", "100", "3"));
}

}  // namespace
}  // namespace reelpane
