#pragma once

#include "foundation/ref_ptr.h"
#include "foundation/unknown.h"
#include "framework/host/scene_service.h"

namespace reelpane {

/// A face of the host object that finds services by path.
class PathServiceManagerInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("5BCF9581-6569-11D5-85D2-00E0299E6AD5");

  /// Stores the service's face `interfaceId` in `*out`; the caller owns one reference.
  virtual Result FindServiceByPath(const char* path, const Guid& interfaceId, void** out) = 0;

 protected:
  ~PathServiceManagerInterface() = default;
};

/// A face of the host object that finds services by id.
class IdServiceManagerInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("99260B11-4D8E-11D4-A5E6-00105AE20BF6");

  /// Stores the service's face `interfaceId` in `*out`; the caller owns one reference.
  virtual Result FindServiceById(const Guid& serviceId, const Guid& interfaceId, void** out) = 0;

 protected:
  ~IdServiceManagerInterface() = default;
};

/// Finds the SceneServiceInterface face of a service; kErrNoInterface when no manager answers.
///
/// The scene's own id is answered by `host` itself or else found under SceneServiceInterface::kPath. Any
/// other is tried by `path`, when one is given, and then by id.
Result QueryHostService(IUnknown* host, const Guid& serviceId, const char* path,
                        RefPtr<SceneServiceInterface>& out);

}  // namespace reelpane
