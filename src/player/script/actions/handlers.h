#pragma once

#include <cstdint>
#include <span>

#include "player/script/code/action_code.h"

// The actions that only work on the stack and the activation, as opposed to those that the loop itself runs.

namespace reelpane {

class ScriptActivation;

struct ActionHandler {
  ActionCode code;
  void (*run)(ScriptActivation& scope);
  /// With fewer values on the stack the action drops them and does nothing. The others pop undefined.
  uint8_t requiredValues = 0;
};

/// Conversions, logic, bits and strings.
std::span<const ActionHandler> ValueActions();
/// Variables, literals, enumeration and construction.
std::span<const ActionHandler> ObjectActions();
/// Frames, targets, properties, clones and drags.
std::span<const ActionHandler> ClipActions();
/// Trace and URLs.
std::span<const ActionHandler> HostActions();

}  // namespace reelpane
