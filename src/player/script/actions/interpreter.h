#pragma once

#include "player/script/script_activation.h"

namespace reelpane {

struct RunResult {
  /// What Return gave; without one, whether the list ran to its end.
  ScriptValue value;
  /// False when a broken record or a limit cut the run short.
  bool completed;
};

/// Runs `actions` on a stack of their own. The caller keeps them alive.
RunResult DoActions(ScriptActivation& scope, DecodedActions& actions);

}  // namespace reelpane
