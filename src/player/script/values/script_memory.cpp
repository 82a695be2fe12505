#include "player/script/values/script_memory.h"

#include "foundation/limit_report.h"
#include "platform/heap.h"

namespace reelpane {

bool ScriptMemory::Refuse() {
  ReportLimit("script memory");
  return false;
}

bool ScriptMemory::Book(size_t bytes, size_t limit) {
  Settle();
  if (!Heap::Charge(bytes + kBookingStep, limit)) return false;
  credit_ = bytes + kBookingStep;
  return true;
}

void ScriptMemory::BookInUse(size_t bytes) {
  Settle();
  Heap::Book(bytes + kBookingStep);
  credit_ = bytes + kBookingStep;
}

void ScriptMemory::Settle() { Heap::Refund(std::exchange(credit_, 0) + std::exchange(returned_, 0)); }

}  // namespace reelpane
