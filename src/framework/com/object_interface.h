#pragma once

#include <cstdint>

#include "foundation/four_cc.h"
#include "framework/com/query.h"

namespace reelpane {

/// The base object interface: the way from any object to its reflection.
class ObjectInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("4F59D9C1-F3AC-11D4-85D1-0010A4B9A2C3");

  /// Answers the reflection request `selector` into `out`; "QOVA" asks for the object's ObjectInfo.
  /// An object without reflection answers false.
  virtual bool Dispatch(void* out, FourCC selector, uintptr_t argument, uint32_t flags) = 0;
};

inline RefPtr<ObjectInterface> QueryBaseObject(IUnknown* object) { return Query<ObjectInterface>(object); }

}  // namespace reelpane
