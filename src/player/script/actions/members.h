#pragma once

#include <optional>

#include "player/script/script_activation.h"

// The member operator of the language, with its rules for arrays and strings.

namespace reelpane {

/// The length of an array or a string, or the scroll position of the field that shows a string.
std::optional<ScriptValue> SpecialProperty(ScriptActivation& scope, const ScriptValue& object,
                                           const ScriptString& name);

/// A string stands for the variable that it names. A missing member is undefined.
ScriptValue GetMember(ScriptActivation& scope, ScriptValue object, const ScriptValue& name);
void SetMember(ScriptActivation& scope, ScriptValue object, const ScriptValue& name, ScriptValue value);

}  // namespace reelpane
