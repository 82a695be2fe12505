/*
 * Runs the actions that turn values on the script stack into other values. Plain functions hold
 * the rule of each operator; Unary and Binary pop the operands, call the function and push its
 * result, which the ToValue overloads wrap as a script value. Actions that do not fit this shape,
 * such as one with three operands or one that pushes two values, handle the stack themselves.
 * ValueActions hands out the table that ties action codes to handlers.
 */
#include "foundation/clock.h"
#include "foundation/random.h"
#include "player/script/actions/handlers.h"
#include "player/script/actions/operators.h"
#include "player/script/script_runtime.h"

namespace reelpane {
namespace {

using Operand = const ScriptValue&;

// The C++ return type of an operator picks the overload, and so the kind of value a script sees.
// Changing bool to int32_t in an operator changes its result from a boolean to an integer.
ScriptValue ToValue(ScriptValue value) { return value; }
ScriptValue ToValue(bool truth) { return ScriptValue::Boolean(truth); }
ScriptValue ToValue(int32_t integer) { return ScriptValue::Integer(integer); }
ScriptValue ToValue(double number) { return ScriptValue::Number(number); }
ScriptValue ToValue(ScriptString text) { return ScriptValue::String(std::move(text)); }

template <auto kOperator>
void Unary(ScriptActivation& scope) {
  scope.Stack().Push(ToValue(kOperator(scope.Stack().Pop())));
}

template <auto kOperator>
void Binary(ScriptActivation& scope) {
  // The second operand lies on top and has to be popped first. With 5 pushed before 3, Subtract
  // receives a = 5 and b = 3 and leaves 2.
  const ScriptValue b = scope.Stack().Pop();
  const ScriptValue a = scope.Stack().Pop();
  scope.Stack().Push(ToValue(kOperator(a, b)));
}

// Unlike Add2, this always adds as doubles: strings are not joined and two integers do not wrap.
double Add(Operand a, Operand b) { return a.ToNumber() + b.ToNumber(); }
bool Equals(Operand a, Operand b) { return a.ToNumber() == b.ToNumber(); }
// A NaN on either side gives false here, where Less2 gives undefined.
bool Less(Operand a, Operand b) { return a.ToNumber() < b.ToNumber(); }
// Swapping the operands keeps the rules of Less2: false with an object, undefined when there is no
// order.
ScriptValue Greater(Operand a, Operand b) { return Less2(b, a); }
ScriptValue Increment(Operand value) { return Step(value, 1); }
ScriptValue Decrement(Operand value) { return Step(value, -1); }

// Binary has popped both operands by now, so a false first one only spares the conversion of the
// second.
bool And(Operand a, Operand b) { return a.ToBoolean() && b.ToBoolean(); }
bool Or(Operand a, Operand b) { return a.ToBoolean() || b.ToBoolean(); }
bool Not(Operand value) { return !value.ToBoolean(); }
/// There are no classes to be an instance of.
bool InstanceOf(Operand, Operand) { return false; }

int32_t BitAnd(Operand a, Operand b) { return a.ToInteger() & b.ToInteger(); }
int32_t BitOr(Operand a, Operand b) { return a.ToInteger() | b.ToInteger(); }
int32_t BitXor(Operand a, Operand b) { return a.ToInteger() ^ b.ToInteger(); }
// C++ does not define a shift by 32 or more, so only the low five bits of the count are used: 33
// shifts by 1, and -1 by 31.
int32_t BitLShift(Operand a, Operand b) { return a.ToInteger() << (b.ToInteger() & 31); }
int32_t BitRShift(Operand a, Operand b) { return a.ToInteger() >> (b.ToInteger() & 31); }
int32_t BitURShift(Operand a, Operand b) {
  // The unsigned type makes zeros come in from the left: -1 shifted by 28 gives 15. The result is
  // a signed integer again, so -1 shifted by 0 stays -1.
  return static_cast<int32_t>(static_cast<uint32_t>(a.ToInteger()) >> (b.ToInteger() & 31));
}

// Gives the integer 1 or 0, while StringLess and StringGreater give booleans.
int32_t StringEquals(Operand a, Operand b) { return CompareTexts(a, b) == 0; }
bool StringLess(Operand a, Operand b) { return CompareTexts(a, b) < 0; }
bool StringGreater(Operand a, Operand b) { return CompareTexts(a, b) > 0; }
int32_t StringLength(Operand value) { return static_cast<int32_t>(value.ToString().Length()); }

int32_t CharToAscii(Operand value) {
  const ScriptString text = value.ToString();
  // The first byte is taken as signed, so a byte of 200 gives -56. An empty text gives 0.
  return text.IsEmpty() ? 0 : static_cast<int8_t>(text.Text().front());
}

ScriptString AsciiToChar(Operand value) {
  const int32_t code = value.ToInteger();
  // One byte is made for codes 1 to 255; zero, negative and larger codes give an empty text.
  return code > 0 && code <= 255 ? std::string(1, static_cast<char>(code)) : "";
}

int32_t ToInteger(Operand value) { return value.ToInteger(); }
double ToNumber(Operand value) { return value.ToNumber(); }
ScriptString ToString(Operand value) { return value.ToString(); }
ScriptString TypeOf(Operand value) { return value.TypeName(); }
ScriptValue TargetPath(Operand value) {
  // A value that leads to no clip gives undefined and not an empty text.
  return value.GetInstance() ? ToValue(value.ToString()) : ScriptValue();
}
int32_t RandomNumber(Operand max) { return TruncToInt(RandomUnit() * max.ToInteger()); }

/// The index counts from 1, and 0 is taken as 1. A negative count takes the rest.
void ActionStringExtract(ScriptActivation& scope) {
  // A negative count becomes a huge size_t, which substr cuts down to what is left of the text.
  const auto count = static_cast<size_t>(scope.Stack().Pop().ToInteger());
  const int32_t index = scope.Stack().Pop().ToInteger();
  const ScriptString text = scope.Stack().PopText();
  // Index 2 with count 3 on "hello" starts at 1 and gives "ell". A negative index turns into a
  // huge start, fails the length test below and gives an empty text.
  const auto start = static_cast<size_t>(index >= 1 ? index - 1 : index);
  scope.Stack().Push(ScriptValue::String(start < text.Length() ? text.Text().substr(start, count) : ""));
}

void ActionGetTime(ScriptActivation& scope) {
  WorkBudget::Spend(kWorkPerCall);
  // Milliseconds since startMs; adding 0.5 before truncation rounds to the nearest, so 1500.6
  // gives 1501.
  scope.Stack().Push(ToValue(TruncToInt(Clock::NowSeconds() * 1000 - scope.Runtime().startMs + 0.5)));
}

void ActionPushDuplicate(ScriptActivation& scope) {
  const ScriptValue top = scope.Stack().Pop();
  scope.Stack().Push(top);
  scope.Stack().Push(top);
}

void ActionStackSwap(ScriptActivation& scope) {
  const ScriptValue b = scope.Stack().Pop();
  const ScriptValue a = scope.Stack().Pop();
  // Pushing b first leaves a on top, which is the exchange.
  scope.Stack().Push(b);
  scope.Stack().Push(a);
}

constexpr ActionHandler kHandlers[] = {
    {ActionCode::kAdd, Binary<Add>},
    {ActionCode::kAdd2, Binary<Add2>},
    {ActionCode::kSubtract, Binary<Subtract>},
    {ActionCode::kMultiply, Binary<Multiply>},
    {ActionCode::kDivide, Binary<Divide>},
    {ActionCode::kModulo, Binary<Modulo>},
    {ActionCode::kIncrement, Unary<Increment>},
    {ActionCode::kDecrement, Unary<Decrement>},
    {ActionCode::kEquals, Binary<Equals>},
    {ActionCode::kEquals2, Binary<Equals2>},
    {ActionCode::kStrictEquals, Binary<StrictEquals>},
    {ActionCode::kLess, Binary<Less>},
    {ActionCode::kLess2, Binary<Less2>},
    {ActionCode::kGreater, Binary<Greater>},
    {ActionCode::kInstanceOf, Binary<InstanceOf>},
    {ActionCode::kAnd, Binary<And>},
    {ActionCode::kOr, Binary<Or>},
    {ActionCode::kNot, Unary<Not>},
    {ActionCode::kBitAnd, Binary<BitAnd>},
    {ActionCode::kBitOr, Binary<BitOr>},
    {ActionCode::kBitXor, Binary<BitXor>},
    {ActionCode::kBitLShift, Binary<BitLShift>},
    {ActionCode::kBitRShift, Binary<BitRShift>},
    {ActionCode::kBitURShift, Binary<BitURShift>},
    {ActionCode::kStringEquals, Binary<StringEquals>, 2},
    {ActionCode::kStringLess, Binary<StringLess>, 2},
    {ActionCode::kStringGreater, Binary<StringGreater>, 2},
    {ActionCode::kStringAdd, Binary<StringAdd>, 2},
    {ActionCode::kStringLength, Unary<StringLength>, 1},
    {ActionCode::kStringExtract, ActionStringExtract, 3},
    {ActionCode::kCharToAscii, Unary<CharToAscii>, 1},
    {ActionCode::kAsciiToChar, Unary<AsciiToChar>, 1},
    {ActionCode::kToInteger, Unary<ToInteger>},
    {ActionCode::kToNumber, Unary<ToNumber>},
    {ActionCode::kToString, Unary<ToString>},
    {ActionCode::kTypeOf, Unary<TypeOf>},
    {ActionCode::kTargetPath, Unary<TargetPath>},
    {ActionCode::kRandomNumber, Unary<RandomNumber>},
    {ActionCode::kGetTime, ActionGetTime},
    {ActionCode::kPushDuplicate, ActionPushDuplicate},
    {ActionCode::kStackSwap, ActionStackSwap},
};

}  // namespace

// The table is a constant with static storage, so the span stays valid after the call.
std::span<const ActionHandler> ValueActions() { return kHandlers; }

}  // namespace reelpane
