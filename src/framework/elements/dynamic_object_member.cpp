/*
 * Lets a DynamicObject appear among an element's reflected properties by passing reads and writes
 * on to it, together with the size from its type and the element found through the owner. Member
 * and type keep plain references to the object, which must therefore outlive them and belong to
 * one member, since the destructor disposes of it.
 */
#include "framework/elements/dynamic_object_member.h"

#include "framework/com/com_object.h"
#include "framework/reflection/element_property.h"

namespace reelpane {
namespace {

/// Stands for a type that only the host knows: it has a code and a size.
class DynamicObjectType final : public OpaqueType {
 public:
  DynamicObjectType(IUnknown& member, DynamicObject& object)
      : OpaqueType(member, [&object] { return object.TypeCode(); }), object_(object) {}

  bool IsConst() override { return false; }
  // Asked anew on each call, so a value whose size changes is read and written at its current
  // size.
  uint32_t Size() override { return object_.ValueSize(); }

 private:
  DynamicObject& object_;
};

class DynamicObjectMember : public PropertyMemberInterface {
 public:
  explicit DynamicObjectMember(DynamicObject& object)
      : object_(object), name_(FourCCName(object.Code())), type_(*this, object) {}

  IUnknown* FindInterface(const Guid&) { return nullptr; }

  const char* GetName() override { return name_.data(); }
  uint32_t GetId() override { return object_.Code(); }
  TypeDescriptor* GetType() override { return type_.Resolve(); }
  uint32_t GetFlags() override { return 0; }
  bool SetValue(ObjectInfo* owner, const void* source) override {
    return object_.Write(source, GetType()->Size(), ElementOf(owner).Get());
  }
  bool GetValue(ObjectInfo* owner, void* destination) override {
    return object_.Read(destination, GetType()->Size(), ElementOf(owner).Get());
  }

 protected:
  ~DynamicObjectMember() { object_.Dispose(); }

 private:
  // A null owner, or one that is no element, gives null, and the object is then called without an
  // element. The reference held by the result lasts until the Read or Write has returned.
  static RefPtr<ElementInterface> ElementOf(ObjectInfo* owner) {
    return Query<ElementInterface>(owner ? owner->GetOwnerUnknown() : nullptr,
                                   ElementInterface::kPropertyOwnerId);
  }

  DynamicObject& object_;
  // Four letters and the terminator.
  std::array<char, 5> name_;
  DynamicObjectType type_;
};

}  // namespace

RefPtr<PropertyMemberInterface> CreateDynamicObjectMember(DynamicObject& object) {
  return MakeComObject<DynamicObjectMember>(object);
}

}  // namespace reelpane
