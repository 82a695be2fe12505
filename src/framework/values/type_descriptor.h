#pragma once

#include <cstdint>

#include "foundation/four_cc.h"
#include "foundation/unknown.h"

namespace reelpane {

class FieldAccessor;
class TypeConverter;

/// Describes one type of value and handles such values in raw storage.
///
/// A descriptor may come from another module, so two types are the same when IsTypeAssignable says so, not
/// when their addresses are equal. Nothing that a descriptor hands out carries a reference.
class TypeDescriptor : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("45747A7B-A560-4E17-A8EB-1BE0706B53F6");
  static constexpr Guid kAlternateId = MakeGuid("F75D578B-124D-4243-85C1-59EA42CBE93F");

  virtual FourCC TypeCode() = 0;
  /// Values of a const type must not be written.
  virtual bool IsConst() = 0;
  virtual uint32_t Size() = 0;
  /// What a pointer points at or an array holds; null for other types.
  virtual TypeDescriptor* ElementType() = 0;

  /// Puts the default value into raw storage, and answers the storage.
  virtual void* Construct(void* storage) = 0;
  virtual void Destroy(void* value) = 0;
  /// Both values must have been constructed.
  virtual bool Copy(const void* source, void* destination) = 0;

  virtual TypeConverter* GetConverter() = 0;
  virtual FieldAccessor* GetFieldAccessor() = 0;
};

/// The further face of an 'unkn' descriptor.
class InterfaceTypeInfo : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("B22AA98E-3576-40A8-8B12-56F28284F6A6");

  /// The interface that values of the type point at.
  virtual const Guid* GetInterfaceId() = 0;
};

/// Turns values of one type into another.
class TypeConverter : public IUnknown {
 public:
  /// Stores the converter's id and version, and answers `version`.
  virtual uint32_t* GetId(Guid* id, uint32_t* version) = 0;

  /// `destination` must hold a constructed value. A failure may leave it partly written.
  virtual bool Convert(const void* source, TypeDescriptor* sourceType, void* destination,
                       TypeDescriptor* destinationType) = 0;
};

/// True for the two codes whose values are a String.
constexpr bool IsTextCode(FourCC code) { return code == "str_"_cc || code == "path"_cc; }

inline bool HasCode(TypeDescriptor* type, FourCC code) { return type && type->TypeCode() == code; }

/// True for a pointer to 'char'.
inline bool IsCString(TypeDescriptor* type) {
  return HasCode(type, "ptr_"_cc) && HasCode(type->ElementType(), "char"_cc);
}

/// The interface that an 'unkn' type carries; null for any other type.
const Guid* InterfaceIdOf(TypeDescriptor* type);

/// Whether a `source` value may be stored as a `destination` value without conversion.
bool IsTypeAssignable(TypeDescriptor* source, TypeDescriptor* destination);

enum class Conversion { kDirect, kConverted, kImpossible };

/// How a `source` value reaches an output whose type, `*output`, is a pointer to the wanted type.
/// Unless that is impossible, `*output` becomes the wanted type.
Conversion ClassifyConversion(TypeDescriptor* source, TypeDescriptor** output);

/// Converts with the converter of either type: the newer of two versions of one converter, otherwise the
/// destination's and then the source's.
bool ConvertByConverters(const void* source, TypeDescriptor* sourceType, void* destination,
                         TypeDescriptor* destinationType);

}  // namespace reelpane
