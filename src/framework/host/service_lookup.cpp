#include "framework/host/service_lookup.h"

#include "framework/com/query.h"

namespace reelpane {
namespace {

Result FindByPath(IUnknown* host, const char* path, RefPtr<SceneServiceInterface>& out) {
  const auto manager = Query<PathServiceManagerInterface>(host);
  if (!manager) return kErrNoInterface;
  void* service = nullptr;
  const Result result = manager->FindServiceByPath(path, SceneServiceInterface::kId, &service);
  out = RefPtr<SceneServiceInterface>::Adopt(static_cast<SceneServiceInterface*>(service));
  return result;
}

Result FindById(IUnknown* host, const Guid& serviceId, RefPtr<SceneServiceInterface>& out) {
  const auto manager = Query<IdServiceManagerInterface>(host);
  if (!manager) return kErrNoInterface;
  void* service = nullptr;
  const Result result = manager->FindServiceById(serviceId, SceneServiceInterface::kId, &service);
  out = RefPtr<SceneServiceInterface>::Adopt(static_cast<SceneServiceInterface*>(service));
  return result == kOk && !out ? kErrNoInterface : result;
}

}  // namespace

Result QueryHostService(IUnknown* host, const Guid& serviceId, const char* path,
                        RefPtr<SceneServiceInterface>& out) {
  if (serviceId == SceneServiceInterface::kId) {
    out = Query<SceneServiceInterface>(host);
    if (out) return kOk;
    const Result result = FindByPath(host, SceneServiceInterface::kPath, out);
    return Failed(result) ? result : kOk;
  }
  if (path && *path && FindByPath(host, path, out) == kOk) return kOk;
  return FindById(host, serviceId, out);
}

}  // namespace reelpane
