#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/heap.h"
#include "player/core/limits.h"
#include "player/core/work_budget.h"

namespace reelpane {

/// The account of the memory that scripts hold: strings, objects and decoded actions. It is booked on the
/// Heap in large steps, since scripts allocate far too often to go there each time.
class ScriptMemory {
 public:
  /// Books and charges for an allocation. False, with the limit reported, when they would exceed
  /// kMaxScriptMemory or kMaxHeapForScripts.
  static bool Reserve(size_t bytes) {
    if (used_ + bytes > kMaxScriptMemory || !Heap::Admits()) return Refuse();
    if (bytes > credit_ && !Book(bytes, kMaxHeapForScripts)) return Refuse();
    Add(bytes);
    ChargeAllocation();
    return true;
  }
  /// Charges for an allocation, as Reserve does.
  static void ChargeAllocation() {
    // A heap that has outgrown the processor's caches is several times as slow.
    WorkBudget::Spend(used_ < kMaxScriptMemory / 8 ? kWorkPerAllocation : 5 * kWorkPerAllocation);
  }
  /// Books bytes that another limit already bounds.
  static void Add(size_t bytes) {
    if (bytes > credit_) BookInUse(bytes);
    credit_ -= bytes;
    used_ += bytes;
  }
  static void Return(size_t bytes) {
    used_ -= bytes;
    // What nothing uses any more is given back at once, so that the heap holds no more than before.
    if ((returned_ += bytes) > kBookingStep || used_ == 0) Settle();
  }
  static size_t Used() { return used_; }
  /// Leaves only what is in use booked on the Heap.
  static void Settle();

  /// Makes room for `count` items, booking the growth. The owner returns the capacity when it dies.
  template <typename T>
  static bool Grow(std::vector<T>& items, size_t count) {
    if (count <= items.capacity()) return true;
    const size_t capacity = count > 2 * items.capacity() ? count : 2 * items.capacity();
    if (!Reserve((capacity - items.capacity()) * sizeof(T))) return false;
    items.reserve(capacity);
    return true;
  }

 private:
  static constexpr size_t kBookingStep = kMaxScriptMemory / 256;

  static bool Refuse();
  static bool Book(size_t bytes, size_t limit);
  static void BookInUse(size_t bytes);

  static inline size_t used_ = 0;
  static inline size_t credit_ = 0;    ///< Booked, and not used yet.
  static inline size_t returned_ = 0;  ///< Booked, and no longer used.
};

/// Charges the budget for copying or comparing `bytes` bytes in bulk.
inline void ChargeBulk(size_t bytes) { WorkBudget::Spend(static_cast<int64_t>(bytes / 32)); }
/// Charges the budget for looking at `bytes` bytes one by one.
inline void ChargeScan(size_t bytes) { WorkBudget::Spend(static_cast<int64_t>(bytes / 2)); }
/// Charges the budget for `count` steps that each cost about as much as an action.
inline void ChargeSteps(size_t count) { WorkBudget::Spend(static_cast<int64_t>(count)); }

/// What strings and objects begin with, so that a value can hold either without asking which.
struct ScriptCell {
  uint32_t references = 0;
};

}  // namespace reelpane
