// The plug-in's entry points. A host calls KVQSetGlobalServices and KVQRegisterComponent, creates components
// through KVQGetCreatorFunction, and unloads the library only when one of the two polls agrees.

#include "component/component.h"
#include "framework/com/class_table.h"
#include "framework/com/global_services.h"
#include "framework/com/module.h"
#include "framework/host/global_services.h"

namespace reelpane {
namespace {

constexpr const char* kClassPath = "Classes/Corvanta/Reelpane";
constexpr Guid kClassId = MakeGuid("34810B21-29FB-11D5-85D2-0010A4B9A2C3");
constexpr uint32_t kRequiredHostVersion = 0x03000805;

constexpr ClassRow kClassRows[] = {
    {kClassPath, kClassId, ReelpaneComponent::Create},
    {"Classes/Corvanta/Vector", kClassId, ReelpaneComponent::Create},
};

constexpr ModuleRow kModuleRows[] = {
    {kClassPath, "libscenecomponent.so", kRequiredHostVersion, false},
    {kClassPath, "ComponentManager", kRequiredHostVersion, false},
};

constexpr ClassTable kClassTable = {kClassRows, kModuleRows};

[[gnu::constructor]] void OnLoad() {
  // A module is known by any address inside it.
  Module::OnProcessAttach(reinterpret_cast<ModuleHandle>(&OnLoad));
  Module::SetState(ModuleState::kAttached);
}

[[gnu::destructor]] void OnUnload() { Module::SetState(ModuleState::kDetached); }

}  // namespace

const ClassTable& ClassTable::Get() { return kClassTable; }

#pragma GCC visibility push(default)
extern "C" {

uint32_t KVQCanUnloadNow() { return ModuleLock::CanUnload(true); }

uint32_t KVQCanUnload() { return ModuleLock::CanUnload(false); }

CreatorFunction KVQGetCreatorFunction(const Guid* classId) {
  return classId ? ClassTable::Get().FindCreator(*classId) : nullptr;
}

Result KVQRegisterComponent(IUnknown* host) { return ClassTable::Get().Register(host); }

Result KVQUnregisterComponent(IUnknown* host) { return ClassTable::Get().Unregister(host); }

uint32_t KVQSetGlobalServices(IUnknown* host) {
  GlobalServices services;
  services.AddHook(OnSetGlobalServicesHook);
  return services.Set(host);
}

}  // extern "C"
#pragma GCC visibility pop

}  // namespace reelpane
