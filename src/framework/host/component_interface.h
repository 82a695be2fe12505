#pragma once

#include <cstdint>

#include "foundation/four_cc.h"
#include "foundation/unknown.h"

namespace reelpane {

/// The component's main face, which its element's CastByCode gives too. The arguments of both operations
/// are those of ObjectInterface::Dispatch.
class ComponentInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("F7713E8B-095D-11D5-8409-444553540001");
  static constexpr FourCC kTypeCode = "invx"_cc;

  /// Answers a reflection request. The ObjectInfo that it gives also finds the variables of a loaded
  /// movie, by names that begin "SWF.".
  virtual bool GetInterface(void* out, FourCC selector, uintptr_t argument, uint32_t flags) = 0;
  /// The same, with the members of the component's class alone.
  virtual bool DispatchToClass(void* out, FourCC selector, uintptr_t argument, uint32_t flags) = 0;

 protected:
  ~ComponentInterface() = default;
};

}  // namespace reelpane
