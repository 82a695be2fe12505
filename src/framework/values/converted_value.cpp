#include "framework/values/converted_value.h"

namespace reelpane {

const void* ConvertedValue::Convert(TypedRef value, TypeDescriptor* type) {
  if (!value.value || !type) return nullptr;
  if (IsTypeAssignable(value.type, type)) return value.value;

  if (type->TypeCode() == "ptr_"_cc) {
    ValueType backed("ptr_"_cc, sizeof temporary_, type->ElementType());
    return ConvertByConverters(value.value, value.type, &temporary_, &backed) ? &temporary_.pointer : nullptr;
  }
  Variant& plain = temporary_.storage;
  const bool converted =
      plain.Construct(type) && ConvertByConverters(value.value, value.type, plain.Value(), type);
  return converted ? plain.Value() : nullptr;
}

}  // namespace reelpane
