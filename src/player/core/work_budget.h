#pragma once

#include <cstdint>

#include "player/core/limits.h"

namespace reelpane {

/// The work that one call from the host may cause, shared by all scripts and timelines.
class WorkBudget {
 public:
  /// Brackets a call from the host. Scopes nest, and the outermost one has a whole budget to itself.
  class Scope {
   public:
    Scope() {
      if (scopes_++ == 0) remaining_ = kWorkPerHostCall;
    }
    Scope(const Scope&) = delete;
    ~Scope() {
      if (--scopes_ == 0) remaining_ = kWorkPerHostCall;
    }
  };

  /// Charges for work. False once the budget is used up; the caller then drops the work and reports it.
  static bool Spend(int64_t units) { return (remaining_ -= units) >= 0; }
  static bool IsExhausted() { return remaining_ < 0; }
  static int64_t Remaining() { return remaining_; }

 private:
  static inline int64_t remaining_ = kWorkPerHostCall;
  static inline int scopes_ = 0;
};

}  // namespace reelpane
