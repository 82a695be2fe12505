#pragma once

#include <memory>
#include <vector>

#include "framework/reflection/class_info.h"

namespace reelpane {

/// The ObjectInfo of one object as one of its classes. It owns the parts of that class's bases.
class ClassPart final : public ObjectInfo, public MemberQuery {
 public:
  ClassPart(Reflected& owner, ClassBinding binding, ClassPart* derived);

  /// This part or one of its bases', or null.
  ClassPart* Find(const ClassInfo& level);

  Result QueryInterface(const Guid&, void**) override { return kErrNoInterface; }
  uint32_t AddRef() override { return owner_.OwnerFace()->AddRef(); }
  uint32_t Release() override { return owner_.OwnerFace()->Release(); }

  IUnknown* GetOwnerUnknown() override;
  void* GetOwner() override { return object_; }
  Flags<MemberFlag> GetMemberFlags() override { return flags_.Get(); }
  ClassInfo* GetClassInfo() override { return class_.Get(); }
  ObjectInfo* GetDerivedObjectInfo() override { return derived_; }
  DynamicPropertyList& GetDynamicProperties() override { return RunTime().properties; }
  DynamicMethodList& GetDynamicMethods() override { return RunTime().methods; }
  AttachedObjectList& GetAttachedObjects() override { return RunTime().attached; }
  DispatchHookHolder& GetDispatchHook() override { return RunTime().hook; }
  RegistryLock& GetClassLock() override { return class_->GetLock(); }
  MemberQuery* GetMemberQuery() override { return this; }
  bool OwnerDispatch(void* out, FourCC selector, uintptr_t argument, uint32_t flags) override {
    return Dispatch(out, selector, argument, flags);
  }
  bool Dispatch(void* out, FourCC selector, uintptr_t argument, uint32_t flags) override;

  uint32_t GetQueryId(Guid* id, uint32_t* version) override;
  bool MethodAt(MemberSink& sink, uint32_t index) override;
  bool FindMethod(MemberSink& sink, const char* name) override;
  bool FindMethodById(MemberSink& sink, uint32_t id) override;
  uint32_t MethodCount() override;
  bool PropertyAt(MemberSink& sink, uint32_t index) override;
  bool FindProperty(MemberSink& sink, const char* name) override;
  bool FindPropertyById(MemberSink& sink, uint32_t id) override;
  uint32_t PropertyCount() override;
  bool AddValue(const char* name, TypeDescriptor* type) override;
  bool AddValueByCode(const char* name, FourCC typeCode) override;

 private:
  RunTimeMembers& RunTime();
  bool AnswerQuery(void* out, uintptr_t argument, uint32_t flags);

  Reflected& owner_;
  void* object_;
  RefPtr<ClassInfo> class_;
  ClassPart* derived_;
  IUnknown* ownerUnknown_ = nullptr;
  std::vector<std::unique_ptr<ClassPart>> bases_;
  MemberFlagWord flags_;
  std::unique_ptr<RunTimeMembers> runTime_;
};

}  // namespace reelpane
