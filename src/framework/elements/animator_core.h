#pragma once

#include "framework/host/element.h"

namespace reelpane {

/// The targets of an element that animates properties of others; CastByCode("inim") gives it too.
class AnimatorCoreInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("F7713E5D-095D-11D5-8409-444553540001");

  /// The codes of the animator as such, which a class derived from it does not change.
  virtual FourCC CoreTypeCode() = 0;
  virtual FourCC CoreFamilyCode() = 0;
  virtual void* CastByCode(FourCC code) = 0;
  virtual void ResetTimeService() = 0;

  virtual uint32_t TargetCount() = 0;
  virtual void ClearTargets() = 0;
  /// Adds the property `code` of `element` as a target; 0 names the element alone. An element without a
  /// name is given one and linked to the scene's root. A target that cannot be bound stays, and gives false.
  virtual bool WrapProperty(ElementInterface* element, FourCC code) = 0;
  /// 0 for a target that is not bound.
  virtual FourCC TargetPropertyId(uint32_t index) = 0;
  virtual bool RemoveTarget(uint32_t index) = 0;
  virtual void Teardown() = 0;
  /// Each target whose name has changed is bound again when it is next used.
  virtual void MarkTargetsStale() = 0;
  /// Adds no reference; null for a target that is not bound to an element.
  virtual ElementInterface* TargetElement(uint32_t index) = 0;
};

}  // namespace reelpane
