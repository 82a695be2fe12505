#pragma once

#include <cstdint>

#include "foundation/limit_report.h"
#include "graphics/limits.h"

namespace reelpane {

/// The drawing that one call from the host may cause. Each stage charges for the points, edges and pixels
/// that it handles, and nothing is drawn once the budget is spent.
class PaintBudget {
 public:
  PaintBudget() = default;
  /// A budget for other work of the same kind, whose `limit` has a name of its own.
  constexpr PaintBudget(const char* limit, int64_t units) : limit_(limit), granted_(units) {}

  void Renew(int64_t units = kPaintWorkPerHostCall) { remaining_ = granted_ = units; }

  /// False, with the limit reported, when the caller must drop the work.
  bool Spend(int64_t units) {
    if ((remaining_ -= units) >= 0) [[likely]] {
      return true;
    }
    remaining_ = -1;
    ReportLimit(limit_);
    return false;
  }

  bool IsExhausted() const { return remaining_ < 0; }
  int64_t Spent() const { return granted_ - remaining_; }

 private:
  const char* limit_ = "paint work";
  int64_t granted_ = kPaintWorkPerHostCall;
  int64_t remaining_ = granted_;
};

/// A whole budget for laying out text that is not drawn.
inline constexpr PaintBudget kMeasuringBudget("text measuring", kMeasuringWorkPerHostCall);

}  // namespace reelpane
