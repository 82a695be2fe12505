#pragma once

#include <span>

#include "foundation/ref_ptr.h"
#include "framework/reflection/object_info.h"
#include "framework/reflection/reflect_closure.h"
#include "framework/values/variant.h"

// The way to use reflected members:
//
//     PropertyRef width = ReflectFindProperty(element, "width");
//     String text;
//     if (width.SetValue(12.5f) && width.GetValue(&text)) ...
//
// Values are converted to and from the member's type. A reference keeps its member alive, but not the object
// that the member applies to. Everything here accepts an empty reference or a null ObjectInfo, and fails.

namespace reelpane {

struct ElementRef;

/// One property of one object.
struct PropertyRef {
  explicit operator bool() const { return static_cast<bool>(member); }
  TypeDescriptor* Type() const { return member ? member->GetType() : nullptr; }

  bool SetValue(TypedRef value) const;
  bool GetValue(OutputRef output) const;

  // For a property that is a relation.
  uint32_t Count() const;
  bool SetCount(uint32_t count) const;
  ElementRef At(uint32_t index) const;
  /// The index may equal the count.
  bool InsertAt(TypedRef value, uint32_t index) const;

  RefPtr<PropertyMemberInterface> member;
  ObjectInfo* owner = nullptr;
};

/// One element of a relation.
struct ElementRef {
  /// Appends when the index equals the count.
  bool SetValue(TypedRef value) const;
  bool GetValue(OutputRef output) const;

  uint32_t index = 0;
  RefPtr<RelationMemberInterface> member;
  ObjectInfo* owner = nullptr;
};

/// One method of one object.
struct MethodRef {
  /// A call with more is not made.
  static constexpr uint32_t kMaxArguments = 4;

  explicit operator bool() const { return static_cast<bool>(member); }

  /// Converts the arguments and ignores those beyond the parameters. Empty when the call was not made.
  Variant Invoke(std::span<const TypedRef> arguments) const;
  Variant Call() const { return Invoke({}); }

  RefPtr<MethodMemberInterface> member;
  ObjectInfo* owner = nullptr;
};

/// Collects what a lookup finds as a `Ref`, a PropertyRef or a MethodRef.
template <typename Ref>
class StackMemberSink final : public MemberSink {
 public:
  void Accept(MemberInterface* member) override {
    found_.member = static_cast<decltype(found_.member.Get())>(member);
  }
  void SetOwner(ObjectInfo* owner) override { found_.owner = owner; }

  /// Answers what was found, and starts afresh.
  Ref Take() { return std::exchange(found_, {}); }

 private:
  Ref found_;
};

MethodRef FindMethodRef(ObjectInfo* object, const char* name);
PropertyRef FindPropertyRef(ObjectInfo* object, const char* name);
PropertyRef FindPropertyRefById(ObjectInfo* object, uint32_t id);
PropertyRef PropertyRefAt(ObjectInfo* object, uint32_t index);
uint32_t PropertyCountOf(ObjectInfo* object);

// These change the object's own run-time properties, under the class lock.
bool AddDynamicProperty(ObjectInfo* object, PropertyMemberInterface* member);
/// Removes the latest of that name.
bool RemoveDynamicProperty(ObjectInfo* object, const char* name);
bool ClearDynamicProperties(ObjectInfo* object);

inline PropertyRef ReflectFindProperty(ReflectClosure object, const char* name) {
  return FindPropertyRef(GetObjectInfo(object), name);
}
inline PropertyRef ReflectFindMember(ReflectClosure object, uint32_t id) {
  return FindPropertyRefById(GetObjectInfo(object), id);
}
inline bool ReflectAddMember(ReflectClosure object, PropertyMemberInterface* member) {
  return AddDynamicProperty(GetObjectInfo(object), member);
}
inline bool ReflectRemoveDynamic(ReflectClosure object, const char* name) {
  return RemoveDynamicProperty(GetObjectInfo(object), name);
}
inline bool ReflectClearDynamic(ReflectClosure object) {
  return ClearDynamicProperties(GetObjectInfo(object));
}

}  // namespace reelpane
