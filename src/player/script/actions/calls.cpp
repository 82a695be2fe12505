/*
 * Finds what a script call refers to and runs it, either as a built-in from a table or as a script
 * function whose decoded actions run in a new activation. A plain call looks through names, while
 * a method call first tries the table for the value's kind and turns to members last. A member
 * found that way goes on through the CallFunction overload that takes ready arguments, with its
 * holder as `this`. Both constructors run a script function on a new object and give back that
 * object.
 */
#include "player/script/actions/calls.h"

#include "foundation/text.h"
#include "player/display/display_instance.h"
#include "player/script/actions/interpreter.h"
#include "player/script/builtins/builtins.h"
#include "player/script/script_runtime.h"

namespace reelpane {
namespace {

// Arrays, objects and arguments need a live object behind the value. Without one the answer is
// null, and CallMethod goes on to the methods that it tries for values of other kinds.
const BuiltinTable* MethodsOf(const ScriptValue& value) {
  const bool hasObject = value.GetObject();
  switch (value.Kind()) {
    case ValueKind::kString:
      return &StringMethods();
    case ValueKind::kMath:
      return &MathMethods();
    case ValueKind::kMouse:
      return &MouseMethods();
    case ValueKind::kKey:
      return &KeyMethods();
    case ValueKind::kDate:
      return &DateMethods();
    case ValueKind::kColor:
      return &ColorMethods();
    case ValueKind::kArray:
      return hasObject ? &ArrayMethods() : nullptr;
    case ValueKind::kObject:
      return hasObject ? &ObjectMethods() : nullptr;
    case ValueKind::kArguments:
      return hasObject ? &ArgumentsMethods() : nullptr;
    default:
      return nullptr;
  }
}

// The charge comes first, so a refused call pays too. With too few arguments the result is NaN and
// `run` is not entered: a built-in with a minimum of 2 can read both arguments unchecked.
CallResult RunBuiltin(const Builtin& builtin, const BuiltinCall& call) {
  ChargeSteps(kWorkPerCall + call.args.Count());
  if (!call.args.IsComplete()) return {};
  return {call.args.Count() < builtin.minArguments ? ScriptValue::Number(kScriptNaN) : builtin.run(call)};
}

CallResult RunClipMethod(const Builtin& method, const BuiltinCall& call) {
  WorkBudget::Spend(kWorkPerClipOperation);
  // The counted reference keeps the clip alive while the method runs, even if the method removes
  // it. The saver has to exist before Attach changes the target.
  const CountedPtr<DisplayInstance> clip = call.self.GetInstance();
  const TargetSaver saver(call.scope);
  if (clip) call.scope.Attach(clip.Get());
  return RunBuiltin(method, call);
}

/// Inlined, as most calls of script functions come by name.
[[gnu::always_inline]] inline CallResult RunFunction(ScriptActivation& caller, const ScriptValue& function,
                                                     const Arguments& args, const ScriptValue* self) {
  if (!function.Is(ValueKind::kFunction) || !function.GetObject()) return {.found = false};
  auto& body = *static_cast<DecodedActions*>(function.GetObject()->GetCode());
  ChargeSteps(kWorkPerCall + body.Parameters().size());

  ScriptActivation activation(caller, function, args);
  activation.DefineParameters(body.Parameters(), args);
  if (self) {
    activation.SetThis(*self);
    if (DisplayInstance* clip = self->GetInstance()) activation.Attach(clip);
  }

  // The function runs with the pool recorded on it when it was defined, not the one selected now.
  // The caller may be running from the same pools, so its selection is put back before it goes on.
  ConstantPools& pools = body.Pools();
  const int32_t callersPool = pools.Current();
  pools.RestoreFrom(function);
  RunResult result = DoActions(activation, body);
  pools.Select(callersPool);
  return {std::move(result.value), true, result.completed};
}

/// The element that a name made of digits picks from an array or an arguments object, if there is one.
const ScriptValue* ElementAt(const ScriptValue& holder, const ScriptString& name) {
  ScriptObject* list =
      holder.Is(ValueKind::kArray) || holder.Is(ValueKind::kArguments) ? holder.GetObject() : nullptr;
  // Testing the first character keeps names such as "length" away from the elements. In a list of
  // three, "2" picks the last element, while "3" gives null and is then looked up as a member.
  if (!list || name.IsEmpty() || !IsDigit(name.Text().front())) return nullptr;
  const auto index = static_cast<size_t>(ScriptValue::String(name).ToInteger());
  return index < list->Elements().size() ? &list->Elements()[index] : nullptr;
}

/// What a call without an object applies the clip methods to.
ScriptValue CurrentClip(ScriptActivation& scope) {
  // `this` wins even when it is no clip. CallFunction then passes over the clip methods and tries
  // global functions and variables.
  if (const ScriptValue* self = scope.ThisObject()) return *self;
  DisplayInstance* target = scope.GetTargetClip();
  return target ? target->GetSelfValue() : ScriptValue();
}

}  // namespace

CallResult CallFunction(ScriptActivation& scope, const ScriptValue& callee) {
  uint32_t hint = 0;
  return CallFunction(scope, callee, hint);
}

CallResult CallFunction(ScriptActivation& scope, const ScriptValue& callee, uint32_t& hint) {
  const Arguments args(scope.Stack());
  // Most calls name a function of the script's own, which no table of built-ins has reserved.
  if (callee.IsString()) {
    const ScriptString name = callee.ToString();
    // This return skips both tables of built-ins, so a name in either must be reserved to be found
    // from here. It is also the one path that uses the hint.
    if (!name.IsReserved()) return RunFunction(scope, scope.GetVariableByPath(name, hint), args, nullptr);
  }
  if (const Builtin* method = callee.IsString() ? MovieClipMethods().Find(callee.ToString()) : nullptr) {
    const ScriptValue clip = CurrentClip(scope);
    if (clip.Is(ValueKind::kMovieClip)) return RunClipMethod(*method, {scope, clip, args});
  }
  return CallFunction(scope, callee, args, nullptr);
}

CallResult CallFunction(ScriptActivation& scope, const ScriptValue& callee, const Arguments& args,
                        const ScriptValue* self) {
  if (callee.Is(ValueKind::kFunction)) return RunFunction(scope, callee, args, self);
  const ScriptString name = callee.ToString();
  const Builtin* global = GlobalFunctions().Find(name);
  // A global function called with too few arguments is passed over, not answered with NaN: one
  // that needs two and gets one is looked up as a variable instead.
  if (global && args.Count() >= global->minArguments) return RunBuiltin(*global, {scope, {}, args});
  return RunFunction(scope, scope.GetVariableByPath(name), args, self);
}

CallResult CallMethod(ScriptActivation& scope, ScriptValue object, const ScriptString& name) {
  const Arguments args(scope.Stack());
  // Without a name, the object is the function: (expression)(arguments).
  if (name.IsEmpty() && object.Is(ValueKind::kFunction)) return RunFunction(scope, object, args, nullptr);
  const BuiltinTable* methods = MethodsOf(object);
  if (const Builtin* method = methods ? methods->Find(name) : nullptr) {
    return RunBuiltin(*method, {scope, object, args});
  }
  // Clip methods and members work on the dereferenced holder, whereas the built-ins for values
  // receive the object as it was given.
  ScriptValue holder = scope.Dereference(object);
  if (const Builtin* method = holder.Is(ValueKind::kMovieClip) ? MovieClipMethods().Find(name) : nullptr) {
    return RunClipMethod(*method, {scope, holder, args});
  }
  if (const Builtin* method = ValueMethods().Find(name)) return RunBuiltin(*method, {scope, object, args});

  // An element of an array is called as a member is: list[0](arguments).
  const ScriptValue* member = ElementAt(holder, name);
  if (!member) member = holder.GetMember(name);
  CallResult result =
      member ? CallFunction(scope, member->Read(), args, &holder) : CallResult{.found = false};
  if (!result.found) result.value = ScriptValue::Boolean(false);
  return result;
}

ScriptValue Construct(ScriptActivation& scope, const ScriptValue& className) {
  const Arguments args(scope.Stack());
  if (!className.IsString() || !args.IsComplete()) return {};
  const ScriptString name = className.ToString();
  if (const Builtin* constructor = Constructors().Find(name))
    return RunBuiltin(*constructor, {scope, {}, args}).value;
  // Without this check an unknown class would yield an empty object, since the result of the call
  // below is not looked at.
  if (!scope.FindVariable(name).value) return {};

  const ScriptValue object = ScriptValue::NewObject();
  CallFunction(scope, className, args, &object);
  return object;
}

ScriptValue ConstructMember(ScriptActivation& scope, const ScriptValue& object, const ScriptString& name) {
  const Arguments args(scope.Stack());
  if (!args.IsComplete()) return {};
  ScriptValue constructor = object;
  if (!name.IsEmpty()) {
    ScriptValue holder = scope.Dereference(object);
    const ScriptValue* member = holder.GetMember(name);
    constructor = member ? member->Read() : ScriptValue();
  }
  // Only a function value will do here. A member that holds a function's name as a string is not
  // looked up, as it would be in CallMethod.
  if (!constructor.Is(ValueKind::kFunction)) return {};
  const ScriptValue made = ScriptValue::NewObject();
  RunFunction(scope, constructor, args, &made);
  return made;
}

}  // namespace reelpane
