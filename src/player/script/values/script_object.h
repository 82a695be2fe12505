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
  DisplayInstance* GetInstance() const {
    return link_ & kHoldsCode ? nullptr : reinterpret_cast<DisplayInstance*>(link_);
  }
  /// The decoded body, when this is the object of a function.
  RefCounted* GetCode() const {
    return link_ & kHoldsCode ? reinterpret_cast<RefCounted*>(link_ & ~kHoldsCode) : nullptr;
  }
  /// For the object of a function, which names no clip.
  void SetCode(RefCounted* code);

  /// Frees the objects that only other such objects refer to.
  static void CollectCycles();
  /// The same, but only so often that it costs a fixed share of making them.
  static void CollectCyclesIfGrown();
  static size_t LiveCount();

 private:
  friend class ScriptValue;

  /// Marks a link that holds a reference to a function's body rather than naming a clip.
  static constexpr uintptr_t kHoldsCode = 1;

  ScriptObject();
  ~ScriptObject();
  /// Frees a chain of any length without recursion.
  static void Destroy(ScriptObject* object);

  void SetInstance(DisplayInstance* instance) { link_ = reinterpret_cast<uintptr_t>(instance); }
  bool MakeRoom(size_t count);
  void Clear();
  template <typename Visit>
  void ForEachChild(Visit visit);

  /// Where the object is among all living objects; while CollectCycles runs, the references that other
  /// objects do not account for.
  uint32_t place_ = 0;
  PropertyHashTable properties_;
  /// The clip's instance, or the body of a function with kHoldsCode, or 0.
  uintptr_t link_ = 0;
  ValueArray elements_;
};

/// What an object takes of script memory: itself, and its place in the list of all of them.
inline constexpr size_t kBytesPerObject = sizeof(ScriptObject) + sizeof(ScriptObject*);
/// One line of the cache.
static_assert(sizeof(ScriptObject) == 64);

inline ScriptObject* ScriptValue::GetObject() const {
  return IsCounted() && !IsString() ? static_cast<ScriptObject*>(payload_.cell) : nullptr;
}

inline ScriptObject* ScriptObjectWord::GetObject() const { return static_cast<ScriptObject*>(cell_); }

}  // namespace reelpane
