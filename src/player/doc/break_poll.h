#pragma once

#include <cstdint>
#include <memory>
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

/// Watches, during one drawing, for the user to act. Every document that draws has one, and few have a hook
/// or watch the cursor, so those two are kept apart.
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
  void SetMode(BreakMode mode);
  void SetHook(BreakHook* hook);

 private:
  struct Watch {
    CountedPtr<BreakHook> hook;
    IntPoint cursor;  ///< Where it was at the last reset in kCursorMove.
  };

  void Look();
  /// Made when there is a hook or the mode watches the cursor.
  Watch& GetWatch();

  std::unique_ptr<Watch> watch_;
  BreakMode mode_ = BreakMode::kPressOrKey;
  uint8_t pollCount_ = 0;
  bool detected_ = false;
};

}  // namespace reelpane
