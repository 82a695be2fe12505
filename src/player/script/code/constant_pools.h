#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "player/script/values/script_object.h"

namespace reelpane {

/// The constant pools of one movie, numbered in the order in which they first ran, and the one in force.
class ConstantPools final : public RefCounted {
 public:
  /// Puts the pool that `key` identifies in force. `constants`, an array, is kept when the key is new.
  void Define(uint32_t key, const ScriptValue& constants);
  /// Null for an index outside the pool in force.
  const ScriptValue* Find(uint32_t index) const;

  int32_t Current() const { return current_; }
  void Select(int32_t pool) { current_ = pool; }

  /// Notes the pool in force on a clip or a function.
  void RecordOn(ScriptValue& holder) const;
  /// Returns to the pool that was noted on `holder`. Scripts can overwrite the note, so a bad one is ignored.
  void RestoreFrom(const ScriptValue& holder) {
    // A function's object is given the note first.
    uint32_t position = 0;
    ScriptObject* object = holder.GetObject();
    const ScriptValue* note = object ? object->Properties().Find(noteName_.GetKey(), position) : nullptr;
    if (note && note->IsInteger() && static_cast<size_t>(note->ToInteger()) < pools_.size()) {
      current_ = note->ToInteger();
    }
  }

 private:
  const ScriptString noteName_ = "__dicLookup";
  std::vector<ScriptValue> pools_;
  std::unordered_map<uint32_t, int32_t> poolOfKey_;
  int32_t current_ = -1;
};

}  // namespace reelpane
