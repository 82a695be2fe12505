#pragma once

#include <cstdint>

#include "framework/host/scene_service.h"

namespace reelpane {

/// The type of this component: "Swf" in the three low bytes.
inline constexpr uint32_t kSwfComponentType = 0x00537766;

/// The number by which older hosts know a component type; -1 for a type that has none.
int32_t ComponentTypeIndex(uint32_t type);

struct SceneHost {
  /// Tells `scene` that it holds a component of `type`, in the form that the host's version understands.
  /// False when there is no scene, or the host does not say its version.
  static bool InvokeWithComponentType(SceneServiceInterface* scene, uint32_t type, uint32_t argument);
};

}  // namespace reelpane
