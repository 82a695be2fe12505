#pragma once

#include <deque>

#include "framework/reflection/class_definition.h"
#include "framework/reflection/class_registry.h"

namespace reelpane {

/// The base classes of a class. `owner` is the ObjectInfo of an object as that class.
class BasePartTable : public EmbeddedObject<IUnknown> {
 public:
  explicit BasePartTable(std::vector<BaseRow> rows) : rows_(std::move(rows)) {}

  // Each of these answers null when there is no such base.
  virtual uint32_t Count() { return static_cast<uint32_t>(rows_.size()); }
  virtual ObjectInfo* ObjectInfoAt(uint32_t index, ObjectInfo* owner);
  virtual ClassInfo* ClassInfoAt(uint32_t index);
  virtual ObjectInfo* ObjectInfoByName(const char* name, ObjectInfo* owner);
  virtual ClassInfo* ClassInfoByName(const char* name);

  std::span<const BaseRow> Rows() const { return rows_; }

 private:
  uint32_t IndexOf(const char* name) const;

  std::vector<BaseRow> rows_;
};

inline constexpr Guid kPartRefId = MakeGuid("0A846626-4EAB-42E2-92FC-26C7F9798C77");
inline constexpr Guid kAlternatePartRefId = MakeGuid("ABA2E51C-EF9F-4FC9-BE4A-132CE2DE7B52");

/// One aggregated part of a class.
class PartRef final : public EmbeddedObject<ObjectLink, kPartRefId, kAlternatePartRefId> {
 public:
  explicit PartRef(PartRow row) : row_(std::move(row)) {}

  const char* GetName() override { return row_.name; }
  ObjectInfo* ObjectInfoOf(ObjectInfo* holder) override;
  virtual bool Reserved5() { return false; }
  virtual bool IsEmbedded() { return static_cast<bool>(row_.embedded); }

  /// Passes a request to the part of `holder`.
  bool Dispatch(ObjectInfo* holder, void* out, FourCC selector, uintptr_t argument, uint32_t flags);

 private:
  PartRow row_;
};

/// The aggregated parts of a class, in the order of its table.
class AggregatedPartList : public EmbeddedObject<IUnknown> {
 public:
  explicit AggregatedPartList(std::span<const PartRow> rows) : parts_(rows.begin(), rows.end()) {}

  virtual uint32_t Count() { return static_cast<uint32_t>(parts_.size()); }
  /// Null past the end.
  virtual PartRef* At(uint32_t index) { return index < parts_.size() ? &parts_[index] : nullptr; }
  /// Parts are not indexed by name, so this finds none.
  virtual std::span<PartRef* const> Find(const char* /*name*/) { return {}; }

 private:
  std::deque<PartRef> parts_;
};

/// What all objects of one reflected class share. Only its run-time lists change after registration.
/// References to it do not keep its module loaded.
class ClassInfo : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("D811FD7C-7E06-40BB-8892-DA44C8B2AD1A");
  static constexpr Guid kAlternateId = MakeGuid("1400DEBB-8E98-46F8-A92F-1A5FD3D65C73");

  static RefPtr<ClassInfo> Create(ClassDefinition definition) { return new ClassInfo(std::move(definition)); }

  Result QueryInterface(const Guid& id, void** out) override;
  uint32_t AddRef() override { return ++references_; }
  uint32_t Release() override;

  virtual const char* GetName() { return name_; }
  virtual Flags<MemberFlag> GetMemberFlags() { return flags_.Get(); }
  virtual BasePartTable& GetBaseParts() { return bases_; }
  virtual ClassRegistry& GetRegistry() { return registry_; }
  virtual MemberList<PropertyMemberInterface>& GetStaticProperties() { return properties_; }
  virtual DynamicPropertyList& GetDynamicProperties() { return runTime_.properties; }
  virtual MemberList<MethodMemberInterface>& GetStaticMethods() { return methods_; }
  virtual DynamicMethodList& GetDynamicMethods() { return runTime_.methods; }
  virtual AggregatedPartList& GetAggregatedParts() { return parts_; }
  virtual AttachedObjectList& GetAttachedObjects() { return runTime_.attached; }
  virtual DispatchHookHolder& GetDispatchHook() { return runTime_.hook; }
  virtual RegistryLock& GetLock() { return lock_; }
  /// `object` must point at an object of exactly this class, which may be the base of another.
  virtual ObjectInfo* ObjectInfoOf(void* object) { return toReflected_(object).ObjectInfoAs(*this); }

  std::span<const DispatchHandler> Handlers() const { return handlers_; }

 private:
  explicit ClassInfo(ClassDefinition definition);
  virtual ~ClassInfo() = default;

  std::atomic<uint32_t> references_ = 0;
  ClassRegistry& registry_ = ClassRegistry::Instance();
  const char* name_;
  Reflected& (*toReflected_)(void* object);
  MemberFlagWord flags_;
  MemberList<PropertyMemberInterface> properties_;
  MemberList<MethodMemberInterface> methods_;
  RunTimeMembers runTime_{flags_, Holding::kUnpinned};
  BasePartTable bases_;
  AggregatedPartList parts_;
  std::vector<DispatchHandler> handlers_;
  RegistryLock lock_;
};

}  // namespace reelpane
