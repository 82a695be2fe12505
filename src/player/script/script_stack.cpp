/*
 * Grows and frees the storage behind the script stack, keeping ScriptMemory's count in step, and
 * copies call arguments into script arrays.
 */
#include "player/script/script_stack.h"

#include <memory>

#include "foundation/limit_report.h"
#include "player/script/values/script_object.h"

namespace reelpane {

ScriptStack::~ScriptStack() {
  std::destroy(bottom_, top_);
  ScriptMemory::Return((end_ - bottom_) * sizeof(ScriptValue));
  operator delete(bottom_);
}

bool ScriptStack::Grow() {
  constexpr size_t kFirstCapacity = 64;

  const size_t count = top_ - bottom_;
  const size_t capacity = std::max(kFirstCapacity, 2 * count);
  if (capacity > kMaxStackSize) {
    ReportLimit("script stack size");
    return false;
  }
  // Only the added slots are reserved, as the old ones are already counted: growing from 64 to 128
  // reserves 64.
  if (!ScriptMemory::Reserve((capacity - count) * sizeof(ScriptValue))) return false;

  auto* slots = static_cast<ScriptValue*>(operator new(capacity * sizeof(ScriptValue)));
  std::uninitialized_move(bottom_, top_, slots);
  // Must be worked out while bottom_ still points to the old block.
  floor_ = slots + (floor_ - bottom_);
  top_ = slots + count;
  end_ = slots + capacity;
  operator delete(std::exchange(bottom_, slots));
  return true;
}

ScriptValue Arguments::ToArray(ValueKind kind, size_t first) const {
  ScriptValue array = ScriptValue::NewObject(kind);
  ScriptObject* object = array.GetObject();
  // With three arguments and `first` 1, the array gets two elements, arguments 1 and 2.
  if (object && first < count_ && object->SetElementCount(count_ - first)) {
    for (ScriptValue& element : object->Elements()) element = (*this)[first++];
  }
  return array;
}

}  // namespace reelpane
