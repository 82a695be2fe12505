#pragma once

#include "foundation/string.h"
#include "framework/com/object_interface.h"
#include "framework/elements/parent_link.h"
#include "framework/host/element.h"
#include "framework/reflection/members.h"

namespace reelpane {

/// An element as a read-only reflected value, so that a parent can list it as a member under its name.
class ElementValueInterface final : public PropertyMemberInterface {
 public:
  explicit ElementValueInterface(ElementInterface& element) : element_(element) {}

  Result QueryInterface(const Guid& id, void** out) override { return element_.QueryInterface(id, out); }
  uint32_t AddRef() override { return element_.AddRef(); }
  uint32_t Release() override { return element_.Release(); }

  const char* GetName() override { return element_.NameString()->CStr(); }
  uint32_t GetId() override { return 0; }
  TypeDescriptor* GetType() override;
  uint32_t GetFlags() override { return 0; }
  bool SetValue(ObjectInfo*, const void*) override { return false; }
  bool GetValue(ObjectInfo* owner, void* destination) override;
  /// Adds no reference.
  virtual ElementInterface* GetElement() { return &element_; }

 private:
  ElementInterface& element_;
};

/// The part of an element that needs neither time nor a scene: its name, state, parent link, four
/// properties and run-time members. ElementObject completes a class that derives from it.
class ElementBase : public ElementInterface, public ObjectInterface {
 public:
  // Every face shares the count of the class that completes this one.
  Result QueryInterface(const Guid& id, void** out) override = 0;
  uint32_t AddRef() override = 0;
  uint32_t Release() override = 0;

  /// The id table. Each level tries its own ids and asks its base for the rest; no reference is added.
  virtual IUnknown* FindInterface(const Guid& id);

  uint32_t PropertyCount() override;
  FourCC PropertyIdAt(uint32_t index) override;
  FourCC PropertyType(FourCC id) override;
  uint32_t PropertySize(FourCC id, uint32_t hint) override;
  bool HasProperty(FourCC id, uint32_t hint) override;
  bool GetProperty(FourCC id, void* buffer, uint32_t size) override;
  bool SetProperty(FourCC id, const void* buffer, uint32_t size) override;
  bool PropertyFlags(FourCC, uint8_t mask) override { return (mask & kOwnPropertyFlags) != 0; }

  FourCC TypeCode() override { return "time"_cc; }
  FourCC FamilyCode() override { return "base"_cc; }
  void* CastByCode(FourCC code) override;
  String* NameString() override { return &name_; }
  bool SetName(const char* text) override { return name_.Assign(text); }

  int32_t IndexInParent() override { return link_.Index(); }
  ElementInterface* GetParent() override { return link_.Parent(); }
  bool SetParent(ElementInterface* parent) override;
  bool IsAttached() override { return link_.IsAttached(); }

  ElementStates GetStateFlags() override { return state_; }
  ElementStates SetStateFlags(ElementStates state) override { return state_ = state; }
  bool TestFlags(ElementStates mask) override { return state_.Has(mask); }
  void SetFlags(ElementStates mask, bool on) override { state_.Set(mask, on); }

  bool Dispatch(void*, FourCC, uintptr_t, uint32_t) override { return false; }
  bool AddDynamicValue(FourCC id, FourCC typeCode) override;
  bool AddDynamicObject(DynamicObject* object, uint32_t hint) override;
  bool RemoveDynamicMember(FourCC id, uint32_t hint) override;
  bool ClearDynamicMembers() override;

  uint32_t ValueCount(FourCC) override { return 1; }
  uint32_t ValueSize(FourCC id) override { return PropertySize(id, 0); }
  FourCC ValueType(FourCC id) override { return PropertyType(id); }
  bool GetValueAt(FourCC id, uint32_t index, void* buffer, uint32_t size) override;
  bool SetValueAt(FourCC id, uint32_t index, const void* buffer, uint32_t size) override;
  bool IsMultiValued(FourCC id) override { return ValueType(id) != PropertyType(id); }
  uint32_t ListLength(FourCC, uint32_t) override { return 0; }
  bool AddValue(FourCC, const void*, uint32_t) override { return false; }
  bool RemoveValueAt(FourCC, uint32_t) override { return false; }

  void Shutdown() override { link_.Drop(*this); }
  int32_t GetVersion() override { return link_.Index(); }

 private:
  static constexpr uint8_t kOwnPropertyFlags = 1;

  ElementStates state_ = ElementState::kVisible;
  ParentLink link_;
  String name_;
  ElementValueInterface valueFace_{*this};
};

}  // namespace reelpane
