#pragma once

#include <functional>

#include "framework/reflection/reflected.h"

namespace reelpane {

/// Stands in for the ObjectInfo of an owner that answers property lookups by name itself. The owner embeds
/// one and sends its requests through it:
///
///     ObjectInfoProxy proxy_{*this, std::bind_front(&Owner::FindProperty, this)};
///
///     bool Dispatch(void* out, FourCC selector, uintptr_t argument, uint32_t flags) override {
///       return proxy_.GetInterface(out, selector, argument, flags);
///     }
class ObjectInfoProxy final : public ObjectInfo, public MemberQuery {
 public:
  using PropertyFinder = std::function<bool(MemberSink& sink, const char* name)>;

  ObjectInfoProxy(Reflected& owner, PropertyFinder findProperty)
      : owner_(owner), findProperty_(std::move(findProperty)) {}

  /// The owner's ClassDispatch, except that whoever asks for the ObjectInfo gets this proxy.
  bool GetInterface(void* out, FourCC selector, uintptr_t argument, uint32_t flags);

  /// The ordinary lookups, for a finder that only adds to them.
  MemberQuery& WrappedQuery() { return *Wrapped().GetMemberQuery(); }

  Result QueryInterface(const Guid& id, void** out) override {
    return owner_.OwnerFace()->QueryInterface(id, out);
  }
  uint32_t AddRef() override { return owner_.OwnerFace()->AddRef(); }
  uint32_t Release() override { return owner_.OwnerFace()->Release(); }

  IUnknown* GetOwnerUnknown() override { return Wrapped().GetOwnerUnknown(); }
  void* GetOwner() override { return Wrapped().GetOwner(); }
  Flags<MemberFlag> GetMemberFlags() override { return Wrapped().GetMemberFlags(); }
  ClassInfo* GetClassInfo() override { return Wrapped().GetClassInfo(); }
  ObjectInfo* GetDerivedObjectInfo() override { return Wrapped().GetDerivedObjectInfo(); }
  DynamicPropertyList& GetDynamicProperties() override { return Wrapped().GetDynamicProperties(); }
  DynamicMethodList& GetDynamicMethods() override { return Wrapped().GetDynamicMethods(); }
  AttachedObjectList& GetAttachedObjects() override { return Wrapped().GetAttachedObjects(); }
  DispatchHookHolder& GetDispatchHook() override { return Wrapped().GetDispatchHook(); }
  RegistryLock& GetClassLock() override { return Wrapped().GetClassLock(); }
  MemberQuery* GetMemberQuery() override { return this; }
  bool OwnerDispatch(void* out, FourCC selector, uintptr_t argument, uint32_t flags) override {
    return GetInterface(out, selector, argument, flags);
  }
  bool Dispatch(void* out, FourCC selector, uintptr_t argument, uint32_t flags) override {
    return Wrapped().Dispatch(out, selector, argument, flags);
  }

  uint32_t GetQueryId(Guid* id, uint32_t* version) override { return WrappedQuery().GetQueryId(id, version); }
  bool MethodAt(MemberSink& sink, uint32_t index) override { return WrappedQuery().MethodAt(sink, index); }
  bool FindMethod(MemberSink& sink, const char* name) override {
    return WrappedQuery().FindMethod(sink, name);
  }
  bool FindMethodById(MemberSink& sink, uint32_t id) override {
    return WrappedQuery().FindMethodById(sink, id);
  }
  uint32_t MethodCount() override { return WrappedQuery().MethodCount(); }
  bool PropertyAt(MemberSink& sink, uint32_t index) override {
    return WrappedQuery().PropertyAt(sink, index);
  }
  bool FindProperty(MemberSink& sink, const char* name) override { return name && findProperty_(sink, name); }
  bool FindPropertyById(MemberSink& sink, uint32_t id) override {
    return WrappedQuery().FindPropertyById(sink, id);
  }
  uint32_t PropertyCount() override { return WrappedQuery().PropertyCount(); }
  bool AddValue(const char* name, TypeDescriptor* type) override {
    return WrappedQuery().AddValue(name, type);
  }
  bool AddValueByCode(const char* name, FourCC typeCode) override {
    return WrappedQuery().AddValueByCode(name, typeCode);
  }

 private:
  /// Makes `info`, which the owner's dispatch answered with, the object that the proxy stands for.
  void Attach(ObjectInfo* info) { wrapped_ = info; }
  ObjectInfo& Wrapped() { return wrapped_ ? *wrapped_ : owner_.OwnObjectInfo(); }

  Reflected& owner_;
  PropertyFinder findProperty_;
  ObjectInfo* wrapped_ = nullptr;
};

}  // namespace reelpane
