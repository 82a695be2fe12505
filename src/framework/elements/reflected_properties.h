/*
 * Answers property queries by member id from an object's reflection: the constructor looks up the
 * object's info once, and a query by id then finds its property anew through Find, so one of these
 * can be made for a single call.
 */
#pragma once

#include "framework/reflection/element_property.h"

namespace reelpane {

/// The reflected properties of an object, offered by member id as an element offers its own.
class ReflectedProperties {
 public:
  explicit ReflectedProperties(ReflectClosure object) : info_(GetObjectInfo(object)) {}

  uint32_t Count() const { return PropertyCountOf(info_); }
  FourCC IdAt(uint32_t index) const {
    const PropertyRef property = PropertyRefAt(info_, index);
    return property ? property.member->GetId() : 0;
  }
  FourCC Type(FourCC id) const {
    TypeDescriptor* type = Find(id).Type();
    return type ? type->TypeCode() : 0;
  }
  uint32_t Size(FourCC id) const { return PropertyByteSize(Find(id)); }
  bool Has(FourCC id) const { return static_cast<bool>(Find(id)); }
  bool HasFlags(FourCC id, uint8_t mask) const {
    const PropertyRef property = Find(id);
    // One shared bit is enough: flags 6 and mask 3 share the value 2, so the answer is true.
    return property && (property.member->GetFlags() & mask) != 0;
  }
  bool Get(FourCC id, void* buffer, uint32_t size) const { return GetPropertyBytes(Find(id), buffer, size); }
  bool Set(FourCC id, const void* buffer, uint32_t size) const {
    return SetPropertyBytes(Find(id), buffer, size);
  }

 private:
  PropertyRef Find(FourCC id) const { return FindPropertyRefById(info_, id); }

  ObjectInfo* info_;
};

}  // namespace reelpane
