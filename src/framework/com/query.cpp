#include "framework/com/query.h"

#include "framework/com/module.h"

namespace reelpane {

Result QueryUnknown(IUnknown* unknown, const Guid& id, void** out) {
  if (!out) return kErrNullOutput;
  if (id != IUnknown::kId) return kNotUnknown;
  *out = unknown;
  unknown->AddRef();
  return kOk;
}

Result QueryModuleObject(void** out, const Guid& id) {
  if (!*out && id == ModuleObject::kId) *out = &ModuleObject::Own();
  if (!*out) return kErrNoInterface;
  static_cast<IUnknown*>(*out)->AddRef();
  return kOk;
}

IUnknown* QueryInterfaceNoRef(IUnknown* object, const Guid& id) { return Query<IUnknown>(object, id).Get(); }

}  // namespace reelpane
