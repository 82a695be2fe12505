// The plug-in's entry points. A host calls KVQSetGlobalServices and KVQRegisterComponent, creates components
// through KVQGetCreatorFunction, and unloads the library only when one of the two polls agrees.

#include "component/component.h"
#include "framework/com/class_table.h"
#include "framework/com/global_services.h"
#include "framework/com/module.h"
#include "framework/host/global_services.h"
#include "reelpane.h"

namespace reelpane {
namespace {

constexpr uint32_t kRequiredHostVersion = 0x03000805;

constexpr ClassRow kClassRows[] = {
    {kReelpaneClassPath, kReelpaneClassId, ReelpaneComponent::Create},
    {kVectorClassPath, kReelpaneClassId, ReelpaneComponent::Create},
};

constexpr ModuleRow kModuleRows[] = {
    {kReelpaneClassPath, "libscenecomponent.so", kRequiredHostVersion, false},
    {kReelpaneClassPath, "ComponentManager", kRequiredHostVersion, false},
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
