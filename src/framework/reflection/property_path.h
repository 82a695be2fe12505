#pragma once

#include "framework/reflection/property_ref.h"

// A path names one value below an object, in segments that dots part:
//
//     "SVG.logo.width"         through properties that hold objects
//     "SceneChilds[1].Path"    an element of a relation; an element's property by its four characters
//     "Transform.Rotation.x"   a field of a value
//     "SceneChilds.count"      the length of a relation
//
// Where a path stops leading anywhere, its rest is tried as one name. A bound reference keeps to the objects
// that the path led through when it was bound.

namespace reelpane {

/// Both hand what the path names to `sink`. True with nothing handed over means that only the last segment
/// is unknown. A method path cannot lead through element properties or into values.
bool ResolvePropertyPath(ObjectInfo* object, const char* path, MemberSink& sink);
bool ResolveMethodPath(ObjectInfo* object, const char* path, MemberSink& sink);

/// Empty when the path names nothing.
PropertyRef BindPathRef(ObjectInfo* object, const char* path);
inline PropertyRef BindPropertyPath(ReflectClosure object, const char* path) {
  return BindPathRef(GetObjectInfo(object), path);
}

/// The two resolvers as an object that can be handed to another module.
class PropertyPathService : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("76E6AB7C-45EE-4950-B280-8E261607AE53");

  static PropertyPathService* Instance();

  virtual bool ResolveMethodPath(ObjectInfo* object, const char* path, MemberSink& sink) = 0;
  virtual bool ResolvePropertyPath(ObjectInfo* object, const char* path, MemberSink& sink) = 0;
};

}  // namespace reelpane
