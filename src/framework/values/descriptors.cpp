#include "framework/values/descriptors.h"

#include <cstdlib>

#include "framework/values/builtin_types.h"
#include "framework/values/field_accessor.h"
#include "framework/values/value_converter.h"

namespace reelpane {

bool ValueType::Copy(const void* source, void* destination) {
  std::memmove(destination, source, size_);
  return true;
}

TypeConverter* ValueType::GetConverter() { return ValueConverter::Instance(); }

FieldAccessor* ValueType::GetFieldAccessor() { return FieldAccessor::Instance(); }

void InterfaceType::Hold(IUnknown* object, void* storage) {
  if (object) object->AddRef();
  IUnknown* old = LoadValue<IUnknown*>(storage);
  StoreValue(object, storage);
  if (old) old->Release();
}

bool InterfaceType::Copy(const void* source, void* destination) {
  Hold(LoadValue<IUnknown*>(source), destination);
  return true;
}

Result InterfaceType::QueryInterface(const Guid& id, void** out) {
  if (!out || id != InterfaceTypeInfo::kId) return ValueType::QueryInterface(id, out);
  *out = static_cast<InterfaceTypeInfo*>(this);
  AddRef();
  return kOk;
}

void ArrayType::Destroy(void* value) {
  auto array = LoadValue<ArrayValue>(value);
  if (array.ownsData) std::free(array.data);
  array.data = nullptr;
  StoreValue(array, value);
}

bool ArrayType::Copy(const void* source, void* destination) {
  if (source == destination) return true;
  Destroy(destination);
  auto array = LoadValue<ArrayValue>(source);
  if (!array.data || !array.elementType) return true;
  StoreValue(array, destination);
  if (array.ownsData) {
    array.data = nullptr;
    StoreValue(array, const_cast<void*>(source));
  }
  return true;
}

TypeDescriptor* OpaqueType::Resolve() {
  TypeDescriptor* type = TypeFromCode(code_());
  return type ? type : this;
}

}  // namespace reelpane
