#pragma once

#include <cstdint>

#include "graphics/paint_budget.h"
#include "player/core/limits.h"

namespace reelpane {

/// The work that one call from the host may cause, shared by all scripts and timelines.
class WorkBudget {
 public:
  /// Brackets a call from the host. Scopes nest, and the outermost one has a whole budget to itself.
  class Scope {
   public:
    Scope() {
      if (scopes_++ == 0) Renew();
    }
    Scope(const Scope&) = delete;
    ~Scope() {
      if (--scopes_ == 0) Renew();
    }
  };

  /// Charges for work. False once the budget is used up; the caller then drops the work and reports it.
  static bool Spend(int64_t units) { return (remaining_ -= units) >= 0; }
  static bool IsExhausted() { return remaining_ < 0; }
  static int64_t Remaining() { return remaining_; }

  /// Charges for steps through the display tree; see TreeVisit. They are counted apart, so that a movie
  /// whose script ran away is still drawn.
  static bool SpendVisits(int64_t visits) { return (visits_ -= visits) >= 0; }
  /// True once it is unwise to begin work that can as well wait for the next call.
  static bool IsHalfSpent() { return remaining_ < kWorkPerHostCall / 2 || visits_ < kVisitsPerHostCall / 2; }

  /// For TextStyle::LayoutText, so that all the texts that one call measures share a budget.
  static PaintBudget& ForMeasuring() { return measuring_; }

 private:
  static void Renew() {
    remaining_ = kWorkPerHostCall;
    visits_ = kVisitsPerHostCall;
    measuring_ = kMeasuringBudget;
  }

  static inline int64_t visits_ = kVisitsPerHostCall;
  static inline int64_t remaining_ = kWorkPerHostCall;
  static inline PaintBudget measuring_ = kMeasuringBudget;
  static inline int scopes_ = 0;
};

}  // namespace reelpane
