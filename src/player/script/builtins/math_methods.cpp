/*
 * Offers C math functions to scripts as a table of builtins. Unary and Binary take the function as
 * a template argument, so their wrappers capture nothing; a wrapper converts the arguments to
 * numbers and returns a number. Pow, Round, Max and Min are defined here because their edge cases
 * differ from the library's.
 */
#include <cmath>
#include <limits>

#include "foundation/random.h"
#include "player/script/builtins/builtins.h"

namespace reelpane {
namespace {

template <double (*kFunction)(double)>
Builtin Unary(const char* name) {
  return {name,
          [](const BuiltinCall& call) { return ScriptValue::Number(kFunction(call.args[0].ToNumber())); }, 1};
}

template <double (*kFunction)(double, double)>
Builtin Binary(const char* name) {
  const auto run = [](const BuiltinCall& call) {
    return ScriptValue::Number(kFunction(call.args[0].ToNumber(), call.args[1].ToNumber()));
  };
  return {name, run, 2};
}

// Infinity raised to the largest double is NaN here, where std::pow gives infinity.
double Pow(double x, double y) {
  return std::isinf(x) && y == std::numeric_limits<double>::max() ? kScriptNaN : std::pow(x, y);
}

/// Halves round away from zero, and nothing rounds to negative zero.
double Round(double x) { return x > 0 ? std::floor(x + 0.5) : 0 - std::floor(0.5 - x); }

// A comparison with NaN is false, so the second argument is returned whenever either is NaN. Min
// behaves alike.
double Max(double x, double y) { return y <= x ? x : y; }

double Min(double x, double y) { return x <= y ? x : y; }

}  // namespace

const BuiltinTable& MathMethods() {
  static const BuiltinTable table{
      Unary<::fabs>("abs"),
      Unary<::acos>("acos"),
      Unary<::asin>("asin"),
      Unary<::atan>("atan"),
      Binary<::atan2>("atan2"),
      Unary<::ceil>("ceil"),
      Unary<::cos>("cos"),
      Unary<::exp>("exp"),
      Unary<::floor>("floor"),
      Unary<::log>("log"),
      Binary<Pow>("pow"),
      {"random", [](const BuiltinCall&) { return ScriptValue::Number(RandomUnit()); }},
      Unary<Round>("round"),
      Unary<::sin>("sin"),
      Unary<::sqrt>("sqrt"),
      Unary<::tan>("tan"),
      Binary<Max>("max"),
      Binary<Min>("min"),
  };
  return table;
}

}  // namespace reelpane
