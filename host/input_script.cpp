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

}  // namespace

std::optional<InputScript> ReadInputScript(const std::filesystem::path& file, std::string& problem) {
  std::ifstream lines(file);
  InputScript script;
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (line.find_first_not_of(" \t\r") == line.npos) continue;
    std::istringstream fields(line);
    int64_t frame = 0;
    InputEvent event;
    std::string excess;
    const bool wellFormed =
        fields >> frame >> event.name >> event.a >> event.b && frame >= 0 && !(fields >> excess);
    if (!wellFormed || std::ranges::count(kEventNames, event.name) == 0) {
      problem = file.string() + ":" + std::to_string(number) + ": " +
                (wellFormed ? "no event is called " + event.name : "expected FRAME EventName A B");
      return std::nullopt;
    }
    script.emplace(frame, std::move(event));
  }
  if (lines.eof()) return script;
  problem = file.string() + ": cannot be read";
  return std::nullopt;
}

}  // namespace reelpane::host
