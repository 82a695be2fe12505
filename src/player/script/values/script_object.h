#pragma once

#include <span>
#include <vector>

#include "player/core/ref_counted.h"
#include "player/script/values/property_hash_table.h"
#include "player/script/values/value_array.h"

namespace reelpane {

/// The members and elements that the copies of a value share. Values own it: see ScriptValue::NewObject.
class ScriptObject : public ScriptCell {
 public:
  /// Null for a missing or empty name.
  ScriptValue* FindProperty(const ScriptString& name) { return properties_.Find(name.GetKey()); }
  bool SetProperty(ScriptValue value, const ScriptString& name) {
    return properties_.Set(name, std::move(value));
  }
  void RemoveProperty(const ScriptString& name) { properties_.Remove(name.GetKey()); }
  PropertyHashTable& Properties() { return properties_; }

  std::span<ScriptValue> Elements() { return elements_.Span(); }
  /// New elements are copies of `filler`. Like InsertElements, false when a limit forbids the growth.
  bool SetElementCount(size_t count, const ScriptValue& filler = {});
  /// `values` must not be elements of this object.
  bool InsertElements(size_t position, std::span<const ScriptValue> values);
  bool AppendElement(ScriptValue value);
  void RemoveElements(size_t position, size_t count);

  /// The clip whose variables these are, while it lives.
  DisplayInstance* GetInstance() const { return instance_; }
  /// The decoded body, when this is the object of a function.
  RefCounted* GetCode() const { return code_.Get(); }
  void SetCode(RefCounted* code) { code_ = code; }

  /// Frees the objects that only other such objects refer to.
  static void CollectCycles();
  /// The same, but only so often that it costs a fixed share of making them.
  static void CollectCyclesIfGrown();
  static size_t LiveCount();

 private:
  friend class ScriptValue;

  ScriptObject();
  ~ScriptObject();
  /// Frees a chain of any length without recursion.
  static void Destroy(ScriptObject* object);

  bool MakeRoom(size_t count);
  void Clear();
  template <typename Visit>
  void ForEachChild(Visit visit);

  uint32_t outsideReferences_ = 0;  ///< Scratch of CollectCycles.
  PropertyHashTable properties_;
  DisplayInstance* instance_ = nullptr;
  ValueArray elements_;
  CountedPtr<RefCounted> code_;
  ScriptObject* previous_ = nullptr;
  ScriptObject* next_ = nullptr;
};

inline ScriptObject* ScriptValue::GetObject() const {
  return IsCounted() && !IsString() ? static_cast<ScriptObject*>(payload_.cell) : nullptr;
}

}  // namespace reelpane
