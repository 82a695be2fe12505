#pragma once

#include <cstdint>

#include "framework/values/type_descriptor.h"

namespace reelpane {

/// The named parts of points, rectangles, quaternions and matrices. Angles are in degrees.
enum class FieldId : uint32_t {
  kNone = 0,
  kX,
  kY,
  kZ,
  kQx,
  kQy,
  kQz,
  kQs,
  kTop,
  kRight,
  kBottom,
  kLeft,
  kWidth,
  kHeight,
  kInverse,
  // The three ids after each of these are its x, y and z.
  kRotation = 20,
  kTranslation = 30,
  kShear = 40,
  kScale = 50,
};

/// Reads and writes one named part of a value in place.
class FieldAccessor : public IUnknown {
 public:
  /// The accessor of the built-in types.
  static FieldAccessor* Instance();

  /// Knows names such as "x", "width", "Rotation" and "Rotation.x", case-sensitively.
  virtual FieldId FieldIdFromName(const char* name) = 0;
  virtual TypeDescriptor* FieldType(FieldId id) = 0;

  /// `field` is a value of the id's FieldType. Both answer false, and change nothing, when `valueType` has
  /// no such field.
  virtual bool GetField(const void* value, TypeDescriptor* valueType, void* field, FieldId id) = 0;
  virtual bool SetField(const void* field, void* value, TypeDescriptor* valueType, FieldId id) = 0;
};

}  // namespace reelpane
