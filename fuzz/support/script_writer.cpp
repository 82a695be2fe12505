/*
 * Writes random ActionScript byte code by recursive choice. Statement picks an assignment, a call,
 * a timeline action or a Control block, and these draw their operands from Expression, Object,
 * MethodCall and Literal. The depth falls with each nested level, and at 0 the choices that go
 * deeper drop out, so the recursion ends. Names come from the word lists, which Vocabulary also
 * gives out for dictionaries. C++ leaves the order of function arguments open, so another compiler
 * may turn the same dice into another script.
 */
#include "fuzz/support/script_writer.h"

#include <limits>

namespace reelpane::fuzz {
namespace {

using enum Op;

const Words kVariables = Split("a b c d f g");
const Words kClips = Split("clip other clip.inner copy this _root _parent _level0 /clip ../other clip/inner");
const Words kClasses = Split("Array Object String Number Boolean Date Color MovieClip f g");
// The repeated f and g raise their odds: 4 of the 15 draws call a function that the script may
// have defined itself.
const Words kFunctions = Split(
    "parseFloat parseInt isFinite isNaN Boolean Date updateAfterEvent escape unescape __SelectTab__ "
    "__GetSelectedTab__ f g f g");
const Words kMembers = Split(
    "_x _y _root _parent _alpha _currentframe _droptarget _focusrect _framesloaded _height _name _rotation "
    "_target "
    "_totalframes _url _visible _width _xmouse _xscale _ymouse _yscale _quality length prototype __proto__ "
    "constructor callee caller arguments scroll maxscroll toString valueOf x y ra ab clip inner 0 1 a f PI "
    "TAB "
    "_date0 _date1 __dicLookup __TabEventCallBackName__ ~GlintPlayer~ ~Library [LinkageFieldExport] "
    "$version Infinity NaN xMin xMax yMin yMax BACKSPACE CAPSLOCK CONTROL DELETEKEY DOWN END ENTER ESCAPE "
    "HOME INSERT LEFT PGDN PGUP RIGHT SHIFT SPACE UP");
const Words kTexts = Split(
    "|two|leaf|symbol|button|copy|child.swf|self.swf|vars.txt|photo.jpg|none.swf|FSCommand:go|a=1,b='x'|"
    "FSCommand:KVQJavaScript|f(1,'x',-2.5,y)|Target(a);g()|/clip:a|clip:two|/:2|_root.a.b|a.scroll|..|/"
    "|,|0x1F|"
    "1e400|-12.5e-3|%C3%A9%4|\xC3\xA9\xFF|<b>ab c</b><br>a<p align='right'>b c a b c a b c</p>|_level1|"
    "-Infinity| 0x10 |true|null|undefined",
    '|');

struct BuiltIn {
  Words holders;  ///< Variables that hold such an object; without any, one is made.
  // Read only when holders is empty.
  std::string className;
  Words methods;
};

// Stands below kClips because it copies that list during start-up, when the globals of a file are
// set up from top to bottom. MethodCall picks evenly among the nine entries, so a Color method,
// one of four, comes up more often than a String method, one of fourteen. Two entries for clips
// double their share.
const BuiltIn kBuiltIns[] = {
    {{}, "Array", Split("concat join pop push reverse shift slice sort splice toString unshift")},
    {{},
     "String",
     Split(
         "fromCharCode charAt charCodeAt concat indexOf lastIndexOf slice split substr substring toLowerCase "
         "toUpperCase toString valueOf")},
    {{},
     "Date",
     Split(
         "getDate getDay getFullYear getHours getMilliseconds getMinutes getMonth getSeconds getTime "
         "getTimezoneOffset getUTCDate getUTCDay getUTCFullYear getUTCHours getUTCMilliseconds getUTCMinutes "
         "getUTCMonth getUTCSeconds getYear setDate setFullYear "
         "setHours "
         "setMilliseconds setMinutes setMonth setSeconds setTime setUTCDate setUTCFullYear setUTCHours "
         "setUTCMilliseconds setUTCMinutes setUTCMonth setUTCSeconds setYear toString UTC valueOf")},
    {{}, "Color", Split("getRGB getTransform setRGB setTransform")},
    {{}, "Number", Split("toString valueOf")},
    {{"Math"},
     "",
     Split("abs acos asin atan atan2 ceil cos exp floor log pow random round sin sqrt tan max min")},
    {Split("Key Mouse String Date"), "",
     Split("getAscii getCode isDown isToggled hide show fromCharCode UTC")},
    {kClips, "",
     Split("getBounds getBytesLoaded getBytesTotal getURL globalToLocal hitTest localToGlobal startDrag "
           "stopDrag "
           "valueOf toString f g")},
    {kClips, "",
     Split("attachMovie duplicateMovieClip gotoAndPlay gotoAndStop loadMovie loadVariables nextFrame play "
           "prevFrame "
           "removeMovieClip stop swapDepths unloadMovie goto")},
};

// Expression pushes one operand for these and two for kBinary, so an operator has to stand in the
// list that fits the number of values it takes from the stack.
constexpr Op kUnary[] = {kNot,         kStringLength, kToInteger, kGetVariable, kRandomNumber,
                         kCharToAscii, kAsciiToChar,  kDelete2,   kTypeOf,      kTargetPath,
                         kToNumber,    kToString,     kIncrement, kDecrement};
constexpr Op kBinary[] = {kAdd,        kSubtract,  kMultiply,     kDivide,    kEquals,        kLess,
                          kAnd,        kOr,        kStringEquals, kStringAdd, kStringLess,    kModulo,
                          kAdd2,       kLess2,     kEquals2,      kBitAnd,    kBitOr,         kBitXor,
                          kBitLShift,  kBitRShift, kBitURShift,   kGreater,   kStringGreater, kStrictEquals,
                          kInstanceOf, kGetMember, kDelete};

constexpr int kIntegers[] = {-1, 255, 16384, 65536, 1'000'000, -16384, INT32_MAX, INT32_MIN};
// Edge cases of a double: 1e-320 lies below the normal range, 4294967296 is one more than 32 bits
// hold, 8.64e15 is the largest time of a Date, and 1e308 is close to the largest finite value.
constexpr double kNumbers[] = {0.5,
                               -0.0,
                               1e-320,
                               4294967296.0,
                               8.64e15,
                               -1e19,
                               3e38,
                               1e308,
                               std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()};
constexpr size_t kPropertyCount = 23;

}  // namespace

Words ScriptWriter::Vocabulary() {
  Words all;
  const auto add = [&](const Words& words) { all.insert(all.end(), words.begin(), words.end()); };
  for (const Words* words : {&kClips, &kClasses, &kFunctions, &kMembers, &kTexts}) add(*words);
  for (const BuiltIn& builtIn : kBuiltIns) add(builtIn.methods);
  return all;
}

Actions ScriptWriter::Statements(size_t count, int depth) {
  Actions all;
  while (count-- > 0) all.Then(Statement(depth));
  return all;
}

Actions ScriptWriter::Statement(int depth) {
  // Draws 9 to 11 lead to Control and exist only above depth 0, so the depth that Control gets is
  // at least 0.
  switch (dice_.Below(depth > 0 ? 12 : 9)) {
    case 0:
    case 1:
      return Actions().Set(dice_.Pick(kVariables), Expression(depth));
    case 2:
      // Picks a list first and then a word from it, so a word of the short kClips is likelier than
      // one of the long kMembers.
      return Actions().Set(dice_.Pick(*dice_.Pick({&kMembers, &kClips, &kTexts})), Expression(depth));
    case 3:
      return Actions().SetMember(Object(depth), dice_.Pick(kMembers), Expression(depth));
    case 4:
      return Actions().SetMember(Object(depth), Expression(0), Object(depth));
    case 5:
      return Actions().Local(dice_.Pick(kVariables), MethodCall(depth));
    case 6:
      return Actions().Trace(MethodCall(depth));
    case 7:
    case 8:
      return TimelineAction(depth);
    default:
      return Control(depth - 1);
  }
}

Actions ScriptWriter::Control(int depth) {
  const Actions body = Statements(1 + dice_.Below(3), depth);
  switch (dice_.Below(7)) {
    case 0:
      return Actions().If(Expression(depth), body);
    case 1:
      // The 3 stands twice so that half the loops stay short. Nested loops multiply: two of 300
      // rounds run the inner body 90,000 times.
      return Actions().For("i", dice_.Pick({3, 3, 20, 300}), body);
    case 2:
      return Actions().With(Object(depth), body);
    case 3:
      return Actions().SetTarget(dice_.Pick(kClips)).Then(body).SetTarget("");
    case 4:
      return Actions().SetMember(Object(depth), dice_.Pick(kMembers), Actions().Function("", {"a"}, body));
    default:
      // Draws 5 and 6 both end here. The events of the stage call f and g with one argument, which
      // arrives in b, while c stays undefined.
      return Actions().Function(dice_.Pick({"f", "g"}), {"b", "c"}, Actions(body).Return(Expression(depth)));
  }
}

Actions ScriptWriter::TimelineAction(int depth) {
  const Actions clip = dice_.OneIn(3) ? Object(depth) : dice_.Pick(kClips);
  const auto small = static_cast<uint8_t>(dice_.Below(5));
  switch (dice_.Below(14)) {
    case 0:
      return Actions().Do(dice_.Pick({kNextFrame, kPrevFrame, kPlay, kStop, kEndDrag}));
    case 1:
      // A 0 goes to the label, so GotoFrame gets 1 to 4.
      return small ? Actions().GotoFrame(small) : Actions().GoToLabel("two");
    case 2:
      return Expression(0).Do(dice_.Pick({kGotoFrame2, kCall, kWaitForFrame2}), {small});
    case 3:
      return Actions().GetUrl2(dice_.Pick(kTexts), clip);
    case 4:
      return Actions().GetUrl2(dice_.Pick({"child.swf", "self.swf", "vars.txt"}), clip);
    case 5:
      return Actions().GetUrl(dice_.Pick(kTexts), dice_.Pick(kTexts));
    case 6:
      return Actions(clip)
          .Then(static_cast<int>(dice_.Below(kPropertyCount)))
          .Then(Literal())
          .Do(kSetProperty);
    case 7:
      return Actions(clip).Then(dice_.Pick(kClips)).Then(Literal()).Do(kCloneSprite);
    case 8:
      return Actions(clip).Do(dice_.Pick({kRemoveSprite, kSetTarget2, kEnumerate, kEnumerate2}));
    case 9:
      // The drag takes the target from the top of the stack, then the lock flag and the limit
      // flag, and reads the four edges only if the limit is set. A small of 3 sets both flags,
      // while with 0 or 1 the edges stay behind on the stack.
      return Literal().Then(Literal()).Then(9).Then(50).Then(small > 1).Then(small % 2).Then(clip).Do(
          kStartDrag);
    case 10:
      // kPop clears the value away, but the other two leave it on the stack for the statements
      // that follow.
      return Expression(depth).StoreRegister(small).Do(dice_.Pick({kPop, kPushDuplicate, kStackSwap}));
    case 11:
      return Actions().Run(
          MethodOf(Var(dice_.Pick(kClips)), "attachMovie",
                   {dice_.Pick({"leaf", "symbol", "button"}), dice_.Pick(kClips), Literal()}));
    case 12:
      return Actions().Run(MethodOf(Object(0), dice_.Pick({"removeMovieClip", "unloadMovie"})));
    default:
      // The bytes are the frame number, low byte first, and the count 1: while that frame is not
      // loaded, the next action is skipped.
      return Actions().Do(kWaitForFrame, {small, 0, 1});
  }
}

Actions ScriptWriter::Expression(int depth) {
  // The test reads the old depth, and the cases use the lowered one. At depth 0 only draws 0 to 3
  // remain: a literal, a variable or an Object that does not nest.
  switch (dice_.Below(depth-- > 0 ? 13 : 4)) {
    case 0:
    case 1:
      return Literal();
    case 2:
      return Var(dice_.Pick(kVariables));
    case 3:
    case 4:
      // Undoes the decrement, because Object lowers the depth itself.
      return Object(depth + 1);
    case 5:
      return Apply(dice_.Pick(kUnary), Expression(depth));
    case 6:
      return Apply(dice_.Pick(kBinary), Expression(depth), Expression(depth));
    case 7:
      return MemberOf(Object(depth), dice_.Pick(kMembers));
    case 8:
      return CallOf(dice_.Pick(kFunctions), Arguments(depth));
    case 9:
      return Apply(kGetProperty, dice_.Pick(kClips), static_cast<int>(dice_.Below(kPropertyCount)));
    case 10:
      return Expression(depth).Then(Literal()).Then(Literal()).Do(kStringExtract);
    default:
      return MethodCall(depth);
  }
}

Actions ScriptWriter::MethodCall(int depth) {
  const BuiltIn& builtIn = kBuiltIns[dice_.Below(std::size(kBuiltIns))];
  // In one of three draws the object is any variable, so the method may meet a value that does not
  // have it.
  const Actions object = dice_.OneIn(3)            ? Var(dice_.Pick(kVariables))
                         : builtIn.holders.empty() ? New(builtIn.className, Arguments(0))
                                                   : Var(dice_.Pick(builtIn.holders));
  // A depth of 0 passes -1 on, which Expression and Object treat like 0.
  return MethodOf(object, dice_.Pick(builtIn.methods), Arguments(depth - 1));
}

Actions ScriptWriter::Object(int depth) {
  switch (dice_.Below(depth-- > 0 ? 10 : 5)) {
    case 0:
    case 1:
      return Var(dice_.Pick(kVariables));
    case 2:
    case 3:
      return Var(dice_.Pick(kClips));
    case 4:
      return Var(dice_.OneIn(2) ? dice_.Pick(kClasses) : dice_.Pick(kMembers));
    case 5:
      return ArrayOf(Arguments(depth));
    case 6:
      return ObjectOf({{dice_.Pick(kMembers), Expression(depth)}, {"x", Literal()}, {"y", Literal()}});
    case 7:
      // Follows the stack order of kNewMethod: the argument, the number of arguments, the object,
      // and the method name on top.
      return Literal().Then(1).Then(Object(depth)).Then(dice_.Pick(kClasses)).Do(kNewMethod);
    default:
      return New(dice_.Pick(kClasses), Arguments(depth));
  }
}

Actions ScriptWriter::Literal() {
  switch (dice_.Below(10)) {
    case 0:
      return dice_.Pick(kIntegers);
    case 1:
      return dice_.Pick(kNumbers);
    case 2:
    case 3:
      return dice_.Pick(kTexts);
    case 4:
      return dice_.Pick(dice_.OneIn(2) ? kClips : kMembers);
    case 5:
      return dice_.Pick(
          {NullValue(), UndefinedValue(), Actions(true), Actions().PushRegister(1), Actions().Do(kGetTime)});
    default:
      // Draws 6 to 9 end here and give -2 to 5.
      return static_cast<int>(dice_.Below(8)) - 2;
  }
}

Actions::List ScriptWriter::Arguments(int depth) {
  Actions::List arguments(dice_.Pick({0, 1, 1, 1, 2, 2, 3, 3, 7}));
  // Seven is the only count above 3, and its arguments are made at depth 0 to keep long calls from
  // growing large.
  for (Actions& argument : arguments) argument = Expression(arguments.size() > 3 ? 0 : depth);
  return arguments;
}

}  // namespace reelpane::fuzz
