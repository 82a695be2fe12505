#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "host/services/input_event.h"

namespace reelpane::host {

/// An event of an input file, with the number of its line.
struct ScriptedEvent {
  InputEvent event;
  int line = 0;
};

/// Events by the frame before whose tick they are delivered, each frame's in the order given.
struct InputScript {
  std::filesystem::path file;
  std::multimap<int64_t, ScriptedEvent> events;
};

/// The names that an input file may use, separated by commas.
std::string InputEventNames();

/// Reads lines of "FRAME EventName A B", where A and B are x and y in surface pixels, or a character's
/// code and a key code. Blank lines and lines that begin with '#' are skipped. On failure `problem`
/// says what is wrong, and where.
std::optional<InputScript> ReadInputScript(const std::filesystem::path& file, std::string& problem);

}  // namespace reelpane::host
