/*
 * Computes the script operators on pairs of values and the step by a given amount. Add2, Subtract,
 * Multiply and Divide try two integers first; other operands become doubles, and helpers settle
 * the NaN, zero and infinite cases before the plain C++ operator is used. Comparisons choose a
 * text, numeric or identity rule from the kinds of both operands. The order of the tests matters,
 * since one pair can meet several conditions.
 */
#include "player/script/actions/operators.h"

#include <cmath>

#include "player/script/values/script_object.h"

namespace reelpane {
namespace {

bool BothIntegers(const ScriptValue& a, const ScriptValue& b) { return a.IsInteger() && b.IsInteger(); }

bool EitherIsObject(const ScriptValue& a, const ScriptValue& b) {
  return a.IsObjectKind() || b.IsObjectKind();
}

/// What `value` gives when undefined is added to it.
ScriptValue PlusUndefined(const ScriptValue& value) {
  // A double or a function comes back with its kind unchanged; a boolean does not.
  const bool becomesInteger = value.IsUndefinedOrNull() || value.Is(ValueKind::kBoolean);
  return becomesInteger ? ScriptValue::Integer(value.ToInteger()) : value;
}

/// The sign of a finite factor does not reach an infinite product.
double Product(double a, double b) {
  const double product = a * b;
  // With exactly one infinite factor that factor is returned as it is, so -2 times infinity gives
  // plus infinity. Zero times infinity is already NaN and stays so.
  if (std::isnan(product) || std::isinf(a) == std::isinf(b)) return product;
  return std::isinf(a) ? a : b;
}

/// Division by zero, by NaN and by what is no number at all.
double QuotientByNothing(double dividend) {
  if (std::isnan(dividend) || dividend == 0) return kScriptNaN;
  // The sign of a finite dividend is lost: -5 gives plus infinity, while minus infinity stays
  // negative.
  return std::isinf(dividend) ? dividend : kScriptInfinity;
}

double Quotient(double dividend, double divisor) {
  // A NaN divisor is caught together with zero, so 5 / NaN gives infinity and not NaN.
  if (std::isnan(divisor) || divisor == 0) return QuotientByNothing(dividend);
  if (std::isinf(divisor)) return std::isfinite(dividend) ? 0 : kScriptNaN;
  return std::isinf(dividend) ? dividend : dividend / divisor;
}

}  // namespace

ScriptValue Add2(const ScriptValue& a, const ScriptValue& b) {
  if (BothIntegers(a, b)) return ScriptValue::Integer(WrapAdd(a.ToInteger(), b.ToInteger()));
  // This test precedes the one for undefined, so undefined plus a string joins texts.
  if (a.IsString() || b.IsString()) return StringAdd(a, b);
  if (!EitherIsObject(a, b)) {
    if (a.IsUndefined()) return PlusUndefined(b);
    if (b.IsUndefined()) return PlusUndefined(a);
  }
  return ScriptValue::Number(a.ToNumber() + b.ToNumber());
}

ScriptValue Subtract(const ScriptValue& a, const ScriptValue& b) {
  if (BothIntegers(a, b)) return ScriptValue::Integer(WrapSub(a.ToInteger(), b.ToInteger()));
  return ScriptValue::Number(a.ToNumber() - b.ToNumber());
}

ScriptValue Multiply(const ScriptValue& a, const ScriptValue& b) {
  if (BothIntegers(a, b)) return ScriptValue::Integer(WrapMul(a.ToInteger(), b.ToInteger()));
  const double product = Product(a.ToNumber(), b.ToNumber());
  const bool byNothing = a.IsUndefinedOrNull() || b.IsUndefinedOrNull();
  // Only a zero product turns into an integer; a NaN or infinite one is kept.
  return byNothing && product == 0 ? ScriptValue::Integer(0) : ScriptValue::Number(product);
}

ScriptValue Divide(const ScriptValue& a, const ScriptValue& b) {
  if (BothIntegers(a, b) && b.ToInteger() != 0) {
    // The 64-bit dividend matters for -2147483648 / -1, whose quotient does not fit in 32 bits.
    // Integer division drops the fraction, so 7 / 2 gives 3.
    return ScriptValue::Integer(static_cast<int32_t>(int64_t{a.ToInteger()} / b.ToInteger()));
  }
  // The comparison is false for NaN as well as for 0, so both divisors go on to Quotient.
  if (a.IsUndefinedOrNull() && std::abs(b.ToNumber()) > 0) return ScriptValue::Integer(0);
  return ScriptValue::Number(Quotient(a.ToNumber(), b.ToNumber()));
}

ScriptValue Modulo(const ScriptValue& a, const ScriptValue& b) {
  const double dividend = a.ToNumber();
  const double divisor = b.ToNumber();
  if (!std::isfinite(dividend) || divisor == 0) return ScriptValue::Number(kScriptNaN);
  if (std::isinf(divisor)) return ScriptValue::Number(dividend);
  // For -7 and 3 the floor is -3, giving -7 + 9 = 2; for 7 and -3 it gives 7 - 9 = -2.
  return ScriptValue::Number(dividend - std::floor(dividend / divisor) * divisor);
}

ScriptValue Step(const ScriptValue& value, int32_t step) {
  // Relies on the order of ValueKind: each kind up to kInteger is stepped as a wrapping integer.
  if (value.Kind() <= ValueKind::kInteger) return ScriptValue::Integer(WrapAdd(value.ToInteger(), step));
  return ScriptValue::Number(value.ToNumber() + step);
}

ScriptValue Less2(const ScriptValue& a, const ScriptValue& b) {
  if (EitherIsObject(a, b)) return ScriptValue::Boolean(false);
  // Both must be strings; a string beside a number is compared as a number.
  if (a.IsString() && b.IsString()) return ScriptValue::Boolean(CompareTexts(a, b) < 0);
  const double x = a.ToNumber();
  const double y = b.ToNumber();
  return std::isunordered(x, y) ? ScriptValue() : ScriptValue::Boolean(x < y);
}

bool Equals2(const ScriptValue& a, const ScriptValue& b) {
  if (a.IsNumeric() && b.IsNumeric()) return a.ToNumber() == b.ToNumber();
  if (a.IsString() || b.IsString()) return CompareTexts(a, b) == 0;
  if (EitherIsObject(a, b)) return a.Kind() == b.Kind() && a.GetObject() == b.GetObject();
  // Functions, null and undefined all equal one another.
  return !a.IsNumeric() && !b.IsNumeric();
}

bool StrictEquals(const ScriptValue& a, const ScriptValue& b) {
  // Integers and doubles count as one kind here, so integer 1 strictly equals 1.0, while null and
  // undefined differ.
  const auto kindOf = [](const ScriptValue& value) {
    return value.IsInteger() ? ValueKind::kNumber : value.Kind();
  };
  return kindOf(a) == kindOf(b) && Equals2(a, b);
}

int CompareTexts(const ScriptValue& a, const ScriptValue& b) {
  const ScriptString first = a.ToString();
  const ScriptString second = b.ToString();
  // A comparison never looks past the shorter text, so that length is what is charged.
  ChargeBulk(std::min(first.Length(), second.Length()));
  return first.Text().compare(second.Text());
}

ScriptValue StringAdd(const ScriptValue& a, const ScriptValue& b) {
  return ScriptValue::String(a.ToString().Append(b.ToString().Text()));
}

}  // namespace reelpane
