#include "player/doc/break_poll.h"

#include "foundation/input.h"

namespace reelpane {

void BreakPoll::Reset() {
  detected_ = false;
  pollCount_ = 0;
  if (mode_ == BreakMode::kCursorMove) cursor_ = Input::GetCursorPos();
  if (hook_) hook_->Reset();
}

void BreakPoll::Look() {
  if (mode_ == BreakMode::kCursorMove) {
    detected_ = Input::GetCursorPos() != cursor_;
  } else {
    detected_ = Input::HasPendingMouseDown(MouseButton::kRight) ||
                Input::HasPendingMouseDown(MouseButton::kLeft) || Input::HasPendingKeyDown();
  }
  if (hook_ && hook_->Poll()) detected_ = true;
}

}  // namespace reelpane
