#include "framework/values/value_converter.h"

#include "framework/values/converted_value.h"
#include "framework/values/plain_conversions.h"

namespace reelpane {
namespace {

constexpr Guid kConverterId = MakeGuid("1DA58486-442D-4B3F-8908-55D87F264D51");
constexpr uint32_t kConverterVersion = 3;

bool PointAt(const void* target, void* pointer) {
  StoreValue(target, pointer);
  return true;
}

/// Constructs a value in the storage behind `pointer` and points at it. Null when there is no such storage,
/// or when the receiver could write to the value, which nobody would ever see.
Variant* PointAtNewValue(void* pointer, TypeDescriptor* pointerType) {
  TypeDescriptor* target = pointerType->ElementType();
  if (!target->IsConst() || pointerType->Size() != sizeof(BackedPointer)) return nullptr;
  auto& backed = *static_cast<BackedPointer*>(pointer);
  if (!backed.storage.Construct(BuiltinType(target->TypeCode()))) return nullptr;
  backed.pointer = backed.storage.Value();
  return &backed.storage;
}

/// Converts a value that is no pointer into one.
bool ToPointer(TypedRef source, void* pointer, TypeDescriptor* pointerType) {
  TypeDescriptor* target = pointerType->ElementType();
  if (IsZeroScalar(source)) return PointAt(nullptr, pointer);
  if (source.type->IsConst() && !target->IsConst()) return false;
  if (HasCode(source.type, "str_"_cc) && HasCode(target, "char"_cc)) {
    const auto& text = *static_cast<const String*>(source.value);
    if (target->IsConst()) return PointAt(text.Text(), pointer);
    return !text.IsReadOnly() && PointAt(text.CStr(), pointer);
  }
  if (IsTypeAssignable(source.type, target)) return PointAt(source.value, pointer);
  Variant* value = PointAtNewValue(pointer, pointerType);
  return value && ConvertValue(source, value->Value(), value->Type()->TypeCode());
}

bool BetweenPointers(TypedRef source, void* pointer, TypeDescriptor* pointerType) {
  TypeDescriptor* from = source.type->ElementType();
  TypeDescriptor* target = pointerType->ElementType();
  if (!from || (from->IsConst() && !target->IsConst())) return false;
  if (IsTypeAssignable(from, target)) return PointAt(LoadValue<const void*>(source.value), pointer);
  if (!HasCode(from, "char"_cc)) return false;

  const auto* text = LoadValue<const char*>(source.value);
  if (!text && HasCode(target, "str_"_cc)) text = "";
  Variant* value = PointAtNewValue(pointer, pointerType);
  return value && ParseText(text, value->Value(), value->Type()->TypeCode());
}

bool BetweenInterfaces(const void* source, void* destination, TypeDescriptor* destinationType) {
  const Guid* wanted = InterfaceIdOf(destinationType);
  if (!wanted) return false;
  IUnknown* object = LoadValue<IUnknown*>(source);
  const RefPtr<IUnknown> face = Query<IUnknown>(object, *wanted);
  if (object && !face) return false;
  InterfaceType::Hold(face.Get(), destination);
  return true;
}

}  // namespace

ValueConverter* ValueConverter::Instance() {
  static constinit ValueConverter instance;
  return &instance;
}

uint32_t* ValueConverter::GetId(Guid* id, uint32_t* version) {
  *id = kConverterId;
  *version = kConverterVersion;
  return version;
}

bool ValueConverter::Convert(const void* source, TypeDescriptor* sourceType, void* destination,
                             TypeDescriptor* destinationType) {
  if (!sourceType || !destinationType) return false;
  const TypedRef value(source, sourceType);
  const FourCC from = sourceType->TypeCode();
  const FourCC to = destinationType->TypeCode();
  auto convertInner = [&](TypedRef inner) {
    return Convert(inner.value, inner.type, destination, destinationType) ||
           ConvertByConverters(inner.value, inner.type, destination, destinationType);
  };

  if (from == "vari"_cc) return convertInner(static_cast<const Variant*>(source)->Ref());
  if (to == "vari"_cc) return static_cast<Variant*>(destination)->Assign(source, sourceType);
  if (from == "varp"_cc) return convertInner(LoadValue<TypedRef>(source));
  if (to == "varp"_cc) {
    StoreValue(value, destination);
    return true;
  }
  if (IsTypeAssignable(sourceType, destinationType)) return sourceType->Copy(source, destination);
  if (to == "ptr_"_cc) {
    const auto convert = from == "ptr_"_cc ? BetweenPointers : ToPointer;
    return destinationType->ElementType() && convert(value, destination, destinationType);
  }
  if (from == "str_"_cc) return ParseText(static_cast<const String*>(source)->CStr(), destination, to);
  if (IsCString(sourceType)) return ParseText(LoadValue<const char*>(source), destination, to);
  if (from == "unkn"_cc) return BetweenInterfaces(source, destination, destinationType);
  if (to == "unkn"_cc) {
    if (!IsZeroScalar(value)) return false;
    InterfaceType::Hold(nullptr, destination);
    return true;
  }
  return ConvertValue(value, destination, to);
}

}  // namespace reelpane
