#pragma once

#include <cstdint>

#include "foundation/int_rect.h"
#include "platform/desktop.h"
#include "platform/input_state.h"

namespace reelpane {

enum class MouseButton : int32_t { kLeft = 0, kRight = 1 };

/// Questions about the mouse and the keyboard. Hosts and tests supply the answers through InputState.
struct Input {
  /// In the window's client coordinates, or in the screen's without one.
  static IntPoint GetCursorPos(const NativeWindow* window = nullptr);

  /// Asking leaves the input in the host's queue.
  static bool HasPendingMouseDown(MouseButton button);
  static bool HasPendingKeyDown() { return InputState::IsPending(PendingInput::kKeyDown); }

  /// The virtual key that types `character`, with or without Shift.
  static uint8_t KeyCodeForChar(char character) { return InputState::KeyForCharacter(character); }
  static bool IsKeyDown(int32_t key);
  static bool IsKeyToggled(int32_t key);
  static bool IsShiftDown() { return IsKeyDown(virtual_key::kShift); }
};

/// Each Hide needs a Show. Both answer the display counter, which is negative while the cursor is hidden.
struct Cursor {
  static int32_t Show() { return InputState::ShowCursor(true); }
  static int32_t Hide() { return InputState::ShowCursor(false); }
};

}  // namespace reelpane
