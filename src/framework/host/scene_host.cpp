#include "framework/host/scene_host.h"

#include "framework/com/query.h"
#include "framework/host/converter.h"
#include "framework/host/host_object.h"

namespace reelpane {
namespace {

/// Hosts before 3.0.13.40 take a type's index in their own list in place of its code.
constexpr int32_t kHostTakesTypeCodesFrom = 0x03000D28;

/// The other nine places of that list hold types that only the host knows.
constexpr int32_t kSwfComponentIndex = 5;

}  // namespace

int32_t ComponentTypeIndex(uint32_t type) { return type == kSwfComponentType ? kSwfComponentIndex : -1; }

bool SceneHost::InvokeWithComponentType(SceneServiceInterface* scene, uint32_t type, uint32_t argument) {
  const auto converter = Query<ConverterServiceInterface>(scene ? scene->HostSceneObject() : nullptr);
  if (!converter) return false;
  if (converter->HostVersion() >= kHostTakesTypeCodesFrom) return scene->NoteComponentType(type, argument);
  const int32_t index = ComponentTypeIndex(type);
  return index >= 0 && scene->NoteComponentType(index, argument);
}

}  // namespace reelpane
