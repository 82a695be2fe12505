#pragma once

#include <cstdint>

#include "foundation/limit_report.h"
#include "graphics/limits.h"

namespace reelpane {

/// The drawing that one call from the host may cause. Each stage charges for the points, edges and pixels
/// that it handles, and nothing is drawn once the budget is spent.
class PaintBudget {
 public:
  void Renew(int64_t units = kPaintWorkPerHostCall) { remaining_ = units; }

  /// False, with the limit reported, when the caller must drop the work.
  bool Spend(int64_t units) {
    if ((remaining_ -= units) >= 0) [[likely]] {
      return true;
    }
    remaining_ = -1;
    ReportLimit("paint work");
    return false;
  }

  bool IsExhausted() const { return remaining_ < 0; }

 private:
  int64_t remaining_ = kPaintWorkPerHostCall;
};

}  // namespace reelpane
