#pragma once

#include "player/script/script_activation.h"

// Calls. Each takes the count and the arguments from the stack, whatever becomes of it, and has one result.

namespace reelpane {

struct CallResult {
  ScriptValue value;
  bool found = true;      ///< There was something to call.
  bool completed = true;  ///< It ran to its end.
};

/// Calls a function or what a name stands for: a method of the current clip, a global function, or the
/// function in that variable, in this order.
CallResult CallFunction(ScriptActivation& scope, const ScriptValue& callee);
/// The same, where `hint` is kept from one call to the next of the same action (see GetVariableByPath).
CallResult CallFunction(ScriptActivation& scope, const ScriptValue& callee, uint32_t& hint);
/// The same without clip methods, and with `self`, unless that is null, as `this`.
CallResult CallFunction(ScriptActivation& scope, const ScriptValue& callee, const Arguments& args,
                        const ScriptValue* self);
/// Built-in methods win over members. A missing method gives false.
CallResult CallMethod(ScriptActivation& scope, ScriptValue object, const ScriptString& name);
/// Undefined for a class that is neither built in nor a variable.
ScriptValue Construct(ScriptActivation& scope, const ScriptValue& className);
/// Constructs with the function that is the member `name` of `object`, or `object` itself when the name is
/// empty. Undefined when that is not a function.
ScriptValue ConstructMember(ScriptActivation& scope, const ScriptValue& object, const ScriptString& name);

}  // namespace reelpane
