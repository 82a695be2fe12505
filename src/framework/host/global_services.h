#pragma once

#include <cstdint>

#include "foundation/ref_ptr.h"
#include "framework/host/services.h"

namespace reelpane {

/// A module's hold on the host's services, which keeps the host's registrar informed.
class ServicesHolder {
 public:
  ServicesHolder() = default;
  ServicesHolder(const ServicesHolder&) = delete;
  ~ServicesHolder() { Detach(); }

  /// Lets go of the services held so far and takes `services`, which may be null.
  void Set(HostServicesInterface* services);

  HostServicesInterface* Services() const { return services_.Get(); }
  /// What the registrar calls this module; it goes with every log message.
  uint32_t Cookie() const { return cookie_; }

 private:
  void Attach(HostServicesInterface& services);
  void Detach();

  RefPtr<HostServicesInterface> services_;
  RefPtr<ModuleRegistrarInterface> registrar_;
  uint32_t cookie_ = 0;
};

/// The services that the module holds, borrowed; null until the host has given them.
HostServicesInterface* GetGlobalServices();
uint32_t GetModuleCookie();

/// Holds the HostServicesInterface face of `object`, or nothing when it has none, and sends reports of
/// exceeded limits to its log. False when other services were held before.
bool SetGlobalServices(IUnknown* object);

/// The module's hook for KVQSetGlobalServices: takes the services from whichever provider `host`
/// answers. Only the first call has an effect. Always answers 0.
uint32_t OnSetGlobalServicesHook(IUnknown* host);

}  // namespace reelpane
