#pragma once

#include <cstdint>

#include "foundation/unknown.h"

namespace reelpane {

class String;

enum class LogKind : int32_t { kError = 0, kMessage = 1 };

/// The host's debug log. The module holds it from KVQSetGlobalServices until it is unloaded, so it
/// must outlive the module's exit handlers. It may also answer ModuleRegistrarInterface.
class HostServicesInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("9A70A3B0-8999-453C-A90E-70FE006668EB");

  /// Both texts are borrowed for the call. `moduleCookie` is what the registrar gave the module.
  virtual void Log(const char* category, LogKind kind, const char* text, uint32_t moduleCookie) = 0;
  /// Below 1 the host does not want script traces.
  virtual int32_t LogLevel() = 0;
  /// The host's scratch text, to which the caller appends the message that it is about to log.
  virtual String& LogBuffer() = 0;

 protected:
  ~HostServicesInterface() = default;
};

/// What the argument of KVQSetGlobalServices must answer, under either of two ids.
class ServicesProviderInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("2E5E2B4D-E7E7-4E5E-8015-5B7550F10B03");

  /// The object that answers HostServicesInterface; borrowed.
  virtual IUnknown* Services() = 0;

 protected:
  ~ServicesProviderInterface() = default;
};

/// Asked for when ServicesProviderInterface is not answered.
class AltServicesProviderInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("B5D5B153-628E-44CB-83BA-4D11E75FBA0F");

  /// The object that answers HostServicesInterface; borrowed.
  virtual IUnknown* Services() = 0;

 protected:
  ~AltServicesProviderInterface() = default;
};

/// Keeps track of the modules that hold the host's services.
class ModuleRegistrarInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("B0FAFB3D-6CAB-4004-81DF-F67E6F1FB564");

  /// The module has taken the services. Stores its cookie, or refuses and is then not called again.
  virtual bool Attach(void* module, uint32_t* cookie) = 0;
  /// The module lets go of them, usually while it is being unloaded.
  /// Answers a library handle that the module must free, or null.
  virtual void* Detach(void* module, uint32_t* cookie) = 0;

 protected:
  ~ModuleRegistrarInterface() = default;
};

}  // namespace reelpane
