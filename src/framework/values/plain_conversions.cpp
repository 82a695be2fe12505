/*
 * Converts between numbers, rows of numbers and their text by way of an array of doubles.
 * ConvertValue loads the source's components into that array, then formats them as text or stores
 * them in the target's kind of component; a point and a quaternion instead meet through Euler
 * angles. ParseText reads floats in one of the row forms and passes them on to ConvertValue when
 * the wanted type differs. kNumericTypes decides which type codes count as numbers and how they
 * are laid out.
 */
#include "framework/values/plain_conversions.h"

#include <algorithm>
#include <array>

#include "foundation/numeric.h"
#include "foundation/text.h"
#include "foundation/transform_parts.h"

namespace reelpane {
namespace {

enum class Component { kBoolean, kChar, kSigned, kUnsigned, kFloat, kDouble };

/// A type that is a row of numbers of one kind.
struct NumericType {
  FourCC code;
  Component component;
  size_t count;
};

// Sizes both Numbers and the parse buffer, so no entry below may have a larger count, or LoadAll
// would write past the array.
constexpr size_t kMaxComponents = 12;

constexpr NumericType kNumericTypes[] = {
    {"bool"_cc, Component::kBoolean, 1},
    {"boo_"_cc, Component::kBoolean, 1},
    {"char"_cc, Component::kChar, 1},
    {"it32"_cc, Component::kSigned, 1},
    {"ui32"_cc, Component::kUnsigned, 1},
    {"real"_cc, Component::kFloat, 1},
    {"dble"_cc, Component::kDouble, 1},
    {"2dpt"_cc, Component::kFloat, 2},
    {"3dpt"_cc, Component::kFloat, 3},
    {"quat"_cc, Component::kFloat, 4},
    {"rect"_cc, Component::kFloat, 4},
    {"4int"_cc, Component::kSigned, 4},
    {"mx34"_cc, Component::kFloat, kMaxComponents},
};

const NumericType* FindNumericType(FourCC code) {
  for (const NumericType& type : kNumericTypes) {
    if (type.code == code) return &type;
  }
  return nullptr;
}

/// A double holds every kind of component exactly. Those beyond the type's count are zero.
using Numbers = std::array<double, kMaxComponents>;

template <typename T>
Numbers LoadAll(const void* value, size_t count) {
  Numbers numbers{};
  for (size_t i = 0; i < count; ++i) {
    numbers[i] = LoadValue<T>(static_cast<const char*>(value) + i * sizeof(T));
  }
  return numbers;
}

Numbers Load(const void* value, const NumericType& type) {
  switch (type.component) {
    case Component::kBoolean:
      return LoadAll<uint8_t>(value, type.count);
    case Component::kChar:
      return LoadAll<int8_t>(value, type.count);
    case Component::kSigned:
      return LoadAll<int32_t>(value, type.count);
    case Component::kUnsigned:
      return LoadAll<uint32_t>(value, type.count);
    case Component::kFloat:
      return LoadAll<float>(value, type.count);
    case Component::kDouble:
      break;
  }
  return LoadAll<double>(value, type.count);
}

/// NaN counts as zero.
bool AnyNonZero(const Numbers& numbers) {
  return std::any_of(numbers.begin(), numbers.end(), [](double number) { return number < 0 || number > 0; });
}

template <typename T>
T Narrow(double number) {
  if constexpr (std::is_integral_v<T>) {
    // Going through 64 bits keeps the low bits of a number too large for T: 300 becomes 44 as a
    // char, and 3000000000 keeps its bit pattern when stored as a 32-bit integer.
    return static_cast<T>(TruncTo<int64_t>(number));
  } else {
    return static_cast<T>(number);
  }
}

template <typename T>
void StoreAll(const Numbers& numbers, void* value, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    StoreValue(Narrow<T>(numbers[i]), static_cast<char*>(value) + i * sizeof(T));
  }
}

void Store(const Numbers& numbers, void* value, const NumericType& type) {
  switch (type.component) {
    case Component::kBoolean:
      // Looks at the components before any truncation, so 0.5 gives true here although it gives 0
      // as an integer.
      return StoreValue(AnyNonZero(numbers), value);
    case Component::kChar:
      return StoreAll<int8_t>(numbers, value, type.count);
    case Component::kSigned:
    case Component::kUnsigned:
      return StoreAll<int32_t>(numbers, value, type.count);
    case Component::kFloat:
      return StoreAll<float>(numbers, value, type.count);
    case Component::kDouble:
      return StoreAll<double>(numbers, value, type.count);
  }
}

bool Format(const Numbers& numbers, const NumericType& type, String& destination) {
  // Integers print as signed 32-bit numbers, so a 'ui32' of 4294967295 gives "-1".
  const bool hasFraction = type.component == Component::kFloat || type.component == Component::kDouble;
  String text;
  for (size_t i = 0; i < type.count; ++i) {
    const char* space = i == 0 ? "" : " ";
    const bool written = hasFraction ? text.AppendFormat("%s%f", space, numbers[i])
                                     : text.AppendFormat("%s%d", space, Narrow<int32_t>(numbers[i]));
    if (!written) return false;
  }
  return destination.Assign(text);
}

// A matrix converts to no numeric type, not even its own. A quaternion needs at least three
// components on the other side, except that it may become a boolean, so a single number or a
// '2dpt' cannot become one.
bool IsConvertible(const NumericType& from, const NumericType& to) {
  if (from.code == "mx34"_cc || to.code == "mx34"_cc) return false;
  if (from.code == "quat"_cc) return to.count >= 3 || to.component == Component::kBoolean;
  return to.code != "quat"_cc || from.count >= 3;
}

Quaternion FromEulerDegrees(Point3 angles) {
  return Quaternion::FromEuler(angles.x / kDegreesPerRadian, angles.y / kDegreesPerRadian,
                               angles.z / kDegreesPerRadian);
}

Point3 ToEulerDegrees(const Quaternion& rotation) {
  Matrix34 matrix;
  rotation.ToMatrix(matrix);
  return TransformParts::FromMatrix(matrix, /*keepRawAngles=*/false).rotation * kDegreesPerRadian;
}

/// Reads `text` as the float type `form`, and converts that to `code`.
bool ParseAs(FourCC form, const char* text, void* destination, FourCC code) {
  // The entry for `form` is used unchecked, so it must be in kNumericTypes. The array may start
  // uninitialized because ParseFloats either fills the whole span or fails.
  std::array<float, kMaxComponents> numbers;
  if (!ParseFloats(text, std::span(numbers).first(FindNumericType(form)->count))) return false;
  TypeDescriptor* type = BuiltinType(form);
  // A direct copy is needed for 'mx34', which ConvertValue refuses even between equal types.
  if (form == code) return type->Copy(numbers.data(), destination);
  return ConvertValue({numbers.data(), type}, destination, code);
}

}  // namespace

bool ConvertValue(TypedRef source, void* destination, FourCC code) {
  const FourCC sourceCode = source.type->TypeCode();
  if (sourceCode == "path"_cc && code == "str_"_cc) return source.type->Copy(source.value, destination);

  const NumericType* from = FindNumericType(sourceCode);
  if (!from) return false;
  Numbers numbers = Load(source.value, *from);
  // Text comes before the lookup of the target because 'str_' has no entry in kNumericTypes.
  if (code == "str_"_cc) return Format(numbers, *from, *static_cast<String*>(destination));

  const NumericType* to = FindNumericType(code);
  if (!to || !IsConvertible(*from, *to)) return false;
  if (sourceCode == "3dpt"_cc && code == "quat"_cc) {
    StoreValue(FromEulerDegrees(LoadValue<Point3>(source.value)), destination);
  } else if (sourceCode == "quat"_cc && code == "3dpt"_cc) {
    StoreValue(ToEulerDegrees(LoadValue<Quaternion>(source.value)), destination);
  } else {
    // A 'real' of 2 becomes the point (2, 2, 2), while a '2dpt' of (1, 2) becomes (1, 2, 0) from
    // the zeros that Load left. The braces pass fill a copy, not a reference to an element it
    // overwrites.
    if (from->count == 1) numbers.fill(double{numbers[0]});
    Store(numbers, destination, *to);
  }
  return true;
}

bool ParseText(const char* text, void* destination, FourCC code) {
  if (!text) return false;
  auto parseAs = [&](FourCC form) { return ParseAs(form, text, destination, code); };
  switch (code) {
    case "bool"_cc:
    case "boo_"_cc:
    case "char"_cc:
    case "it32"_cc:
    case "ui32"_cc:
    case "real"_cc:
      // Integers are read as floats too, so 16777217, which a float cannot hold, arrives changed.
      return parseAs("real"_cc);
    case "2dpt"_cc:
    case "mx34"_cc:
      return parseAs(code);
    case "3dpt"_cc:
    case "quat"_cc:
      // ParseFloats demands an exact count, so at most one form fits: "0 90 0" is read as a point,
      // which a 'quat' takes as angles in degrees, and "0 0 0 1" as a quaternion.
      return parseAs("3dpt"_cc) || parseAs("quat"_cc);
    case "rect"_cc:
    case "4int"_cc:
      return parseAs("rect"_cc);
    case "path"_cc:
      return static_cast<String*>(destination)->Assign(text);
    case "str_"_cc:
      static_cast<String*>(destination)->AttachReadOnly(text);
      return true;
    default:
      return false;
  }
}

bool ParseFloats(const char* text, std::span<float> numbers) {
  for (float& number : numbers) {
    if (!ParseFloat(text, &number, &text)) return false;
  }
  // Text left over means too many numbers: "1 2 3 4" fails for a span of three, whose floats have
  // been overwritten by then.
  return *SkipWhitespace(text) == '\0';
}

bool IsZeroScalar(TypedRef value) {
  const NumericType* type = FindNumericType(value.type->TypeCode());
  // The count test keeps out a point of (0, 0). NaN passes as zero, by AnyNonZero.
  return type && type->count == 1 && !AnyNonZero(Load(value.value, *type));
}

}  // namespace reelpane
