#pragma once

#include "foundation/numeric.h"
#include "player/script/values/script_value.h"

// The operators of the language. Each has rules of its own for operands of mixed kinds, which content
// relies on. Two integers give an integer that wraps at 32 bits.

namespace reelpane {

ScriptValue Add2(const ScriptValue& a, const ScriptValue& b);
ScriptValue Subtract(const ScriptValue& a, const ScriptValue& b);
ScriptValue Multiply(const ScriptValue& a, const ScriptValue& b);
ScriptValue Divide(const ScriptValue& a, const ScriptValue& b);
/// The remainder takes the sign of the divisor.
ScriptValue Modulo(const ScriptValue& a, const ScriptValue& b);
/// Increment and Decrement.
ScriptValue Step(const ScriptValue& value, int32_t step);

/// A boolean, or undefined when the two have no order.
ScriptValue Less2(const ScriptValue& a, const ScriptValue& b);
bool Equals2(const ScriptValue& a, const ScriptValue& b);
bool StrictEquals(const ScriptValue& a, const ScriptValue& b);

/// Compares the texts of both, byte by byte.
int CompareTexts(const ScriptValue& a, const ScriptValue& b);
ScriptValue StringAdd(const ScriptValue& a, const ScriptValue& b);

}  // namespace reelpane
