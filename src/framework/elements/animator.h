#pragma once

#include "framework/elements/animator_core.h"
#include "framework/elements/time_base.h"
#include "framework/reflection/property_ref.h"

namespace reelpane {

/// The value of the property "trgt". Writing it adds a target; reading it gives the first target's element,
/// with a reference that the caller owns.
struct TargetValue {
  uint32_t reserved = 0;
  String name;
  ElementInterface* element = nullptr;
  FourCC code = 0;
};

/// A time base with targets: paths such as "lamp.Watts", each naming one property in the scene and bound
/// when it is first used. Reflection lists them as "Targets".
class KVQ_BaseAnimator : public KVQ_TimeBase, public AnimatorCoreInterface {
 public:
  // Every face shares the count of the class that completes this one.
  Result QueryInterface(const Guid& id, void** out) override = 0;
  uint32_t AddRef() override = 0;
  uint32_t Release() override = 0;
  IUnknown* FindInterface(const Guid& id) override;
  ClassBinding Reflect() override;

  uint32_t PropertyCount() override { return KVQ_TimeBase::PropertyCount() + 1; }
  FourCC PropertyIdAt(uint32_t index) override;
  FourCC PropertyType(FourCC id) override;
  uint32_t PropertySize(FourCC id, uint32_t hint) override;
  bool HasProperty(FourCC id, uint32_t hint) override;
  bool GetProperty(FourCC id, void* buffer, uint32_t size) override;
  bool SetProperty(FourCC id, const void* buffer, uint32_t size) override;

  FourCC TypeCode() override { return CoreTypeCode(); }
  FourCC CoreTypeCode() override { return "anim"_cc; }
  FourCC CoreFamilyCode() override { return "time"_cc; }
  void* CastByCode(FourCC code) override;

  void ResetTimeService() override { KVQ_TimeBase::ResetTimeService(); }
  void Shutdown() override;
  void ReleaseContent() override;
  void Teardown() override;
  /// Removes every target that belongs to `object`.
  bool RemoveObject(IUnknown* object) override;

  uint32_t TargetCount() override { return names_.Count(); }
  void ClearTargets() override;
  bool WrapProperty(ElementInterface* element, FourCC code) override;
  FourCC TargetPropertyId(uint32_t index) override;
  bool RemoveTarget(uint32_t index) override;
  void MarkTargetsStale() override;
  ElementInterface* TargetElement(uint32_t index) override;

  /// The property that a target names, or an empty reference. `element` saves the search for it.
  PropertyRef ResolveTarget(uint32_t index, ElementInterface* element = nullptr);

 private:
  /// What the name with the same index was last bound to.
  struct TargetEntry {
    String resolvedName;
    PropertyRef property;
    RefPtr<ElementInterface> element;
    RefPtr<ObjectInfo> owner;  ///< Holds a property's object that is no element, such as a drawing's node.
    bool stale = true;
  };

  class TargetNameList final : public CollectionOf<String> {
   public:
    explicit TargetNameList(KVQ_BaseAnimator& owner) : owner_(owner) {}

    uint32_t Count() override { return owner_.names_.Count(); }
    bool SetCount(uint32_t count) override { return Edited(owner_.names_.SetSize(count)); }
    bool GetItem(String& item, uint32_t index) override;
    bool InsertItem(const String& item, uint32_t index) override;
    bool ReplaceItem(const String& item, uint32_t index) override;
    bool Remove(uint32_t index) override;
    bool SetItems(std::span<const String> items) override { return owner_.names_.CopyFrom(items); }
    void* Data() override { return owner_.names_.Data(); }

   private:
    bool Edited(bool succeeded);

    KVQ_BaseAnimator& owner_;
  };

  TargetEntry Bind(String name, ElementInterface* element);
  void BindWrappedProperty(TargetEntry& entry, size_t dot, ElementInterface* element);
  void BindPath(TargetEntry& entry);
  RefPtr<ElementInterface> FindSceneElement(std::string_view name);
  bool EnsureNamed(ElementInterface& element);
  ElementInterface* SceneRoot() const { return SceneService() ? SceneService()->SceneRoot() : nullptr; }

  DynArray<String> names_;
  DynArray<TargetEntry> entries_;
  TargetNameList nameList_{*this};
};

}  // namespace reelpane
