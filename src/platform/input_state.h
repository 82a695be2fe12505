#pragma once

#include <cstdint>

#include "platform/device_context.h"

namespace reelpane {

/// Virtual-key codes. A letter's key has the code of its capital, a digit's key that of the digit.
namespace virtual_key {
inline constexpr uint8_t kBackspace = 8;
inline constexpr uint8_t kTab = 9;
inline constexpr uint8_t kEnter = 13;
inline constexpr uint8_t kShift = 16;
inline constexpr uint8_t kControl = 17;
inline constexpr uint8_t kAlt = 18;
inline constexpr uint8_t kCapsLock = 20;
inline constexpr uint8_t kEscape = 27;
inline constexpr uint8_t kSpace = 32;
inline constexpr uint8_t kPageUp = 33;
inline constexpr uint8_t kPageDown = 34;
inline constexpr uint8_t kEnd = 35;
inline constexpr uint8_t kHome = 36;
inline constexpr uint8_t kLeft = 37;
inline constexpr uint8_t kUp = 38;
inline constexpr uint8_t kRight = 39;
inline constexpr uint8_t kDown = 40;
inline constexpr uint8_t kInsert = 45;
inline constexpr uint8_t kDelete = 46;
inline constexpr uint8_t kNone = 255;
}  // namespace virtual_key

/// Input that waits in the host's queue.
enum class PendingInput { kLeftButtonDown, kRightButtonDown, kKeyDown };

/// The mouse and the keyboard, as the host or a test last set them. At first the cursor is shown at the
/// screen's origin, no key is down and nothing is pending.
struct InputState {
  /// In screen coordinates.
  static DevicePoint CursorPosition();
  static void SetCursorPosition(DevicePoint position);

  /// Raises or lowers the display counter and answers it. The cursor is hidden while it is negative.
  static int32_t ShowCursor(bool show);
  static bool IsCursorShown();

  static bool IsKeyDown(uint8_t key);
  /// Flips each time that the key goes down, as a lock key does.
  static bool IsKeyToggled(uint8_t key);
  static void SetKeyDown(uint8_t key, bool down);
  /// The key that types `character` on a US keyboard, or virtual_key::kNone.
  static uint8_t KeyForCharacter(char character);

  static bool IsPending(PendingInput input);
  static void SetPending(PendingInput input, bool pending);

  /// Back to how it was at first.
  static void Reset();
};

}  // namespace reelpane
