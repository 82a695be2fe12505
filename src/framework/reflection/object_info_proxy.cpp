#include "framework/reflection/object_info_proxy.h"

#include <utility>

namespace reelpane {

bool ObjectInfoProxy::GetInterface(void* out, FourCC selector, uintptr_t argument, uint32_t flags) {
  if (!owner_.ClassDispatch(out, selector, argument, flags)) return false;
  if (selector == kQueryObjectInfo && out && flags <= kBorrowedObjectInfo) {
    Attach(std::exchange(*static_cast<ObjectInfo**>(out), this));
  }
  return true;
}

}  // namespace reelpane
