#pragma once

#include <functional>

#include "foundation/ref_ptr.h"
#include "framework/reflection/members.h"

// Classes declare their members with the rows of reflected_class.h, which call these. Every factory answers
// null when memory is short. Only a dynamic value copies its name, and no member counts its type.

namespace reelpane {

/// As a member id: draw the next one from the ClassRegistry.
inline constexpr uint32_t kNewMemberId = 0;

// `owner` is the object whose class declares the member.
using FieldLocator = std::function<void*(void* owner)>;
using CollectionLocator = std::function<RelationCollection&(void* owner)>;
using BoundGetter = std::function<bool(void* owner, void* destination)>;
using BoundSetter = std::function<bool(void* owner, const void* source)>;

/// A data field that is read and written directly.
RefPtr<PropertyMemberInterface> CreateFieldMember(const char* name, TypeDescriptor* type, FieldLocator field,
                                                  uint32_t id = kNewMemberId);

/// A data field that is read directly and written through a setter.
RefPtr<PropertyMemberInterface> CreateAccessorMember(const char* name, TypeDescriptor* type,
                                                     FieldLocator field, BoundSetter setter);

/// A value behind a getter and a setter. With an empty setter it refuses every write.
RefPtr<PropertyMemberInterface> CreatePropertyMember(const char* name, TypeDescriptor* type,
                                                     BoundGetter getter, BoundSetter setter,
                                                     uint32_t id = kNewMemberId);

RefPtr<RelationMemberInterface> CreateRelationMember(const char* name, TypeDescriptor* elementType,
                                                     CollectionLocator collection);

RefPtr<MethodMemberInterface> CreateMethodMember(const char* name, BoundMethod method,
                                                 MethodSignature* signature);

/// A member with storage of its own, which starts with the type's default value.
RefPtr<PropertyMemberInterface> CreateDynamicValue(const char* name, TypeDescriptor* type, uint32_t flags = 0,
                                                   uint32_t id = kNewMemberId);

}  // namespace reelpane
