#pragma once

#include "foundation/ref_ptr.h"
#include "foundation/unknown.h"
#include "framework/host/scene_service.h"

namespace reelpane {

/// Finds the SceneServiceInterface face of a service; kErrNoInterface when no manager answers.
///
/// The scene's own id is answered by `host` itself or else found under SceneServiceInterface::kPath. Any
/// other is tried by `path`, when one is given, and then by id.
Result QueryHostService(IUnknown* host, const Guid& serviceId, const char* path,
                        RefPtr<SceneServiceInterface>& out);

}  // namespace reelpane
