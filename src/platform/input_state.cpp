/*
 * Holds the process's mouse and keyboard state in atomics, so that one thread may set it while
 * another reads. Each value is stored on its own, with no lock around several of them.
 * KeyForCharacter is separate from that state and searches only the constant key table.
 */
#include "platform/input_state.h"

#include <array>
#include <atomic>
#include <string_view>

namespace reelpane {
namespace {

// One atomic for both coordinates, so a reader never gets x from one position and y from another.
constinit std::atomic<DevicePoint> cursorPosition;
constinit std::atomic<int32_t> displayCounter;
constinit std::array<std::atomic<bool>, 256> keysDown;
constinit std::array<std::atomic<bool>, 256> keysToggled;
constinit std::array<std::atomic<bool>, 3> pendingInputs;

/// Keys with consecutive codes, and what they type without and with Shift.
struct KeyRun {
  // The character at index i of either string belongs to key firstKey + i, so the order within the
  // strings matters.
  uint8_t firstKey;
  std::string_view plain;
  std::string_view shifted;
};

constexpr KeyRun kKeyRuns[] = {
    {'A', "abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {'0', "0123456789", ")!@#$%^&*("},
    {186, ";=,-./`", ":+<_>?~"},
    {219, "[\\]'", "{|}\""},
    {virtual_key::kBackspace, "\b\t", "\x7F"},
    {virtual_key::kEnter, "\r", "\n"},
    {virtual_key::kEscape, "\x1B", ""},
    {virtual_key::kSpace, " ", ""},
};

}  // namespace

DevicePoint InputState::CursorPosition() { return cursorPosition; }
void InputState::SetCursorPosition(DevicePoint position) { cursorPosition = position; }

int32_t InputState::ShowCursor(bool show) { return displayCounter += show ? 1 : -1; }
bool InputState::IsCursorShown() { return displayCounter >= 0; }

bool InputState::IsKeyDown(uint8_t key) { return keysDown[key]; }
bool InputState::IsKeyToggled(uint8_t key) { return keysToggled[key]; }

void InputState::SetKeyDown(uint8_t key, bool down) {
  // Must come before the store below, which overwrites the old state. A repeated press of a key
  // that is already down does not flip the toggle.
  if (down && !keysDown[key]) keysToggled[key] = !keysToggled[key];
  keysDown[key] = down;
}

uint8_t InputState::KeyForCharacter(char character) {
  for (const KeyRun& run : kKeyRuns) {
    for (std::string_view typed : {run.plain, run.shifted}) {
      const size_t index = typed.find(character);
      // '%' is at index 5 of the shifted digits, so it gives '0' + 5, the key of '5'.
      if (index != typed.npos) return static_cast<uint8_t>(run.firstKey + index);
    }
  }
  return virtual_key::kNone;
}

bool InputState::IsPending(PendingInput input) { return pendingInputs[static_cast<size_t>(input)]; }
void InputState::SetPending(PendingInput input, bool pending) {
  pendingInputs[static_cast<size_t>(input)] = pending;
}

void InputState::Reset() {
  cursorPosition = DevicePoint{};
  displayCounter = 0;
  for (auto& key : keysDown) key = false;
  for (auto& key : keysToggled) key = false;
  for (auto& input : pendingInputs) input = false;
}

}  // namespace reelpane
