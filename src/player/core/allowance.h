#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "foundation/limit_report.h"
#include "platform/heap.h"
#include "player/core/limits.h"
#include "player/core/work_budget.h"

namespace reelpane {

/// Books what content costs on the account that Mem blocks use, so that all of it shares one cap. Nothing
/// is given back until the allowance goes. Filling the memory is charged as loading work.
class Allowance {
 public:
  Allowance() = default;
  Allowance(const Allowance&) = delete;
  ~Allowance() { Heap::Refund(taken_); }

  /// False, and reported, when there is not that much left for definitions.
  bool Take(size_t bytes) {
    if (Charge(bytes, kMaxHeapForDefinitions)) return true;
    ReportLimit("definition memory");
    return false;
  }

  /// For memory that is in use already.
  void Book(size_t bytes) {
    Heap::Book(bytes);
    Spend(bytes);
  }
  /// Books as Book does, for a holder that keeps what it booked itself and refunds it.
  static void BookKept(size_t bytes) {
    Heap::Book(bytes);
    SpendLoading(bytes);
  }

 private:
  bool Charge(size_t bytes, size_t limit) {
    if (!Heap::Charge(bytes, limit)) return false;
    Spend(bytes);
    return true;
  }
  void Spend(size_t bytes) {
    taken_ += static_cast<uint32_t>(bytes);
    SpendLoading(bytes);
  }
  static void SpendLoading(size_t bytes) {
    WorkBudget::SpendLoading(static_cast<int64_t>(bytes) / kBytesDefinedPerLoadingUnit);
  }

  // What is booked stays booked while the allowance lives, and the caps keep that far below 4 GiB.
  static_assert(std::max({kMaxHeapForDefinitions, kMaxHeapForPlacements, kMaxHeapForScripts}) <
                UINT32_MAX / 2);
  uint32_t taken_ = 0;
};

}  // namespace reelpane
