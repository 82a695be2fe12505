#include "foundation/input.h"

#include <utility>

#include "foundation/window.h"

namespace reelpane {

IntPoint Input::GetCursorPos(const NativeWindow* window) {
  const DevicePoint onScreen = InputState::CursorPosition();
  IntPoint point{onScreen.x, onScreen.y};
  Window::ScreenToClientPoint(window, point);
  return point;
}

bool Input::HasPendingMouseDown(MouseButton button) {
  if (button == MouseButton::kLeft) return InputState::IsPending(PendingInput::kLeftButtonDown);
  return button == MouseButton::kRight && InputState::IsPending(PendingInput::kRightButtonDown);
}

bool Input::IsKeyDown(int32_t key) {
  return std::in_range<uint8_t>(key) && InputState::IsKeyDown(static_cast<uint8_t>(key));
}

bool Input::IsKeyToggled(int32_t key) {
  return std::in_range<uint8_t>(key) && InputState::IsKeyToggled(static_cast<uint8_t>(key));
}

}  // namespace reelpane
