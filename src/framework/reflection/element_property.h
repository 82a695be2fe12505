#pragma once

#include <array>

#include "framework/reflection/property_ref.h"

// The bridge, in both directions, between reflected members and the properties that elements exchange as
// bytes under a four-character id.

namespace reelpane {

class ElementInterface;

/// The code's characters, the top byte first, and a NUL.
constexpr std::array<char, 5> FourCCName(FourCC code) {
  return {static_cast<char>(code >> 24), static_cast<char>(code >> 16), static_cast<char>(code >> 8),
          static_cast<char>(code), '\0'};
}

/// One property of one element as a member. It holds the element, and needs no owner.
class ElementPropertyMember : public PropertyMemberInterface {
 public:
  static constexpr Guid kId = MakeGuid("05EA67E1-59DA-480A-BE3B-393DD0CBC1ED");

  /// Adds no reference.
  virtual ElementInterface* GetElement() = 0;
};

/// Null without an element, or when memory is short. The name is copied.
RefPtr<ElementPropertyMember> CreateElementPropertyAccessor(FourCC id, ElementInterface* element,
                                                            const char* name);

/// The reflected property whose member id is `id`, or else the property `id` of the element that `object` is.
PropertyRef BindElementProperty(ObjectInfo* object, FourCC id);
inline PropertyRef ReflectBindProperty(ReflectClosure object, FourCC id) {
  return BindElementProperty(GetObjectInfo(object), id);
}

/// Text needs room for its NUL; other values need a buffer of exactly their size, which may hold anything.
/// An interface comes with a reference.
bool GetPropertyBytes(const PropertyRef& property, void* buffer, uint32_t size);

/// Text ends at a NUL or after `size` characters, and a null buffer is the empty text.
bool SetPropertyBytes(const PropertyRef& property, const void* buffer, uint32_t size);

/// The size that GetPropertyBytes needs; 0 when there is nothing to read.
uint32_t PropertyByteSize(const PropertyRef& property);

}  // namespace reelpane
