#pragma once

#include <algorithm>
#include <cstdint>

#include "player/core/limits.h"

namespace reelpane {

/// Bounds what one view's content does over many calls, and under all budgets together. Each call gets as
/// large a share of every budget as there is left of the reserve, and what it spends is taken out.
class WorkReserve {
 public:
  int64_t ShareOf(int64_t budget) const { return budget * left_ / kWorkReserve; }
  /// `cost` is in the units of paint work.
  void Take(int64_t cost) { left_ = std::max<int64_t>(left_ - cost, 0); }
  /// For the calls that the host makes of its own accord. Deliveries of data, whose number the content
  /// decides, put nothing back.
  void Refill() { left_ = std::min(left_ + kReserveRefill, kWorkReserve); }

 private:
  int64_t left_ = kWorkReserve;
};

}  // namespace reelpane
