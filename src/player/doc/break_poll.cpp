#include "player/doc/break_poll.h"

#include "foundation/input.h"

namespace reelpane {

BreakPoll::Watch& BreakPoll::GetWatch() {
  if (!watch_) watch_ = std::make_unique<Watch>();
  return *watch_;
}

void BreakPoll::SetMode(BreakMode mode) {
  if (mode == BreakMode::kCursorMove) GetWatch();
  mode_ = mode;
}

void BreakPoll::SetHook(BreakHook* hook) {
  if (hook || watch_) GetWatch().hook = hook;
}

void BreakPoll::Reset() {
  detected_ = false;
  pollCount_ = 0;
  if (mode_ == BreakMode::kCursorMove) watch_->cursor = Input::GetCursorPos();
  if (watch_ && watch_->hook) watch_->hook->Reset();
}

void BreakPoll::Look() {
  if (mode_ == BreakMode::kCursorMove) {
    detected_ = Input::GetCursorPos() != watch_->cursor;
  } else {
    detected_ = Input::HasPendingMouseDown(MouseButton::kRight) ||
                Input::HasPendingMouseDown(MouseButton::kLeft) || Input::HasPendingKeyDown();
  }
  if (watch_ && watch_->hook && watch_->hook->Poll()) detected_ = true;
}

}  // namespace reelpane
