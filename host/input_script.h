#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "host/services/input_event.h"

namespace reelpane::host {

/// Events by the frame before whose tick they are delivered, each frame's in the order given.
using InputScript = std::multimap<int64_t, InputEvent>;

/// Reads lines of "FRAME EventName A B". On failure `problem` says what is wrong, and where.
std::optional<InputScript> ReadInputScript(const std::filesystem::path& file, std::string& problem);

}  // namespace reelpane::host
