#pragma once

#include <map>
#include <optional>
#include <string>

#include "foundation/string.h"
#include "framework/com/class_table.h"
#include "framework/com/query.h"
#include "framework/host/services.h"
#include "host/services/transcript.h"

namespace reelpane::host {

/// What the plug-in's entry points are given: the two registries, the log and the registrar.
/// Script traces become "trace:" lines; every other message is a complaint.
class ModuleServices : public ServicesProviderInterface,
                       public HostServicesInterface,
                       public ModuleRegistrarInterface,
                       public HostClassRegistry,
                       public ModuleRegistry {
 public:
  explicit ModuleServices(Transcript& transcript) : transcript_(transcript) {}

  std::optional<Guid> FindClass(const std::string& classPath) const;
  bool IsModuleAttached() const { return attached_; }

  IUnknown* FindInterface(const Guid& id) {
    return FindFace<ServicesProviderInterface, HostServicesInterface, ModuleRegistrarInterface,
                    HostClassRegistry, ModuleRegistry>(this, id);
  }
  IUnknown* Services() override { return static_cast<HostServicesInterface*>(this); }

  void Log(const char* category, LogKind kind, const char* text, uint32_t moduleCookie) override;
  int32_t LogLevel() override { return 1; }
  String& LogBuffer() override;

  bool Attach(void* module, uint32_t* cookie) override;
  void* Detach(void* module, uint32_t* cookie) override;

  Result Register(const Guid& classId, const char* classPath, uint32_t flags) override;
  Result Unregister(const Guid& classId) override;
  /// This host is all of the modules that a plug-in can ask for.
  Result Register(const char*, uint32_t, bool) override { return kOk; }

 private:
  Transcript& transcript_;
  String logBuffer_;
  std::map<std::string, Guid> classes_;
  bool attached_ = false;
};

}  // namespace reelpane::host
