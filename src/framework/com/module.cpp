#include "framework/com/module.h"

#include <atomic>
#include <string>

#include "framework/com/embedded_object.h"
#include "platform/module_file.h"

namespace reelpane {
namespace {

constexpr int32_t kIdlePollsBeforeUnload = 5;

// Reflection may be used from several threads, and every reference that it takes passes through here.
constinit std::atomic<int32_t> lockCount = 0;
constinit std::atomic<int32_t> idlePolls = 0;

constexpr size_t kMaxModulePath = 260;

constinit ModuleHandle moduleHandle = nullptr;

struct StateKeeper {
  ~StateKeeper() { state = ModuleState::kExiting; }
  volatile ModuleState state = ModuleState::kInitialised;
};
constinit StateKeeper moduleState;

class OwnIdentity final : public ModuleIdentity {
 public:
  Result QueryInterface(const Guid& id, void** out) override {
    if (!out) return kErrNullOutput;
    if (id != kId) return kNotUnknown;
    *out = this;
    AddRef();
    return kOk;
  }
  uint32_t AddRef() override {
    ModuleLock::Lock();
    return 2;
  }
  uint32_t Release() override {
    ModuleLock::Unlock();
    return 1;
  }
  ModuleIdentity* Self() override { return this; }
};

constinit OwnIdentity ownIdentity;

class OwnModuleObject final : public EmbeddedObject<ModuleObject, ModuleObject::kId> {
 public:
  ModuleIdentity* GetIdentity() override { return &ownIdentity; }
};

constinit OwnModuleObject ownModuleObject;

RefPtr<ModuleObject> QueryModuleObjectOf(IUnknown* object) { return Query<ModuleObject>(object); }

ModuleIdentity* IdentityOf(IUnknown* object) {
  const RefPtr<ModuleObject> module = QueryModuleObjectOf(object);
  return module ? module->GetIdentity() : nullptr;
}

bool IsOfThisModule(IUnknown* object) {
  ModuleIdentity* identity = IdentityOf(object);
  return identity && identity->Self() == &ownIdentity;
}

}  // namespace

void ModuleLock::Lock() {
  ++lockCount;
  idlePolls.store(0, std::memory_order_relaxed);
}

void ModuleLock::Unlock() {
  --lockCount;
  idlePolls.store(0, std::memory_order_relaxed);
}

int32_t ModuleLock::Count() { return lockCount; }

bool ModuleLock::CanUnload(bool now) {
  if (lockCount != 0) return false;
  if (now) return true;
  if (idlePolls < kIdlePollsBeforeUnload) ++idlePolls;
  return idlePolls >= kIdlePollsBeforeUnload;
}

void Module::OnProcessAttach(ModuleHandle handle) { moduleHandle = handle; }

ModuleHandle Module::GetHandle() { return moduleHandle; }

void Module::SetState(ModuleState state) { moduleState.state = state; }

const char* Module::GetName() {
  static const std::string name = [] {
    const std::string path = GetModuleFileName(&moduleHandle);
    if (path.empty() || path.size() >= kMaxModulePath) return std::string("_Unknown_");
    return path.substr(path.find_last_of("/\\") + 1);
  }();
  return name.c_str();
}

ModuleObject& ModuleObject::Own() { return ownModuleObject; }

void AddRefWithinModule(IUnknown* object) {
  if (!object) return;
  object->AddRef();
  if (IsOfThisModule(object)) ModuleLock::Unlock();
}

void ReleaseWithinModule(IUnknown* object) {
  if (!object) return;
  if (IsOfThisModule(object)) ModuleLock::Lock();
  object->Release();
}

void AddRefUnpinned(IUnknown* object) {
  if (!object) return;
  object->AddRef();
  if (ModuleIdentity* identity = IdentityOf(object)) identity->Release();
}

void ReleaseUnpinned(IUnknown* object) {
  if (!object) return;
  if (ModuleIdentity* identity = IdentityOf(object)) identity->AddRef();
  object->Release();
}

}  // namespace reelpane
