#pragma once

#include <string_view>

#include "framework/reflection/property_ref.h"

// Members that stand for what a path names where no class declares one. They hold the property that they
// lead through, and need no owner.

namespace reelpane {

/// One element of a relation; it need not exist yet. Null when the property is no relation.
RefPtr<PropertyMemberInterface> CreateElementAccessor(const PropertyRef& relation, uint32_t index);

/// The field of `parent` that `field` names, which may take several steps, or a relation's "count".
/// Null for a name that no type has. A write reads the whole value, changes it and writes it back.
RefPtr<PropertyMemberInterface> CreateFieldPathAccessor(const PropertyRef& parent,
                                                        std::string_view parentName, std::string_view field);

}  // namespace reelpane
