#pragma once

#include <memory>

#include "host/services/host_object.h"
#include "host/services/module_services.h"
#include "host/services/plugin.h"

namespace reelpane::host {

/// The host application: its services, and the plug-in that it has loaded. A plug-in takes its services
/// only once, so one Host may have it at a time. Release every component before the Host goes.
class Host {
 public:
  /// `transcript` must outlive the host.
  explicit Host(Transcript& transcript);
  ~Host() { UnloadPlugin(); }

  /// Loads the library, gives it the services and registers its classes. Complains when it fails.
  bool LoadPlugin(const std::filesystem::path& library = DefaultPluginPath());
  /// Ends the streams, withdraws the classes and, if nothing holds the library, unloads it.
  void UnloadPlugin();

  /// A new component, connected to the services; null when there is none to be had.
  RefPtr<ElementInterface> CreateComponent();

  Transcript& GetTranscript() { return transcript_; }
  const Plugin& GetPlugin() const { return *plugin_; }
  ModuleServices& GetModuleServices() { return *moduleServices_; }
  HostObject& GetHostObject() { return *hostObject_; }
  Downloads& GetDownloads() { return hostObject_->GetDownloads(); }
  Scene& GetScene() { return hostObject_->GetScene(); }

 private:
  Transcript& transcript_;
  RefPtr<ComObject<ModuleServices>> moduleServices_;
  RefPtr<ComObject<HostObject>> hostObject_;
  std::unique_ptr<Plugin> plugin_;
};

}  // namespace reelpane::host
