#pragma once

#include "framework/com/embedded_object.h"
#include "framework/values/type_descriptor.h"

namespace reelpane {

/// The converter of all of this module's types. It unwraps variants and references, copies what is
/// assignable, makes pointers, queries interfaces, and leaves the rest to plain_conversions.h.
class ValueConverter final : public EmbeddedObject<TypeConverter> {
 public:
  static ValueConverter* Instance();

  uint32_t* GetId(Guid* id, uint32_t* version) override;
  bool Convert(const void* source, TypeDescriptor* sourceType, void* destination,
               TypeDescriptor* destinationType) override;
};

}  // namespace reelpane
