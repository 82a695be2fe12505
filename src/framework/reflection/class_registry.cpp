#include "framework/reflection/class_registry.h"

namespace reelpane {

DispatchHookHolder::~DispatchHookHolder() { ReleaseEntry(hook_, holding_); }

void DispatchHookHolder::SetHook(DispatchHook* hook) {
  HoldEntry(hook, holding_);
  ownerFlags_.Set(MemberFlag::kDispatchHook, hook != nullptr);
  ReleaseEntry(std::exchange(hook_, hook), holding_);
}

ClassRegistry& ClassRegistry::Instance() {
  static ClassRegistry instance;
  return instance;
}

const char* ClassRegistry::GetModuleName() { return Module::GetName(); }

}  // namespace reelpane
