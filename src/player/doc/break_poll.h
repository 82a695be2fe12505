#pragma once

#include <cstdint>
#include <optional>

#include "foundation/int_rect.h"
#include "player/core/ref_counted.h"

namespace reelpane {

/// What the user can do to interrupt a drawing.
enum class BreakMode : uint8_t { kNever, kPressOrKey, kCursorMove };

/// A further reason to interrupt, asked whenever the user is.
class BreakHook : public RefCounted {
 public:
  virtual void Reset() = 0;
  virtual bool Poll() = 0;
};

/// Watches, during one drawing, for the user to act.
class BreakPoll {
 public:
  /// Begins a drawing.
  void Reset();
  /// Looks at the first call and at every 256th after it. Once true, true until the next reset.
  bool Poll() {
    if (pollCount_++ == 0 && mode_ != BreakMode::kNever && !detected_) Look();
    return detected_;
  }
  bool WasDetected() const { return detected_; }

  BreakMode GetMode() const { return mode_; }
  void SetMode(BreakMode mode) { mode_ = mode; }
  void SetHook(BreakHook* hook) { hook_ = hook; }

 private:
  void Look();

  CountedPtr<BreakHook> hook_;
  IntPoint cursor_;
  BreakMode mode_ = BreakMode::kPressOrKey;
  uint8_t pollCount_ = 0;
  bool detected_ = false;
};

}  // namespace reelpane
