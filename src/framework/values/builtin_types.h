#pragma once

#include <concepts>
#include <type_traits>

#include "foundation/geometry.h"
#include "foundation/int_rect.h"
#include "foundation/matrix34.h"
#include "foundation/pixel_buffer.h"
#include "foundation/quaternion.h"
#include "foundation/ref_ptr.h"
#include "foundation/string.h"
#include "framework/values/descriptors.h"

namespace reelpane {

/// The descriptor of a built-in value type: those of kTypeCodeOf, 'boo_' (a second bool) and 'path' (a
/// String that holds a path). Null for any other code.
TypeDescriptor* BuiltinType(FourCC code);

/// The type that a host means by `code`: a built-in one other than 'boo_' and 'char', or, for 'unkn', a
/// reference to IUnknown. Null for any other code.
TypeDescriptor* TypeFromCode(FourCC code);

// clang-format off
template <typename T> inline constexpr FourCC kTypeCodeOf = 0;
template <> inline constexpr FourCC kTypeCodeOf<bool> = "bool"_cc;
template <> inline constexpr FourCC kTypeCodeOf<char> = "char"_cc;
template <> inline constexpr FourCC kTypeCodeOf<int32_t> = "it32"_cc;
template <> inline constexpr FourCC kTypeCodeOf<uint32_t> = "ui32"_cc;
template <> inline constexpr FourCC kTypeCodeOf<float> = "real"_cc;
template <> inline constexpr FourCC kTypeCodeOf<double> = "dble"_cc;
template <> inline constexpr FourCC kTypeCodeOf<Point2> = "2dpt"_cc;
template <> inline constexpr FourCC kTypeCodeOf<Point3> = "3dpt"_cc;
template <> inline constexpr FourCC kTypeCodeOf<Quaternion> = "quat"_cc;
template <> inline constexpr FourCC kTypeCodeOf<IntRect> = "4int"_cc;
template <> inline constexpr FourCC kTypeCodeOf<FloatRect> = "rect"_cc;
template <> inline constexpr FourCC kTypeCodeOf<String> = "str_"_cc;
template <> inline constexpr FourCC kTypeCodeOf<Matrix34> = "mx34"_cc;
template <> inline constexpr FourCC kTypeCodeOf<PixelBuffer> = "pixb"_cc;

template <typename T>
concept InterfacePointer = std::is_pointer_v<T> && std::derived_from<std::remove_pointer_t<T>, IUnknown>;

template <typename T> inline constexpr bool kIsDescribed = kTypeCodeOf<T> != 0;
template <typename T> inline constexpr bool kIsDescribed<RefPtr<T>> = InterfacePointer<T*>;
template <typename T> inline constexpr bool kIsDescribed<T*> =
    InterfacePointer<T*> || kIsDescribed<std::remove_const_t<T>>;
// clang-format on

/// A built-in type, a RefPtr or a plain pointer to an interface, or a pointer to any of these.
template <typename T>
concept Described = kIsDescribed<std::remove_const_t<T>>;

/// The descriptor of `T`, which lives as long as the module.
template <Described T>
TypeDescriptor* TypeOf() {
  if constexpr (std::is_const_v<T>) {
    static ConstValueType type(TypeOf<std::remove_const_t<T>>());
    return &type;
  } else if constexpr (kTypeCodeOf<T> != 0) {
    static TypeDescriptor* const type = BuiltinType(kTypeCodeOf<T>);
    return type;
  } else if constexpr (InterfacePointer<T>) {
    static InterfaceType type(std::remove_pointer_t<T>::kId);
    return &type;
  } else if constexpr (std::is_pointer_v<T>) {
    static PointerType type(TypeOf<std::remove_pointer_t<T>>());
    return &type;
  } else {
    return TypeOf<decltype(T().Get())>();
  }
}

}  // namespace reelpane
