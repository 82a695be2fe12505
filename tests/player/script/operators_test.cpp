#include "player/script/script_tools.h"

namespace reelpane {
namespace {

const Actions kUndefined = UndefinedValue();
const Actions kNull = NullValue();
const Actions kObject = ObjectOf({});
const Actions kFunction = Lambda({}, Actions());

TEST(Operators, AdditionAndSubtraction) {
  ExpectValues({
      {Apply(kAdd2, INT32_MAX, 1), "-2147483648i"},
      {Apply(kAdd2, true, true), "2"},
      {Apply(kAdd2, "1", 2), "'12'"},
      {Apply(kAdd2, kObject, "!"), "'[object Object]!'"},
      {Apply(kAdd2, kObject, 1), "NaN"},
      {Apply(kAdd2, kUndefined, kObject), "NaN"},
      {Apply(kAdd2, kUndefined, true), "1i"},
      {Apply(kAdd2, kNull, kUndefined), "0i"},
      {Apply(kAdd2, kUndefined, kFunction), "[type Function]"},
      {Apply(kAdd2, kNull, 5), "5"},
      {Apply(kAdd, "1", 2), "3"},
      {Apply(kSubtract, INT32_MIN, 1), "2147483647i"},
      {Apply(kSubtract, "5", kNull), "5"},
      {Apply(kSubtract, kInf, kInf), "NaN"},
      {Apply(kSubtract, ArrayOf({1}), 1), "NaN"},
      {Apply(kIncrement, "1"), "2"},
      {Apply(kIncrement, INT32_MAX), "-2147483648i"},
      {Apply(kDecrement, kUndefined), "-1i"},
      {Apply(kDecrement, kFunction), "NaN"},
  });
}

TEST(Operators, MultiplicationAndDivision) {
  ExpectValues({
      {Apply(kMultiply, 65536, 65536), "0i"},
      {Apply(kMultiply, "2", 1.5), "3"},
      {Apply(kMultiply, kUndefined, 5.5), "0i"},
      {Apply(kMultiply, kInf, kNull), "NaN"},
      {Apply(kMultiply, kObject, kNull), "NaN"},
      {Apply(kMultiply, kInf, -3), "Infinity"},
      {Apply(kMultiply, -3, -kInf), "-Infinity"},
      {Apply(kMultiply, -kInf, -kInf), "Infinity"},
      {Apply(kDivide, -7, 2), "-3i"},
      {Apply(kDivide, 7, 2.0), "3.5"},
      {Apply(kDivide, INT32_MIN, -1), "-2147483648i"},
      {Apply(kDivide, -5, 0), "Infinity"},
      {Apply(kDivide, 0, 0), "NaN"},
      {Apply(kDivide, 5, kNaN), "Infinity"},
      {Apply(kDivide, -1, kInf), "0"},
      {Apply(kDivide, -kInf, -2), "-Infinity"},
      {Apply(kDivide, kUndefined, 4), "0i"},
      {Apply(kDivide, kNull, kUndefined), "NaN"},
      {Apply(kDivide, -4, kObject), "Infinity"},
      {Apply(kModulo, -7, 3), "2"},
      {Apply(kModulo, 7, -3), "-2"},
      {Apply(kModulo, 5, 0), "NaN"},
      {Apply(kModulo, 5, kInf), "5"},
  });
}

TEST(Operators, Comparison) {
  ExpectValues({
      {Apply(kEquals2, "a", "A"), "false"},
      {Apply(kEquals2, "5.0", 5), "false"},
      {Apply(kEquals, "5.0", 5), "true"},
      {Apply(kEquals2, "", kUndefined), "true"},
      {Apply(kEquals2, 1, true), "true"},
      {Apply(kEquals2, kNaN, kNaN), "false"},
      {Apply(kEquals2, kNull, kUndefined), "true"},
      {Apply(kEquals2, kNull, 0), "false"},
      {Apply(kEquals2, kFunction, kNull), "true"},
      {Apply(kEquals2, kObject, kObject), "false"},
      {Apply(kEquals2, Var("this"), Var("_root")), "true"},
      {Apply(kStrictEquals, 1, 1.0), "true"},
      {Apply(kStrictEquals, 1, "1"), "false"},
      {Apply(kStrictEquals, kNull, kUndefined), "false"},
      {Apply(kLess2, "10", "9"), "true"},
      {Apply(kLess2, "10", 9), "false"},
      {Apply(kLess2, kNaN, 1), "undefined"},
      {Apply(kLess2, kObject, 1), "false"},
      {Apply(kLess, kNaN, 1), "false"},
      {Apply(kGreater, 2, 1), "true"},
      {Apply(kStringEquals, 1, "1"), "1i"},
      {Apply(kStringLess, "z", "\xE9"), "true"},
      {Apply(kStringGreater, 9, 10), "true"},
      {Apply(kInstanceOf, kObject, kFunction), "false"},
  });
}

TEST(Operators, LogicAndBits) {
  ExpectValues({
      {Apply(kAnd, "true", kObject), "true"},
      {Apply(kOr, "text", kNaN), "false"},
      {Apply(kNot, -kInf), "false"},
      {Apply(kBitAnd, 6, "3"), "2i"},
      {Apply(kBitOr, 6, 3.9), "7i"},
      {Apply(kBitXor, 6, 3), "5i"},
      {Apply(kBitLShift, -1, 63), "-2147483648i"},
      {Apply(kBitRShift, -8, 1), "-4i"},
      {Apply(kBitURShift, -1, 28), "15i"},
      {Apply(kBitURShift, -1, 0), "-1i"},
  });
}

TEST(Operators, StringsAndConversions) {
  const auto extract = [](int index, int count) {
    return Actions("hello").Then(Apply(kStringExtract, index, count));
  };
  ExpectValues({
      {extract(0, 2), "'he'"},
      {extract(2, 100), "'ello'"},
      {extract(4, -1), "'lo'"},
      {extract(-1, 2), "''"},
      {extract(6, 1), "''"},
      {Apply(kStringAdd, 1, kNull), "'1null'"},
      {Apply(kStringLength, 1.25), "4i"},
      {Apply(kCharToAscii, "\xE9"), "-23i"},
      {Apply(kAsciiToChar, 65), "'A'"},
      {Apply(kAsciiToChar, 321), "''"},
      {Apply(kToInteger, "-7.8"), "-7i"},
      {Apply(kToNumber, kObject), "NaN"},
      {Apply(kToString, ArrayOf({1, ArrayOf({true, kUndefined}), kNull})), "'1,true,,null'"},
      {Apply(kTypeOf, ArrayOf({})), "'object'"},
      {Apply(kTypeOf, Var("this")), "'movieclip'"},
      {Apply(kTypeOf, Var("Math")), "'undefined'"},
      {Apply(kTargetPath, Var("this")), "'_root'"},
      {Apply(kTargetPath, "this"), "undefined"},
      {Apply(kStackSwap, 1, 3).Do(kSubtract), "2i"},
      {Apply(kPushDuplicate, 3).Do(kMultiply), "9i"},
      {Apply(kRandomNumber, 0), "0i"},
  });
}

TEST(Members, OfArraysStringsAndObjects) {
  const Actions a = Var("a");
  ExpectValues({
      {After(Actions().Set("a", ArrayOf({})).SetMember(a, 2, 7), MemberOf(a, "1")), "''"},
      {MemberOf(a, 2.9), "7i"},
      {MemberOf(a, 3), "undefined"},
      {After(Actions().SetMember(a, -1, "named"), MemberOf(a, "-1")), "'named'"},
      {After(Actions().SetMember(a, "LENGTH", 4), MemberOf(a, 3)), "undefined"},
      {After(Actions().Run(Apply(kDelete, a, 2)), a), "[,,,]"},
      {MemberOf(a, "length"), "4i"},
      {MemberOf("four", "length"), "4i"},
      {After(Actions().Set("o", New("Object")).Set("copy", Var("o")).SetMember(Var("copy"), "p", 1),
             MemberOf("o", "P")),
       "1i"},
      {After(Actions().Run(Apply(kDelete, Var("o"), "p")), Var("o.p")), "undefined"},
      {MemberOf(5, "p"), "undefined"},
  });
}

TEST(Members, AreEnumeratedAfterTheChildClipsAndWithoutHiddenOnes) {
  const auto listed = [](const Actions& object, Op op) {
    return Apply(op, object)
        .While(Actions().StoreRegister(0).Then(kNull).Do(kStrictEquals).Do(kNot),
               Actions().PushRegister(0).Do(kTrace));
  };
  const Actions object = ObjectOf({{"a", 1}, {"b", 1}, {"n", 1}, {"_x", 1}, {"~y", 1}});
  EXPECT_THAT(TracesOf(listed(object, kEnumerate2)), ElementsAre("b", "n", "a"));

  const MovieBuilder movie =
      MovieBuilder().DefineSprite(1, MovieBuilder().ShowFrame()).Place({.id = 1, .name = "child"});
  EXPECT_THAT(
      TracesOf(Actions().Set("o", ObjectOf({})).Set("child.v", 1).Then(listed("child", kEnumerate)), movie),
      ElementsAre("v"));
  EXPECT_THAT(TracesOf(listed("_root", kEnumerate), movie), testing::Contains("child"));
}

}  // namespace
}  // namespace reelpane
