/*
 * Reads a text file of input events into a map ordered by frame. ReadInputScript checks each line
 * against the names in kEventNames, the same table that InputEventNames lists in messages. The
 * first bad line ends the reading, and no part of the script is returned.
 */
#include "host/input_script.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace reelpane::host {
namespace {

constexpr std::string_view kEventNames[] = {
    "MouseLeftDown",   "MouseLeftUp",    "MouseLeftClick", "MouseRightDown", "MouseRightUp",
    "MouseRightClick", "MouseMove",      "MouseDrag",      "MouseDragEnter", "MouseDragExit",
    "MouseSceneEnter", "MouseSceneExit", "KeyDown",        "KeyUp",
};

bool IsBlankOrComment(const std::string& line) {
  // Counting '\r' as a blank lets empty lines with Windows line ends pass.
  const size_t start = line.find_first_not_of(" \t\r");
  return start == line.npos || line[start] == '#';
}

}  // namespace

std::string InputEventNames() {
  std::string names;
  for (const std::string_view name : kEventNames) names.append(names.empty() ? "" : ", ").append(name);
  return names;
}

std::optional<InputScript> ReadInputScript(const std::filesystem::path& file, std::string& problem) {
  std::ifstream lines(file);
  InputScript script{file};
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (IsBlankOrComment(line)) continue;
    std::istringstream fields(line);
    int64_t frame = 0;
    InputEvent event;
    std::string excess;
    // The last read must fail: "3 KeyUp 97 0 5" has a field too many and is refused.
    const bool wellFormed =
        fields >> frame >> event.name >> event.a >> event.b && frame >= 0 && !(fields >> excess);
    if (!wellFormed || std::ranges::count(kEventNames, event.name) == 0) {
      problem = file.string() + ":" + std::to_string(number) + ": " +
                (wellFormed ? "no event is called " + event.name + "; the events are " + InputEventNames()
                            : "expected FRAME EventName A B");
      return std::nullopt;
    }
    // A multimap keeps equal keys in the order of insertion, which preserves the file's order
    // within a frame.
    script.events.emplace(frame, ScriptedEvent{std::move(event), number});
  }
  // A file that cannot be opened fails without reaching its end, while an empty one reaches it and
  // gives an empty script.
  if (lines.eof()) return script;
  problem = file.string() + ": cannot be read";
  return std::nullopt;
}

}  // namespace reelpane::host
