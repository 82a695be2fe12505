#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "graphics/paint_budget.h"
#include "player/core/limits.h"
#include "player/core/work_reserve.h"

namespace reelpane {

/// The work that one call from the host may cause, shared by all scripts, timelines and loaders.
class WorkBudget {
 public:
  /// Brackets a call from the host. Scopes nest, and the outermost one has budgets to itself: its share by
  /// `reserve`, or whole ones.
  class Scope {
   public:
    explicit Scope(const std::shared_ptr<WorkReserve>& reserve = nullptr) {
      if (scopes_++ == 0) Renew(reserve);
    }
    Scope(const Scope&) = delete;
    ~Scope() {
      if (--scopes_ == 0) Renew(nullptr);
    }
  };

  /// Brackets work that was paid for before, such as a copy made later than it was charged: it is never
  /// refused, and what it spends is given back.
  class Unpaid;

  /// Charges for work. False once the budget is used up; the caller then drops the work and reports it.
  static bool Spend(int64_t units) { return (left_.actions -= units) >= 0; }
  static bool IsExhausted() { return left_.actions < 0; }
  /// What may still be spent; negative once the budget is used up.
  static int64_t ActionsLeft() { return left_.actions; }

  /// Charges for steps through the display tree; see TreeVisit. They are counted apart, so that a movie
  /// whose script ran away is still drawn.
  static bool SpendVisits(int64_t visits) { return (left_.visits -= visits) >= 0; }
  /// True once it is unwise to begin work that can as well wait for the next call.
  static bool IsHalfSpent() {
    return left_.actions < kWorkPerHostCall / 2 || left_.visits < kVisitsPerHostCall / 2;
  }

  /// For TextStyle::LayoutText, so that all the texts that one call measures share a budget.
  static PaintBudget& ForMeasuring() { return measuring_; }

  /// Charges for taking in bytes, decoding them and placing what they define.
  static bool SpendLoading(int64_t units) { return (left_.loading -= units) >= 0; }
  static int64_t VisitsLeft() { return left_.visits; }
  static int64_t LoadingLeft() { return left_.loading; }

  /// The one that this call draws on, if any. Downloads that the call starts draw on it too.
  static const std::shared_ptr<WorkReserve>& Reserve() { return reserve_; }

 private:
  struct Amounts {
    int64_t actions;
    int64_t visits;
    int64_t loading;
  };

  /// Settles with the present reserve, and goes on with `reserve`.
  static void Renew(std::shared_ptr<WorkReserve> reserve);

  static inline Amounts left_ = {kWorkPerHostCall, kVisitsPerHostCall, kLoadingPerHostCall};
  static inline Amounts granted_ = {};
  static inline constinit std::shared_ptr<WorkReserve> reserve_;
  static inline PaintBudget measuring_ = kMeasuringBudget;
  static inline int scopes_ = 0;
};

class WorkBudget::Unpaid {
 public:
  Unpaid() : saved_(std::exchange(left_, {kPlenty, kPlenty, kPlenty})) {}
  Unpaid(const Unpaid&) = delete;
  ~Unpaid() { left_ = saved_; }

 private:
  static constexpr int64_t kPlenty = INT64_MAX / 2;
  Amounts saved_;
};

}  // namespace reelpane
