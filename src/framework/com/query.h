#pragma once

#include "foundation/ref_ptr.h"
#include "foundation/unknown.h"

namespace reelpane {

/// What QueryUnknown answers when the id is some other interface's, so that the search goes on.
inline constexpr Result kNotUnknown = -1;

/// The first step of QueryInterface: refuses a null `out`, and answers IUnknown with `unknown`.
Result QueryUnknown(IUnknown* unknown, const Guid& id, void** out);

/// The last step: adds the caller's reference to the face in `*out`; when that is null, only the module
/// object's id is still answered.
Result QueryModuleObject(void** out, const Guid& id);

/// QueryInterface for any object: IUnknown, then the class's own table, then the module object.
/// `findInterface` maps an id to a face, or null, and adds no reference.
template <typename Table>
Result QueryInThreeSteps(IUnknown* unknown, const Guid& id, void** out, Table findInterface) {
  if (const Result result = QueryUnknown(unknown, id, out); result != kNotUnknown) return result;
  *out = static_cast<IUnknown*>(findInterface(id));
  return QueryModuleObject(out, id);
}

/// The face of `object` for `id` without a reference: it lasts as long as the caller keeps `object`.
/// Null when the object is null or has no such face.
IUnknown* QueryInterfaceNoRef(IUnknown* object, const Guid& id);

template <typename Interface>
Interface* QueryInterfaceNoRef(IUnknown* object, const Guid& id = Interface::kId) {
  return static_cast<Interface*>(QueryInterfaceNoRef(object, id));
}

/// The face of `object` for `id` with a reference of its own, or null.
template <typename Interface>
RefPtr<Interface> Query(IUnknown* object, const Guid& id = Interface::kId) {
  void* face = nullptr;
  if (!object || Failed(object->QueryInterface(id, &face))) return nullptr;
  return RefPtr<Interface>::Adopt(static_cast<Interface*>(face));
}

/// An id table in one line: the first of `Interfaces` whose id is `id`, as a face of `object`, or null.
template <typename... Interfaces, typename Object>
IUnknown* FindFace(Object* object, const Guid& id) {
  IUnknown* face = nullptr;
  (void)((id == Interfaces::kId && (face = static_cast<Interfaces*>(object))) || ...);
  return face;
}

}  // namespace reelpane
