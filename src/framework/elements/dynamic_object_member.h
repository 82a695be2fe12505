#pragma once

#include "framework/host/element.h"
#include "framework/reflection/members.h"

namespace reelpane {

/// A reflected property that `object` implements. The member disposes of the object when it dies.
/// Null, with the object untouched, when memory is short.
RefPtr<PropertyMemberInterface> CreateDynamicObjectMember(DynamicObject& object);

}  // namespace reelpane
