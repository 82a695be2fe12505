#pragma once

#include <cstdlib>

#include "foundation/locks.h"
#include "framework/reflection/member_list.h"

namespace reelpane {

/// Guards the lists of the registry, or those of one class and all of its objects. It is recursive, but a
/// thread that holds it shared must not ask for it exclusively.
class RegistryLock : public EmbeddedObject<IUnknown> {
 public:
  virtual void LockShared() { lock_.LockShared(); }
  virtual void UnlockShared() { lock_.UnlockShared(); }
  virtual void LockExclusive() { lock_.LockExclusive(); }
  virtual void UnlockExclusive() { lock_.UnlockExclusive(); }

  /// Both run `work` under the lock and answer its result.
  template <typename Work>
  auto Read(Work work) {
    LockShared();
    auto result = work();
    UnlockShared();
    return result;
  }
  template <typename Work>
  auto Write(Work work) {
    LockExclusive();
    auto result = work();
    UnlockExclusive();
    return result;
  }

 private:
  RWLock lock_;
};

/// Sees the requests to an object before anything else does, and ends them by answering true.
class DispatchHook : public IUnknown {
 public:
  virtual bool Hook(ObjectInfo* object, void* out, FourCC selector, uintptr_t argument, uint32_t flags) = 0;
};

/// Keeps the one hook of an object, a class or the registry.
class DispatchHookHolder : public EmbeddedObject<IUnknown> {
 public:
  DispatchHookHolder(MemberFlagWord& ownerFlags, Holding holding)
      : ownerFlags_(ownerFlags), holding_(holding) {}
  ~DispatchHookHolder();

  /// Null takes the hook away.
  virtual void SetHook(DispatchHook* hook);
  /// Adds no reference.
  virtual DispatchHook* GetHook() { return hook_; }

 private:
  MemberFlagWord& ownerFlags_;
  Holding holding_;
  DispatchHook* hook_ = nullptr;
};

/// What can be added at run time to an object, to a class, or to all objects through the registry.
struct RunTimeMembers {
  RunTimeMembers(MemberFlagWord& flags, Holding holding)
      : properties(flags, MemberFlag::kDynamicProperties, holding),
        methods(flags, MemberFlag::kDynamicMethods, holding),
        attached(flags, MemberFlag::kAttachedObjects, holding),
        hook(flags, holding) {}

  DynamicPropertyList properties;
  DynamicMethodList methods;
  AttachedObjectList attached;
  DispatchHookHolder hook;
};

/// The heap of the registry's module.
class RegistryAllocator : public EmbeddedObject<IUnknown> {
 public:
  virtual void* Alloc(size_t size) { return std::malloc(size); }
  virtual void Free(void* block) { std::free(block); }
};

/// Hands out member ids, and keeps the members that all objects of a module's classes have.
class ClassRegistry : public IUnknown {
 public:
  static ClassRegistry& Instance();

  Result QueryInterface(const Guid&, void**) override { return kErrNoInterface; }
  uint32_t AddRef() override { return ++references_; }
  uint32_t Release() override { return --references_; }

  virtual const char* GetModuleName();
  virtual Flags<MemberFlag> GetMemberFlags() { return flags_.Get(); }
  /// Ids count up from 0xFF000001, above every four-character code.
  virtual uint32_t NewMemberId() { return ++lastMemberId_; }
  virtual DynamicMethodList& GetDynamicMethods() { return members_.methods; }
  virtual DynamicPropertyList& GetDynamicProperties() { return members_.properties; }
  virtual AttachedObjectList& GetAttachedObjects() { return members_.attached; }
  virtual DispatchHookHolder& GetDispatchHook() { return members_.hook; }
  virtual RegistryAllocator& GetAllocator() { return allocator_; }
  virtual RegistryLock& GetLock() { return lock_; }

 private:
  ClassRegistry() = default;

  std::atomic<uint32_t> references_ = 0;
  std::atomic<uint32_t> lastMemberId_ = 0xFF000000;
  MemberFlagWord flags_;
  RunTimeMembers members_{flags_, Holding::kUnpinned};
  RegistryAllocator allocator_;
  RegistryLock lock_;
};

}  // namespace reelpane
