/*
 * Implements the methods of script arrays on the element storage behind the receiver. Push,
 * unshift, splice, pop, shift and reverse change the receiver itself, while concat, slice and sort
 * fill a new array. NewArray can return a value without an object, so code that goes on to use a
 * new array checks for that or goes through ElementsOf, which then gives an empty span.
 */
#include <algorithm>

#include "player/script/actions/calls.h"
#include "player/script/actions/operators.h"
#include "player/script/builtins/builtins.h"
#include "player/script/script_runtime.h"

namespace reelpane {
namespace {

/// Only an array that has its object is offered these methods.
ScriptObject& ArrayOf(const BuiltinCall& call) { return *call.self.GetObject(); }

int32_t LengthOf(const BuiltinCall& call) { return static_cast<int32_t>(ArrayOf(call).Elements().size()); }

std::span<ScriptValue> ElementsOf(const ScriptValue& array) {
  return array.GetObject() ? array.GetObject()->Elements() : std::span<ScriptValue>();
}

ScriptValue NewArray(std::span<const ScriptValue> elements) {
  ScriptValue array = ScriptValue::NewObject(ValueKind::kArray);
  if (array.GetObject()) array.GetObject()->InsertElements(0, elements);
  return array;
}

void InsertArguments(const BuiltinCall& call, size_t position, size_t first) {
  // The temporary array lives until the end of this statement, which keeps the span into it valid.
  // Inserting all arguments at once keeps their order: unshift(a, b) puts a before b.
  ArrayOf(call).InsertElements(position, ElementsOf(call.args.ToArray(ValueKind::kArray, first)));
}

ScriptValue TakeElement(const BuiltinCall& call, int32_t index) {
  // Without this test, pop on an empty array would read index -1.
  if (LengthOf(call) == 0) return {};
  // The value is read out before the removal, as its slot is gone afterwards.
  const ScriptValue element = ArrayOf(call).Elements()[index].Read();
  ArrayOf(call).RemoveElements(index, 1);
  return element;
}

ScriptValue Concat(const BuiltinCall& call) {
  ScriptValue result = NewArray(ArrayOf(call).Elements());
  ScriptObject* array = result.GetObject();
  for (size_t i = 0; array && i < call.args.Count(); ++i) {
    ScriptValue argument = call.args[i];
    // An array argument is spread by one level, any other value is added as a single element: [0]
    // with 1 and [2, 3] gives [0, 1, 2, 3].
    array->InsertElements(array->Elements().size(),
                          argument.Is(ValueKind::kArray) ? ElementsOf(argument) : std::span(&argument, 1));
  }
  return result;
}

ScriptValue Join(const BuiltinCall& call) {
  return ScriptValue::String(call.self.Join(call.args.TextOr(0, ",").Text()));
}

ScriptValue Push(const BuiltinCall& call) {
  for (size_t i = 0; i < call.args.Count(); ++i) ArrayOf(call).AppendElement(call.args[i]);
  return ScriptValue::Integer(LengthOf(call));
}

ScriptValue Unshift(const BuiltinCall& call) {
  InsertArguments(call, 0, 0);
  return ScriptValue::Integer(LengthOf(call));
}

ScriptValue Reverse(const BuiltinCall& call) {
  // A reversal swaps half as many pairs as there are elements, so 7 elements cost 3 steps.
  ChargeSteps(LengthOf(call) / 2);
  std::ranges::reverse(ArrayOf(call).Elements());
  return call.self;
}

ScriptValue Slice(const BuiltinCall& call) {
  const int32_t length = LengthOf(call);
  // With length 5, slice(-3, -1) becomes start 2 and end 4. A start still negative after this
  // gives an empty array and is not moved to 0.
  const auto fromEnd = [length](int32_t index) { return index < 0 ? index + length : index; };
  const int32_t start = fromEnd(call.args.IntegerOr(0, 0));
  const int32_t end = std::min(fromEnd(call.args.IntegerOr(1, length)), length);
  if (start < 0 || start >= end) return NewArray({});
  return NewArray(ArrayOf(call).Elements().subspan(start, end - start));
}

ScriptValue Splice(const BuiltinCall& call) {
  const int32_t length = LengthOf(call);
  int32_t start = call.args.IntegerOr(0, 0);
  // Without a count, all from start on is meant. The 64-bit difference cannot overflow for an
  // extreme start. With length 5, start -2 gives 7, which is cut to 2 below, and start 8 gives -3,
  // which returns undefined.
  int32_t count = call.args.IntegerOr(1, SaturateToInt(int64_t{length} - start));
  if (count < 0) return {};
  start = std::clamp(start < 0 ? start + length : start, 0, length);
  count = std::min(count, length - start);

  // The removed part is copied first; the new elements then go in where it was.
  const ScriptValue removed = NewArray(ArrayOf(call).Elements().subspan(start, count));
  ArrayOf(call).RemoveElements(start, count);
  if (call.args.Count() > 2) InsertArguments(call, start, 2);
  return removed;
}

/// A selection sort of a copy. Scripts can tell, from the calls of their function and the order of equals.
ScriptValue Sort(const BuiltinCall& call) {
  const ScriptValue compare = call.args[0];
  const auto precedes = [&](const ScriptValue& a, const ScriptValue& b) {
    if (compare.IsUndefined()) return Less2(a, b).ToBoolean();
    ScriptStack& stack = call.scope.Stack();
    const ScriptStack::Frame frame(stack);
    // The arguments are pushed last one first, with their count on top. A negative result of the
    // script's function means that a comes before b.
    stack.Push(b.Read());
    stack.Push(a.Read());
    stack.Push(ScriptValue::Integer(2));
    return CallFunction(call.scope, compare).value.ToNumber() < 0;
  };

  const ScriptValue sorted = NewArray(ArrayOf(call).Elements());
  const std::span<ScriptValue> elements = ElementsOf(sorted);
  for (auto place = elements.begin(); place != elements.end(); ++place) {
    auto least = place;
    for (auto other = place + 1; other != elements.end(); ++other) {
      // Each comparison costs one unit. When the budget runs out, the copy is returned partly
      // sorted.
      if (!WorkBudget::Spend(1)) return sorted;
      // Only a strictly smaller element replaces the least, so the first of equals is chosen. The
      // swap can still reorder equals: 2a, 2b, 1 becomes 1, 2b, 2a.
      if (precedes(*other, *least)) least = other;
    }
    place->Swap(*least);
  }
  return sorted;
}

}  // namespace

const BuiltinTable& ArrayMethods() {
  static const BuiltinTable table{
      {"concat", Concat},
      {"join", Join},
      {"pop", [](const BuiltinCall& call) { return TakeElement(call, LengthOf(call) - 1); }},
      {"push", Push},
      {"reverse", Reverse},
      {"shift", [](const BuiltinCall& call) { return TakeElement(call, 0); }},
      {"slice", Slice},
      {"sort", Sort},
      {"splice", Splice},
      {"toString", [](const BuiltinCall& call) { return ScriptValue::String(call.self.ToString()); }},
      {"unshift", Unshift},
  };
  return table;
}

}  // namespace reelpane
