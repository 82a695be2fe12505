#pragma once

#include <memory>

#include "framework/reflection/object_info.h"

namespace reelpane {

class ClassPart;

/// An object seen as one of its reflected classes.
struct ClassBinding {
  ClassInfo* classInfo;
  void* object;
};

/// The base of every class that takes part in reflection; reflected_class.h shows how to declare one.
/// It costs one pointer until the first request, which must not come from a constructor or a destructor.
class Reflected {
 public:
  Reflected();
  Reflected(const Reflected&) = delete;
  Reflected& operator=(const Reflected&) = delete;

  /// Each class with members of its own overrides this, publicly, and states its table there.
  virtual ClassBinding Reflect() = 0;

  /// Any face of the object. References to the ObjectInfo count on it.
  virtual IUnknown* OwnerFace() = 0;

  /// Answers a reflection request as the most derived reflected class: the body of the object's Dispatch.
  bool ClassDispatch(void* out, FourCC selector, uintptr_t argument, uint32_t flags);

  /// The ObjectInfo of the most derived reflected class, never a proxy.
  ObjectInfo& OwnObjectInfo();

  /// The ObjectInfo of one of the object's classes; null for any other class.
  ObjectInfo* ObjectInfoAs(const ClassInfo& level);

 protected:
  ~Reflected();

 private:
  ClassPart& MostDerivedPart();

  std::unique_ptr<ClassPart> classPart_;
};

}  // namespace reelpane
