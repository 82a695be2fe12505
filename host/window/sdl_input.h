#pragma once

#include <SDL.h>

#include <optional>

#include "host/services/input_event.h"

namespace reelpane::host {

/// The mouse or key event as the component knows it; nothing for any other.
std::optional<InputEvent> TranslateInput(const SDL_Event& event);

}  // namespace reelpane::host
