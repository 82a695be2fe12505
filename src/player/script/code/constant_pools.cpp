/*
 * Numbers constant pools in the order in which their keys first appear and looks constants up by
 * index in the pool in force.
 */
#include "player/script/code/constant_pools.h"

namespace reelpane {

void ConstantPools::Define(uint32_t key, const ScriptValue& constants) {
  const auto [entry, isNew] = poolOfKey_.try_emplace(key, static_cast<int32_t>(pools_.size()));
  if (isNew) pools_.push_back(constants);
  current_ = entry->second;
}

const ScriptValue* ConstantPools::Find(uint32_t index) const {
  // Before a pool is in force, -1 becomes a huge size and is refused here.
  if (static_cast<size_t>(current_) >= pools_.size()) return nullptr;
  const std::span<const ScriptValue> constants = pools_[current_].GetObject()->Elements();
  return index < constants.size() ? &constants[index] : nullptr;
}

void ConstantPools::RecordOn(ScriptValue& holder) const {
  if (ScriptObject* object = holder.GetObject())
    object->SetProperty(ScriptValue::Integer(current_), noteName_);
}

}  // namespace reelpane
