#include "host/services/host.h"

#include "framework/host/time_source.h"
#include "platform/time.h"

namespace reelpane::host {
namespace {

constexpr const char* kComponentClass = "Classes/Corvanta/Reelpane";

}  // namespace

Host::Host(Transcript& transcript)
    : transcript_(transcript),
      moduleServices_(MakeComObject<ModuleServices>(transcript)),
      hostObject_(MakeComObject<HostObject>(transcript)) {
  // Content reads the clock as soon as it loads, which is before the first frame sets it.
  Time::SetClock(0);
}

bool Host::LoadPlugin(const std::filesystem::path& library) {
  std::string problem = library.string() + " does not register its classes";
  plugin_ = Plugin::Load(library, problem);
  if (plugin_) {
    plugin_->setGlobalServices(moduleServices_->Services());
    if (Succeeded(plugin_->registerComponent(moduleServices_->Services()))) return true;
  }
  transcript_.Complain(problem);
  return false;
}

void Host::UnloadPlugin() {
  if (!plugin_) return;
  GetDownloads().Abort();
  plugin_->unregisterComponent(moduleServices_->Services());
  plugin_.reset();
}

RefPtr<ElementInterface> Host::CreateComponent() {
  const std::optional<Guid> classId = moduleServices_->FindClass(kComponentClass);
  const CreatorFunction create = classId ? plugin_->getCreatorFunction(&*classId) : nullptr;
  RefPtr<IUnknown> component;
  if (!create || Failed(create(component.Receive()))) return nullptr;

  const auto connection = Query<ServicesConnection>(component.Get());
  if (!connection || Failed(connection->ConnectServices(&GetHostObject()))) return nullptr;
  return QueryElement(component.Get());
}

}  // namespace reelpane::host
