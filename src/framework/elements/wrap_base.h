#pragma once

#include "framework/elements/animator_core.h"
#include "framework/elements/scene_node.h"

namespace reelpane {

/// The calls that a wrapper passes on unchanged to the element inside it.
class SceneElemWrapBase : public ZPXSceneElem, public ElementInterface, public AnimatorCoreInterface {
 public:
  // Every face shares the count of the class that completes this one.
  Result QueryInterface(const Guid& id, void** out) override = 0;
  uint32_t AddRef() override = 0;
  uint32_t Release() override = 0;

  uint32_t PropertyCount() override { return inner_->PropertyCount(); }
  FourCC PropertyIdAt(uint32_t index) override { return inner_->PropertyIdAt(index); }
  FourCC PropertyType(FourCC id) override { return inner_->PropertyType(id); }
  uint32_t PropertySize(FourCC id, uint32_t hint) override { return inner_->PropertySize(id, hint); }
  bool HasProperty(FourCC id, uint32_t hint) override { return inner_->HasProperty(id, hint); }
  bool GetProperty(FourCC id, void* buffer, uint32_t size) override {
    return inner_->GetProperty(id, buffer, size);
  }
  bool SetProperty(FourCC id, const void* buffer, uint32_t size) override {
    return inner_->SetProperty(id, buffer, size);
  }
  bool PropertyFlags(FourCC id, uint8_t mask) override { return inner_->PropertyFlags(id, mask); }
  uint32_t Reserved11() override { return inner_->Reserved11(); }
  uint32_t Reserved12() override { return inner_->Reserved12(); }

  FourCC TypeCode() override { return inner_->TypeCode(); }
  FourCC FamilyCode() override { return inner_->FamilyCode(); }
  void* CastByCode(FourCC code) override { return inner_->CastByCode(code); }
  String* NameString() override { return inner_->NameString(); }
  bool SetName(const char* text) override { return inner_->SetName(text); }
  bool IsAttached() override { return inner_->IsAttached(); }
  ElementStates GetStateFlags() override { return inner_->GetStateFlags(); }
  ElementStates SetStateFlags(ElementStates state) override { return inner_->SetStateFlags(state); }
  bool TestFlags(ElementStates mask) override { return inner_->TestFlags(mask); }
  void SetFlags(ElementStates mask, bool on) override { inner_->SetFlags(mask, on); }
  bool IsVisible() override { return inner_->IsVisible(); }
  bool IsSelected() override { return inner_->IsSelected(); }
  bool TestBit4() override { return inner_->TestBit4(); }
  bool IsDirty() override { return inner_->IsDirty(); }
  bool TestBit16() override { return inner_->TestBit16(); }
  bool TestBit32() override { return inner_->TestBit32(); }
  void SetVisible(bool on) override { inner_->SetVisible(on); }
  void SetSelected(bool on) override { inner_->SetSelected(on); }
  void SetBit4(bool on) override { inner_->SetBit4(on); }
  void SetDirty(bool on) override { inner_->SetDirty(on); }
  void SetBit16(bool on) override { inner_->SetBit16(on); }
  void SetBit32(bool on) override { inner_->SetBit32(on); }
  bool Reserved39(uint32_t a, uint32_t b) override { return inner_->Reserved39(a, b); }
  bool Reserved40(uint32_t a, uint32_t b) override { return inner_->Reserved40(a, b); }
  bool Reserved41(uint32_t a, uint32_t b) override { return inner_->Reserved41(a, b); }

  bool AddDynamicValue(FourCC id, FourCC type) override { return inner_->AddDynamicValue(id, type); }
  bool AddDynamicObject(DynamicObject* object, uint32_t hint) override {
    return inner_->AddDynamicObject(object, hint);
  }
  bool RemoveDynamicMember(FourCC id, uint32_t hint) override {
    return inner_->RemoveDynamicMember(id, hint);
  }
  bool ClearDynamicMembers() override { return inner_->ClearDynamicMembers(); }
  uint32_t Reserved47() override { return inner_->Reserved47(); }
  uint32_t ValueCount(FourCC id) override { return inner_->ValueCount(id); }
  bool IndexIsZero(uint32_t index) override { return inner_->IndexIsZero(index); }
  uint32_t ValueSize(FourCC id) override { return inner_->ValueSize(id); }
  FourCC ValueType(FourCC id) override { return inner_->ValueType(id); }
  bool GetValueAt(FourCC id, uint32_t index, void* buffer, uint32_t size) override {
    return inner_->GetValueAt(id, index, buffer, size);
  }
  bool SetValueAt(FourCC id, uint32_t index, const void* buffer, uint32_t size) override {
    return inner_->SetValueAt(id, index, buffer, size);
  }
  bool IsMultiValued(FourCC id) override { return inner_->IsMultiValued(id); }
  uint32_t ListLength(FourCC id, uint32_t hint) override { return inner_->ListLength(id, hint); }
  bool AddValue(FourCC id, const void* buffer, uint32_t size) override {
    return inner_->AddValue(id, buffer, size);
  }
  bool RemoveValueAt(FourCC id, uint32_t index) override { return inner_->RemoveValueAt(id, index); }

  float GetTime() override { return inner_->GetTime(); }
  bool SetTime(float seconds) override { return inner_->SetTime(seconds); }
  bool Reset(bool allChildren) override { return inner_->Reset(allChildren); }
  bool Rewind(bool allChildren) override { return inner_->Rewind(allChildren); }
  void Reconnect() override { inner_->Reconnect(); }
  void ResetTimeService() override { inner_->ResetTimeService(); }
  bool AdvanceTime(float hostTime) override { return inner_->AdvanceTime(hostTime); }
  bool ApplyTime(RenderTarget* target, float time) override { return inner_->ApplyTime(target, time); }
  bool Tick(RenderTarget* target, float hostTime) override { return inner_->Tick(target, hostTime); }
  bool RenderChildren(RenderTarget* target, float time, RenderMode mode) override {
    return inner_->RenderChildren(target, time, mode);
  }
  bool Render(RenderTarget* target, float time, RenderMode mode) override {
    return inner_->Render(target, time, mode);
  }
  bool IsInactive() override { return inner_->IsInactive(); }
  bool IsActive() override { return inner_->IsActive(); }
  bool SetDirection(bool reverse, bool recurse) override { return inner_->SetDirection(reverse, recurse); }
  bool IsReverse() override { return inner_->IsReverse(); }
  bool IsReverseTime() override { return inner_->IsReverseTime(); }
  bool IsForward() override { return inner_->IsForward(); }
  bool SetActive(bool active) override { return inner_->SetActive(active); }

  bool HandleMessage(IUnknown* sender, FourCC code, uintptr_t argument, uint32_t size) override {
    return inner_->HandleMessage(sender, code, argument, size);
  }
  bool RemoveObject(IUnknown* object) override { return inner_->RemoveObject(object); }
  bool SetVersion(int32_t version) override { return inner_->SetVersion(version); }
  int32_t GetVersion() override { return inner_->GetVersion(); }

  // The animator's face is only handed out when the inner element has one.
  FourCC CoreTypeCode() override { return inner_->TypeCode(); }
  FourCC CoreFamilyCode() override { return inner_->FamilyCode(); }
  uint32_t TargetCount() override { return innerCore_->TargetCount(); }
  void ClearTargets() override { innerCore_->ClearTargets(); }
  bool WrapProperty(ElementInterface* element, FourCC code) override {
    return innerCore_->WrapProperty(element, code);
  }
  FourCC TargetPropertyId(uint32_t index) override { return innerCore_->TargetPropertyId(index); }
  bool RemoveTarget(uint32_t index) override { return innerCore_->RemoveTarget(index); }
  void MarkTargetsStale() override { innerCore_->MarkTargetsStale(); }
  ElementInterface* TargetElement(uint32_t index) override { return innerCore_->TargetElement(index); }

 protected:
  explicit SceneElemWrapBase(ElementInterface& inner)
      : inner_(&inner),
        innerCore_(Query<AnimatorCoreInterface>(&inner)),
        innerObject_(QueryBaseObject(&inner)) {}

  RefPtr<ElementInterface> inner_;
  RefPtr<AnimatorCoreInterface> innerCore_;
  RefPtr<ObjectInterface> innerObject_;
};

}  // namespace reelpane
