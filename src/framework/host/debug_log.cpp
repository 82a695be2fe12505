#include "framework/host/debug_log.h"

#include "foundation/string.h"
#include "framework/host/global_services.h"

namespace reelpane {

std::span<const DebugCategory> DebugCategories() {
  static constexpr DebugCategory kCategories[] = {
      {"Crash"},
      {"Assert"},
      {"Streams"},
      {"Host"},
      {"Component Manager"},
      {"Component Registration"},
      {"Component Autoupdate"},
      kSceneCategory,
      {"JPEG Reader"},
      {"Wavelet Reader"},
      kPlayerCategory,
      {"Zoom Controller"},
      {"Panorama Viewer"},
      {"Model Viewer"},
      {"XmlErr"},
      {"XmlIO"},
      {"Image Downloader"},
      {"Post Event"},
      {"KVQReportEvent"},
      {"EventTrackChain"},
      {"Pick"},
      {"Scene Renderer"},
      {"ProcessControl"},
      {"Scripting"},
      {""},
      {"Media Viewer"},
      {"Scheduler"},
      {"FrameLocking"},
      {"Resource Cache"},
      {"Page Bridge"},
      {"Trace"},
      {"Action"},
      {"Interactor"},
      {"URLAsyncInputStream"},
      {"Audio"},
      {"ZPXScript"},
  };
  return kCategories;
}

bool IsLogging(const DebugCategory& category) {
  HostServicesInterface* services = GetGlobalServices();
  return services && category.enabled && services->LogLevel() >= 1;
}

void LogToHost(const DebugCategory& category, LogKind kind, std::initializer_list<std::string_view> pieces) {
  HostServicesInterface* services = GetGlobalServices();
  if (!services) return;
  String& buffer = services->LogBuffer();
  for (std::string_view piece : pieces) buffer.Append(piece);
  services->Log(category.name, kind, buffer.Text(), GetModuleCookie());
}

}  // namespace reelpane
