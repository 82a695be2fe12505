/*
 * Serves an element's built-in properties, the name and a few state bits, by four-character code,
 * and passes run-time members on to reflection. Ids, types, sizes and values of the state bits all
 * come from kStateProperties, so a new row there reaches count, lookup, reading and writing alike.
 * Derived classes put their own properties in front and fall back on these methods.
 */
#include "framework/elements/element_base.h"

#include <algorithm>

#include "framework/elements/dynamic_object_member.h"
#include "framework/elements/property_buffer.h"
#include "framework/reflection/element_property.h"
#include "framework/reflection/member_factories.h"

namespace reelpane {
namespace {

constexpr FourCC kName = "name"_cc;

/// A state bit that is also a property.
struct StateProperty {
  FourCC id;
  FourCC type;
  ElementState bit;

  // Rows of another type are handled as int32_t throughout, so a new type needs more than a new
  // row.
  bool IsByte() const { return type == "bool"_cc; }
};

constexpr StateProperty kStateProperties[] = {
    {"dirt"_cc, "it32"_cc, ElementState::kDirty},
    {"sel_"_cc, "it32"_cc, ElementState::kSelected},
    {"runo"_cc, "bool"_cc, ElementState::kRunOnce},
};

const StateProperty* FindStateProperty(FourCC id) {
  const auto* found = std::ranges::find(kStateProperties, id, &StateProperty::id);
  return found == std::end(kStateProperties) ? nullptr : found;
}

}  // namespace

TypeDescriptor* ElementValueInterface::GetType() {
  // One descriptor, made on first use, is shared by all elements.
  static InterfaceType type(ElementInterface::kPropertyOwnerId);
  return &type;
}

bool ElementValueInterface::GetValue(ObjectInfo*, void* destination) {
  InterfaceType::Hold(&element_, destination);
  return true;
}

IUnknown* ElementBase::FindInterface(const Guid& id) {
  if (ElementInterface::HasId(id)) return static_cast<ElementInterface*>(this);
  // The value face is a member object, not a base, so its address is returned. It passes AddRef
  // and Release to the element, which keeps it alive.
  if (id == ElementValueInterface::kId) return &valueFace_;
  return FindFace<ObjectInterface>(this, id);
}

uint32_t ElementBase::PropertyCount() { return 1 + std::size(kStateProperties); }

FourCC ElementBase::PropertyIdAt(uint32_t index) {
  if (index == 0) return kName;
  // With three rows, indexes 1 to 3 give rows 0 to 2, and 4 gives kNoPropertyId.
  return index <= std::size(kStateProperties) ? kStateProperties[index - 1].id : kNoPropertyId;
}

FourCC ElementBase::PropertyType(FourCC id) {
  if (id == kName) return "str_"_cc;
  const StateProperty* property = FindStateProperty(id);
  return property ? property->type : 0;
}

uint32_t ElementBase::PropertySize(FourCC id, uint32_t) {
  // Counts the terminator: "lamp" needs 5 bytes.
  if (id == kName) return name_.Length() + 1;
  const StateProperty* property = FindStateProperty(id);
  if (!property) return 0;
  return property->IsByte() ? sizeof(bool) : sizeof(int32_t);
}

bool ElementBase::HasProperty(FourCC id, uint32_t) { return id == kName || FindStateProperty(id); }

bool ElementBase::GetProperty(FourCC id, void* buffer, uint32_t size) {
  if (id == kName) return name_.CopyTo(static_cast<char*>(buffer), size);
  const StateProperty* property = FindStateProperty(id);
  if (!property) return false;
  const bool on = TestFlags(property->bit);
  return property->IsByte() ? WriteBuffer(on, buffer, size) : WriteBuffer<int32_t>(on, buffer, size);
}

bool ElementBase::SetProperty(FourCC id, const void* buffer, uint32_t size) {
  if (id == kName) return name_.Assign(ReadTextBuffer(buffer, size));
  const StateProperty* property = FindStateProperty(id);
  // The size must match exactly. The qualified call asks this class's table even when a derived
  // class overrides PropertySize.
  if (!property || !buffer || size != ElementBase::PropertySize(id, 0)) return false;
  // Any nonzero number sets the bit, so a written 2 reads back as 1.
  SetFlags(property->bit, property->IsByte() ? LoadValue<bool>(buffer) : LoadValue<int32_t>(buffer) != 0);
  return true;
}

void* ElementBase::CastByCode(FourCC code) {
  const bool isElement = code == "ipty"_cc || code == "base"_cc || code == "time"_cc;
  // The caller sees a void*, so the cast picks the ElementInterface base explicitly; the class has
  // a second base at another address.
  return isElement ? static_cast<ElementInterface*>(this) : nullptr;
}

bool ElementBase::SetParent(ElementInterface* parent) {
  return link_.LinkParent(*this, parent, KeepAliveWhenDetached());
}

bool ElementBase::AddDynamicValue(FourCC id, FourCC typeCode) {
  // A type code that is not known gives no type, and nothing is added.
  TypeDescriptor* type = TypeFromCode(typeCode);
  if (!type) return false;
  const auto member = CreateDynamicValue(FourCCName(id).data(), type, 0, id);
  return member && ReflectAddMember(this, member.Get());
}

bool ElementBase::AddDynamicObject(DynamicObject* object, uint32_t) {
  // HasProperty is virtual, so codes that a derived class reports are refused as well.
  if (!object || HasProperty(object->Code(), 1)) return false;
  // From here on the member disposes of the object, even if adding it fails. A false return before
  // this point leaves the object to the caller.
  const auto member = CreateDynamicObjectMember(*object);
  return member && ReflectAddMember(this, member.Get());
}

bool ElementBase::RemoveDynamicMember(FourCC id, uint32_t) {
  const PropertyRef property = ReflectBindProperty(this, id);
  // Reflection removes by name, so the code is first resolved to its member.
  return property && ReflectRemoveDynamic(this, property.member->GetName());
}

bool ElementBase::ClearDynamicMembers() { return ReflectClearDynamic(this); }

bool ElementBase::GetValueAt(FourCC id, uint32_t index, void* buffer, uint32_t size) {
  // Values here are single: index 0 is the property itself, and any other index fails.
  return index == 0 && GetProperty(id, buffer, size);
}

bool ElementBase::SetValueAt(FourCC id, uint32_t index, const void* buffer, uint32_t size) {
  return index == 0 && SetProperty(id, buffer, size);
}

}  // namespace reelpane
