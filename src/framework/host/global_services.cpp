#include "framework/host/global_services.h"

#include <utility>

#include "foundation/limit_report.h"
#include "framework/com/module.h"
#include "framework/com/query.h"
#include "framework/host/debug_log.h"
#include "platform/module_file.h"

namespace reelpane {
namespace {

constinit ServicesHolder holder;

void LogLimit(const char* limit) { LogToHost(kPlayerCategory, LogKind::kError, {"limit exceeded: ", limit}); }

}  // namespace

void ServicesHolder::Set(HostServicesInterface* services) {
  if (services_ == services) return;
  const RefPtr<HostServicesInterface> next = services;
  Detach();
  if (next) Attach(*next);
}

void ServicesHolder::Attach(HostServicesInterface& services) {
  services_ = &services;
  registrar_ = Query<ModuleRegistrarInterface>(&services);
  if (registrar_ && !registrar_->Attach(Module::GetHandle(), &cookie_)) registrar_.Release();
}

void ServicesHolder::Detach() {
  services_.Release();
  if (!registrar_) return;
  void* library = registrar_->Detach(Module::GetHandle(), &cookie_);
  registrar_.Release();
  if (library) FreeLibrary(library);
}

HostServicesInterface* GetGlobalServices() { return holder.Services(); }

uint32_t GetModuleCookie() { return holder.Cookie(); }

bool SetGlobalServices(IUnknown* object) {
  const auto services = Query<HostServicesInterface>(object);
  const bool replacesNothing = !holder.Services() || services == holder.Services();
  holder.Set(services.Get());
  SetLimitListener(services ? LogLimit : nullptr);
  return replacesNothing;
}

uint32_t OnSetGlobalServicesHook(IUnknown* host) {
  static bool hasRun = false;
  if (std::exchange(hasRun, true)) return 0;
  if (const auto provider = Query<ServicesProviderInterface>(host)) {
    SetGlobalServices(provider->Services());
  } else if (const auto other = Query<AltServicesProviderInterface>(host)) {
    SetGlobalServices(other->Services());
  }
  return 0;
}

}  // namespace reelpane
