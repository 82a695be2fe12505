#pragma once

#include <cstddef>

#include "framework/values/builtin_types.h"

namespace reelpane {

/// A value somewhere else, with its type. Any described value converts to one: `property.SetValue(1.5f)`.
struct TypedRef {
  constexpr TypedRef() = default;
  constexpr TypedRef(const void* value, TypeDescriptor* type) : value(value), type(type) {}
  template <Described T>
  TypedRef(const T& value) : value(&value), type(TypeOf<T>()) {}

  const void* value = nullptr;
  TypeDescriptor* type = nullptr;
};

/// Where a value is wanted. The address of a described variable converts to one: `property.GetValue(&text)`.
struct OutputRef {
  constexpr OutputRef(void* destination, TypeDescriptor* pointerType)
      : destination(destination), pointerType(pointerType) {}
  /// An interface is read into a RefPtr, as it comes with a reference.
  template <Described T>
  requires(!InterfacePointer<T>) OutputRef(T* destination)
      : destination(destination), pointerType(TypeOf<T*>()) {}

  void* destination;  ///< Holds a constructed value.
  TypeDescriptor* pointerType;
};

/// Owns one small value of any type, or is empty.
class Variant {
 public:
  /// The size of the largest value that fits.
  static constexpr uint32_t kCapacity = 80;

  Variant() = default;
  Variant(Variant&& other) noexcept { Move(other); }
  Variant& operator=(Variant&& other) noexcept {
    Move(other);
    return *this;
  }
  ~Variant() { Destroy(); }

  bool IsEmpty() const { return !type_; }
  TypeDescriptor* Type() const { return type_; }
  void* Value() { return value_; }
  const void* Value() const { return value_; }
  TypedRef Ref() const { return {value_, type_}; }

  /// Holds the default value of `type`. False, and empty, when the type is null or too large.
  bool Construct(TypeDescriptor* type);

  /// Holds a copy of `value`; a null type empties the variant.
  bool Assign(const void* value, TypeDescriptor* type);

  /// Takes the value of `source`, which is left empty.
  void Move(Variant& source);

  /// Hands the value over, which empties the variant, or keeps it and hands over a conversion.
  bool MoveTo(OutputRef output);

  void Destroy();

 private:
  TypeDescriptor* type_ = nullptr;
  alignas(void*) std::byte value_[kCapacity];
};

}  // namespace reelpane
