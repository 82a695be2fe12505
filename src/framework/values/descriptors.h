#pragma once

#include <cstring>
#include <functional>
#include <type_traits>

#include "framework/com/embedded_object.h"
#include "framework/values/type_descriptor.h"

namespace reelpane {

/// Reads a plain value from storage that may be a caller's unaligned buffer.
template <typename T>
requires std::is_trivially_copyable_v<T> T LoadValue(const void* storage) {
  if constexpr (std::is_same_v<T, bool>) {
    return LoadValue<uint8_t>(storage) != 0;
  } else {
    T value;
    std::memcpy(&value, storage, sizeof value);
    return value;
  }
}

template <typename T>
requires std::is_trivially_copyable_v<T>
void StoreValue(const T& value, void* storage) { std::memcpy(storage, &value, sizeof value); }

/// A type whose values are plain bytes, zero to begin with; the base of all of this module's descriptors.
class ValueType : public EmbeddedObject<TypeDescriptor, TypeDescriptor::kId, TypeDescriptor::kAlternateId> {
 public:
  constexpr ValueType(FourCC code, uint32_t size, TypeDescriptor* element = nullptr)
      : code_(code), size_(size), element_(element) {}

  FourCC TypeCode() override { return code_; }
  bool IsConst() override { return false; }
  uint32_t Size() override { return size_; }
  TypeDescriptor* ElementType() override { return element_; }
  void* Construct(void* storage) override { return std::memset(storage, 0, size_); }
  void Destroy(void*) override {}
  bool Copy(const void* source, void* destination) override;
  TypeConverter* GetConverter() override;
  FieldAccessor* GetFieldAccessor() override;

 private:
  FourCC code_;
  uint32_t size_;
  TypeDescriptor* element_;
};

/// 'ptr_': a pointer to an `element`.
class PointerType : public ValueType {
 public:
  constexpr explicit PointerType(TypeDescriptor* element) : ValueType("ptr_"_cc, sizeof(void*), element) {}
};

/// A type as the target of a pointer that must not be written through.
class ConstValueType final : public ValueType {
 public:
  explicit ConstValueType(TypeDescriptor* type)
      : ValueType(type->TypeCode(), type->Size(), type->ElementType()) {}

  bool IsConst() override { return true; }
  void* Construct(void* storage) override { return storage; }
  bool Copy(const void*, void*) override { return false; }
};

/// 'unkn': a counted pointer to one interface, laid out as a RefPtr.
class InterfaceType final : public ValueType, public InterfaceTypeInfo {
 public:
  constexpr explicit InterfaceType(const Guid& interfaceId)
      : ValueType("unkn"_cc, sizeof(void*)), interfaceId_(interfaceId) {}

  /// Makes the value at `storage` hold `object`, and releases what it held.
  static void Hold(IUnknown* object, void* storage);

  Result QueryInterface(const Guid& id, void** out) override;
  uint32_t AddRef() override { return ValueType::AddRef(); }
  uint32_t Release() override { return ValueType::Release(); }

  void Destroy(void* value) override { Hold(nullptr, value); }
  bool Copy(const void* source, void* destination) override;
  const Guid* GetInterfaceId() override { return &interfaceId_; }

 private:
  Guid interfaceId_;
};

/// The value of an 'Ary_' type.
struct ArrayValue {
  void* data = nullptr;
  TypeDescriptor* elementType = nullptr;
  uint32_t count = 0;
  bool ownsData = false;  ///< The data came from malloc and is freed with the value.
};

/// 'Ary_'. Copying shares borrowed data, and moves owned data out of the source.
class ArrayType final : public ValueType {
 public:
  constexpr explicit ArrayType(TypeDescriptor* element) : ValueType("Ary_"_cc, sizeof(ArrayValue), element) {}

  void Destroy(void* value) override;
  bool Copy(const void* source, void* destination) override;
};

/// The type of a member whose type code has no descriptor: it tells the code and handles no values.
/// It is a face of `owner`.
class OpaqueType : public TypeDescriptor {
 public:
  OpaqueType(IUnknown& owner, std::function<FourCC()> code) : owner_(owner), code_(std::move(code)) {}

  /// The descriptor that TypeFromCode has for the present code, or else this one.
  TypeDescriptor* Resolve();

  Result QueryInterface(const Guid& id, void** out) override { return owner_.QueryInterface(id, out); }
  uint32_t AddRef() override { return owner_.AddRef(); }
  uint32_t Release() override { return owner_.Release(); }

  FourCC TypeCode() override { return code_(); }
  bool IsConst() override { return true; }
  uint32_t Size() override { return 0; }
  TypeDescriptor* ElementType() override { return nullptr; }
  void* Construct(void* storage) override { return storage; }
  void Destroy(void*) override {}
  bool Copy(const void*, void*) override { return false; }
  TypeConverter* GetConverter() override { return nullptr; }
  FieldAccessor* GetFieldAccessor() override { return nullptr; }

 private:
  IUnknown& owner_;
  std::function<FourCC()> code_;
};

}  // namespace reelpane
