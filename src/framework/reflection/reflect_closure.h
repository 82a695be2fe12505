#pragma once

#include "foundation/ref_ptr.h"
#include "framework/reflection/object_info.h"

namespace reelpane {

/// An object together with the way to its Dispatch. A pointer to anything that has one, such as an element
/// or an ObjectInterface, converts to it; the pointer may be null.
class ReflectClosure {
 public:
  template <typename Object>
  ReflectClosure(Object* object)
      : object_(object),
        dispatch_([](void* self, void* out, FourCC selector, uintptr_t argument, uint32_t flags) {
          return static_cast<Object*>(self)->Dispatch(out, selector, argument, flags);
        }) {}
  template <typename Object>
  ReflectClosure(const RefPtr<Object>& object) : ReflectClosure(object.Get()) {}

  bool Dispatch(void* out, FourCC selector, uintptr_t argument, uint32_t flags) const {
    return object_ && dispatch_(object_, out, selector, argument, flags);
  }

 private:
  void* object_;
  bool (*dispatch_)(void* object, void* out, FourCC selector, uintptr_t argument, uint32_t flags);
};

/// The object's ObjectInfo, without a reference; null when it has none.
inline ObjectInfo* GetObjectInfo(ReflectClosure object) {
  ObjectInfo* info = nullptr;
  return object.Dispatch(&info, kQueryObjectInfo, 0, kBorrowedObjectInfo) ? info : nullptr;
}

}  // namespace reelpane
