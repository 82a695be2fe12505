#include "framework/host/service_lookup.h"

#include "framework/com/query.h"

namespace reelpane {
namespace {

Result FindByPath(IUnknown* host, const char* path, RefPtr<ISceneService>& out) {
  const auto manager = Query<IPathServiceManager>(host);
  if (!manager) return kErrNoInterface;
  void* service = nullptr;
  const Result result = manager->FindServiceByPath(path, ISceneService::kId, &service);
  out = RefPtr<ISceneService>::Adopt(static_cast<ISceneService*>(service));
  return result;
}

Result FindById(IUnknown* host, const Guid& serviceId, RefPtr<ISceneService>& out) {
  const auto manager = Query<IIdServiceManager>(host);
  if (!manager) return kErrNoInterface;
  void* service = nullptr;
  const Result result = manager->FindServiceById(serviceId, ISceneService::kId, &service);
  out = RefPtr<ISceneService>::Adopt(static_cast<ISceneService*>(service));
  return result == kOk && !out ? kErrNoInterface : result;
}

}  // namespace

Result QueryHostService(IUnknown* host, const Guid& serviceId, const char* path, RefPtr<ISceneService>& out) {
  if (serviceId == ISceneService::kId) {
    out = Query<ISceneService>(host);
    if (out) return kOk;
    const Result result = FindByPath(host, ISceneService::kPath, out);
    return Failed(result) ? result : kOk;
  }
  if (path && *path && FindByPath(host, path, out) == kOk) return kOk;
  return FindById(host, serviceId, out);
}

}  // namespace reelpane
