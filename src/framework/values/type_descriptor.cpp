/*
 * Decides whether a value of one described type can be stored as another, directly or by
 * conversion, and runs the conversion. Types are compared by code and structure when their
 * addresses differ, since equal types may have separate descriptors. ClassifyConversion builds on
 * IsTypeAssignable and only sorts the cases; its kConverted promises no success, as
 * ConvertByConverters can still fail.
 */
#include "framework/values/type_descriptor.h"

#include "framework/com/query.h"

namespace reelpane {
namespace {

bool LosesConst(TypeDescriptor* source, TypeDescriptor* destination) {
  return source->IsConst() && !destination->IsConst();
}

bool HaveSameInterface(TypeDescriptor* a, TypeDescriptor* b) {
  const Guid* idA = InterfaceIdOf(a);
  const Guid* idB = InterfaceIdOf(b);
  return idA && idB && *idA == *idB;
}

/// Compares the codes of both types, and of their elements level by level.
bool HaveSameLayout(TypeDescriptor* source, TypeDescriptor* destination) {
  for (;;) {
    const FourCC code = source->TypeCode();
    if (code != destination->TypeCode()) return false;
    if (code == "unkn"_cc) return HaveSameInterface(source, destination);
    if (code != "ptr_"_cc && code != "Ary_"_cc) return true;

    source = source->ElementType();
    destination = destination->ElementType();
    if (!source || !destination) return false;
    // Const matters only behind a pointer, where the target could be written through. A pointer to
    // const 'real' therefore fits a pointer to const 'void', but not one to plain 'void'.
    if (code == "ptr_"_cc) {
      if (LosesConst(source, destination)) return false;
      if (destination->TypeCode() == "void"_cc) return true;
    }
  }
}

/// Whether a pointer to `target` would lead into the `source` value, which is gone after the transfer.
bool WouldPointInto(TypeDescriptor* source, TypeDescriptor* target) {
  return IsTypeAssignable(source, target) || (HasCode(target, "char"_cc) && HasCode(source, "str_"_cc));
}

struct ConverterIdentity {
  explicit ConverterIdentity(TypeConverter* converter) { converter->GetId(&id, &version); }

  Guid id;
  uint32_t version = 0;
};

}  // namespace

const Guid* InterfaceIdOf(TypeDescriptor* type) {
  auto* info = QueryInterfaceNoRef<InterfaceTypeInfo>(type);
  return info ? info->GetInterfaceId() : nullptr;
}

bool IsTypeAssignable(TypeDescriptor* source, TypeDescriptor* destination) {
  if (!source || !destination) return false;
  if (source == destination) return true;
  if (source->TypeCode() == "unkn"_cc) {
    const Guid* wanted = InterfaceIdOf(destination);
    if (!wanted || LosesConst(source, destination)) return false;
    // Every interface pointer can serve as an IUnknown pointer; for other interfaces the ids must
    // be equal, which HaveSameLayout tests next.
    if (*wanted == IUnknown::kId) return true;
  }
  return HaveSameLayout(source, destination);
}

Conversion ClassifyConversion(TypeDescriptor* source, TypeDescriptor** output) {
  if (!source || !HasCode(*output, "ptr_"_cc)) return Conversion::kImpossible;
  TypeDescriptor* wanted = (*output)->ElementType();
  // The output is written through this pointer, so a const target cannot take a value.
  if (!wanted || wanted->IsConst()) return Conversion::kImpossible;
  if (wanted->TypeCode() == "ptr_"_cc && WouldPointInto(source, wanted->ElementType())) {
    return Conversion::kImpossible;
  }
  *output = wanted;
  // For an 'it32' source and an output of 'ptr_' to 'real', `*output` is now 'real' and the answer
  // is kConverted.
  return IsTypeAssignable(source, wanted) ? Conversion::kDirect : Conversion::kConverted;
}

bool ConvertByConverters(const void* source, TypeDescriptor* sourceType, void* destination,
                         TypeDescriptor* destinationType) {
  if (!sourceType || !destinationType) return false;
  auto convertWith = [&](TypeConverter* converter) {
    return converter && converter->Convert(source, sourceType, destination, destinationType);
  };
  TypeConverter* ofSource = sourceType->GetConverter();
  TypeConverter* ofDestination = destinationType->GetConverter();
  // When neither type has a converter, convertWith gets null here and answers false.
  if (!ofSource) return convertWith(ofDestination);
  if (!ofDestination || ofDestination == ofSource) return convertWith(ofSource);

  const ConverterIdentity a(ofSource);
  const ConverterIdentity b(ofDestination);
  // On equal versions the source's converter is used.
  if (a.id == b.id) return convertWith(b.version > a.version ? ofDestination : ofSource);
  return convertWith(ofDestination) || convertWith(ofSource);
}

}  // namespace reelpane
