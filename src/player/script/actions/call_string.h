#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "player/script/script_activation.h"

namespace reelpane {

/// A call that the host spells out: [scheme ":" ["//"]] ["Target(" target ")" [";"] ["?"]] name "(" args ")".
/// The scheme and the target are accepted and not used.
struct CallString {
  /// Nothing for a text of another form. The name points into `text`.
  static std::optional<CallString> Parse(std::string_view text);

  std::string_view name;
  /// Integers, numbers with a point, and strings, which are quoted or look like names.
  std::vector<ScriptValue> arguments;
};

/// Calls the method of `object` that `text` names, or else the function. `extra`, unless its text is empty,
/// becomes the first argument. Nothing when the call failed.
std::optional<ScriptValue> RunCallString(ScriptActivation& scope, std::string_view text, ScriptValue object,
                                         const ScriptValue& extra);

}  // namespace reelpane
