// Constructors, and the methods of plain objects, of the arguments object and of any value.

#include "player/script/actions/calls.h"
#include "player/script/builtins/builtins.h"
#include "player/script/script_runtime.h"
#include "player/script/values/number_text.h"

namespace reelpane {
namespace {

/// Number, Boolean and String take their argument only when it is the only one.
ScriptValue SoleArgument(const BuiltinCall& call) {
  return call.args.Count() == 1 ? call.args[0] : ScriptValue();
}

// A single argument is a length, and any other count gives the elements: array(3) has three
// elements, array(3, 4) holds 3 and 4. A negative length counts as 0.
ScriptValue ConstructArray(const BuiltinCall& call) {
  if (call.args.Count() != 1) return call.args.ToArray();
  const ScriptValue array = ScriptValue::NewObject(ValueKind::kArray);
  if (array.GetObject()) array.GetObject()->SetElementCount(std::max(call.args[0].ToInteger(), 0));
  return array;
}

// The first argument becomes element 0, which is where WrappedValue looks for it.
ScriptValue ConstructObject(const BuiltinCall& call) {
  const ScriptValue object = ScriptValue::NewObject();
  if (object.GetObject() && call.args.Count() > 0) object.GetObject()->AppendElement(call.args[0]);
  return object;
}

ScriptValue ConstructColor(const BuiltinCall& call) {
  const ScriptValue color = ScriptValue::NewObject(ValueKind::kColor);
  if (color.GetObject()) color.GetObject()->SetProperty(call.args[0], "clip");
  return color;
}

// The receiver must hold an object. Only a sole element counts as the wrapped value, so object(5)
// gives 5, and an object with none or several gives undefined.
ScriptValue WrappedValue(const BuiltinCall& call) {
  const std::span<const ScriptValue> elements = call.self.GetObject()->Elements();
  return elements.size() == 1 ? elements.front().Read() : ScriptValue();
}

// A radix outside 2 to 36 falls back to decimal. Decimal keeps the value's own text, while another
// radix goes through ToInteger: 5 in radix 2 gives 101.
ScriptValue TextInRadix(const BuiltinCall& call) {
  const int32_t radix = call.args.IntegerOr(0, 10);
  const bool decimal = radix == 10 || radix < 2 || radix > 36;
  return ScriptValue::String(decimal ? call.self.ToString() : IntegerToText(call.self.ToInteger(), radix));
}

// A numeric receiver is returned as it is, so an integer is not turned into a double.
ScriptValue NumericValue(const BuiltinCall& call) {
  return call.self.IsNumeric() ? call.self : ScriptValue::Number(call.self.ToNumber());
}

// Calls the function that the receiver keeps under the given name, with the arguments of this
// call. The result is undefined when there is no such property or the scope is not that of a call.
ScriptValue CallMember(const BuiltinCall& call, const ScriptString& name) {
  const ScriptValue* function = call.self.GetObject()->FindProperty(name);
  if (!function || !call.scope.IsCall()) return {};
  return CallFunction(call.scope, function->Read(), call.args, nullptr).value;
}

}  // namespace

// The number, boolean and string entries return plain values instead of objects. Given no argument
// or more than one, they convert undefined.
const BuiltinTable& Constructors() {
  static const BuiltinTable table{
      {"number", [](const BuiltinCall& call) { return ScriptValue::Number(SoleArgument(call).ToNumber()); }},
      {"boolean",
       [](const BuiltinCall& call) { return ScriptValue::Boolean(SoleArgument(call).ToBoolean()); }},
      {"string", [](const BuiltinCall& call) { return ScriptValue::String(SoleArgument(call).ToString()); }},
      {"date", ConstructDate},
      {"color", ConstructColor},
      {"movieclip", [](const BuiltinCall&) { return ScriptValue::NewObject(ValueKind::kMovieClip); }},
      {"array", ConstructArray},
      {"object", ConstructObject},
  };
  return table;
}

const BuiltinTable& ObjectMethods() {
  static const BuiltinTable table{
      {"toString", [](const BuiltinCall& call) { return ScriptValue::String(call.self.ToString()); }},
      {"valueOf", WrappedValue},
  };
  return table;
}

const BuiltinTable& ValueMethods() {
  static const BuiltinTable table{{"toString", TextInRadix}, {"valueOf", NumericValue}};
  return table;
}

const BuiltinTable& ArgumentsMethods() {
  static const BuiltinTable table{
      {"caller", [](const BuiltinCall& call) { return CallMember(call, "caller"); }},
      {"callee", [](const BuiltinCall& call) { return CallMember(call, "callee"); }},
  };
  return table;
}

}  // namespace reelpane
