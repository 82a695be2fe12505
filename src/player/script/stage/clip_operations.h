#pragma once

#include <cstdint>
#include <string_view>

#include "player/script/script_activation.h"

// What both actions and movie-clip methods do to the stage.

namespace reelpane {

/// The frame of the current timeline that `value` stands for: a label, or a number that counts from 1 and
/// to which `bias` is added.
int32_t FrameOperand(ScriptActivation& scope, const ScriptValue& value, int32_t bias = 0);
/// Ignores a negative frame, and leaves the timeline playing or stopped as it was.
void GoToFrameOperand(ScriptActivation& scope, const ScriptValue& value, int32_t bias = 0);

/// The depth in the display list of a depth that a script gives.
int32_t StageDepth(int32_t scriptDepth);

/// Places a new instance of the character `id` in `parent`, in place of any clip at that depth.
void AttachClip(ScriptActivation& scope, DisplayInstance& parent, int32_t id, std::string_view name,
                int32_t scriptDepth);
/// Makes a sibling of `source`, in place of any clip of that name. False when none can be made.
bool CloneClip(ScriptActivation& scope, DisplayInstance* source, const ScriptString& name,
               int32_t scriptDepth);
/// Every value that names the clip reads undefined from now on.
void RemoveClip(ScriptActivation& scope, DisplayInstance& clip);
/// `target` is a sibling or a depth.
bool SwapDepths(DisplayInstance& clip, const ScriptValue& target);
bool EndDrag(ScriptActivation& scope);

}  // namespace reelpane
