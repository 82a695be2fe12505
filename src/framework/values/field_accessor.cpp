/*
 * Reads and writes one part of a point, rectangle, quaternion or matrix that lies in raw storage,
 * choosing the C++ type by the value's type code. VisitValue hands a typed copy to the Read or
 * Write overload for that type, and SetField stores the copy back only when Write succeeded, so an
 * unknown id changes nothing. Matrix parts go through a decomposition, and the Euler angles of a
 * quaternion through its type's converter. The accessor keeps no state between calls.
 */
#include "framework/values/field_accessor.h"

#include <optional>
#include <string_view>

#include "foundation/numeric.h"
#include "foundation/transform_parts.h"
#include "framework/values/plain_conversions.h"

namespace reelpane {
namespace {

constexpr float kRadiansPerDegree = 0.017453292f;

struct NamedField {
  std::string_view name;
  FieldId id;
};

constexpr NamedField kPlainFields[] = {
    {"x", FieldId::kX},           {"y", FieldId::kY},
    {"z", FieldId::kZ},           {"qx", FieldId::kQx},
    {"qy", FieldId::kQy},         {"qz", FieldId::kQz},
    {"qs", FieldId::kQs},         {"top", FieldId::kTop},
    {"right", FieldId::kRight},   {"bottom", FieldId::kBottom},
    {"left", FieldId::kLeft},     {"width", FieldId::kWidth},
    {"height", FieldId::kHeight}, {"inverse", FieldId::kInverse},
};

/// A field of a matrix that is a vector of its decomposition.
struct MatrixPart {
  std::string_view name;
  FieldId id;
  Point3 TransformParts::*vector;
  /// The components of the vector that are shown as x, y and z.
  float Point3::*axes[3] = {&Point3::x, &Point3::y, &Point3::z};
  // Multiplies each component on the way out, as writeFactor does on the way in. The two must stay
  // reciprocals, or writing back what was read would change the matrix: 1.5708 radians read as 90
  // degrees.
  float readFactor = 1;
  float writeFactor = 1;
};

// Shear is shown as y, z, x of its vector, so "Shear.x" reads and writes the vector's y. Each part
// takes its own id and the next three, so the ids of two parts must lie at least four apart.
constexpr MatrixPart kMatrixParts[] = {
    {.name = "Rotation",
     .id = FieldId::kRotation,
     .vector = &TransformParts::rotation,
     .readFactor = kDegreesPerRadian,
     .writeFactor = kRadiansPerDegree},
    {"Translation", FieldId::kTranslation, &TransformParts::translation},
    {"Shear", FieldId::kShear, &TransformParts::shear, {&Point3::y, &Point3::z, &Point3::x}},
    {"Scale", FieldId::kScale, &TransformParts::scale},
};

/// What follows the name of a matrix part, by the distance of the field's id from the part's.
constexpr std::string_view kPartSuffixes[] = {"", ".x", ".y", ".z"};

/// The run of floats that an id selects in a matrix part: all three, or one.
struct MatrixField {
  const MatrixPart* part;
  std::span<float Point3::*const> axes;
};

// The subtraction is unsigned, so an id below the part's wraps to a huge distance and does not
// match it. Id 22 lies 2 above kRotation and selects axes[1], its y, while id 20 selects all
// three. The span points into the static table and so outlives the call.
std::optional<MatrixField> FindMatrixField(FieldId id) {
  for (const MatrixPart& part : kMatrixParts) {
    const uint32_t distance = static_cast<uint32_t>(id) - static_cast<uint32_t>(part.id);
    if (distance == 0) return MatrixField{&part, part.axes};
    if (distance < std::size(kPartSuffixes)) return MatrixField{&part, {&part.axes[distance - 1], 1}};
  }
  return std::nullopt;
}

// Each of these answers the member of a value that `id` names, or null.

float* MemberOf(Point2& point, FieldId id) {
  return id == FieldId::kX ? &point.x : id == FieldId::kY ? &point.y : nullptr;
}

float* MemberOf(Point3& point, FieldId id) {
  return id == FieldId::kX ? &point.x : id == FieldId::kY ? &point.y : id == FieldId::kZ ? &point.z : nullptr;
}

// The ids kX, kY and kZ are not answered although the struct has such members, because for a
// quaternion they mean Euler angles.
float* MemberOf(Quaternion& rotation, FieldId id) {
  if (id == FieldId::kQx) return &rotation.x;
  if (id == FieldId::kQy) return &rotation.y;
  if (id == FieldId::kQz) return &rotation.z;
  return id == FieldId::kQs ? &rotation.s : nullptr;
}

/// A field of a rectangle: an edge, or an extent, which is one edge measured from another.
template <typename Number>
struct RectField {
  Number* edge = nullptr;
  Number origin = 0;
};

template <typename Rect>
RectField<decltype(Rect::left)> FindRectField(Rect& rect, FieldId id) {
  if (id == FieldId::kX || id == FieldId::kLeft) return {&rect.left};
  if (id == FieldId::kY || id == FieldId::kTop) return {&rect.top};
  if (id == FieldId::kRight) return {&rect.right};
  if (id == FieldId::kBottom) return {&rect.bottom};
  // With left 10 and right 30 the width reads as 20, and writing 5 moves right to 15. Writing left
  // instead moves only that edge, and so changes the width.
  if (id == FieldId::kWidth) return {&rect.right, rect.left};
  if (id == FieldId::kHeight) return {&rect.bottom, rect.top};
  return {};
}

// Read and Write answer false, and touch nothing, for an id that the value does not have.

template <typename Value>
bool Read(Value& value, FieldId id, void* field) {
  const float* member = MemberOf(value, id);
  if (member) StoreValue(*member, field);
  return member;
}

template <typename Value>
bool Write(Value& value, FieldId id, const void* field) {
  float* member = MemberOf(value, id);
  if (member) *member = LoadValue<float>(field);
  return member;
}

bool Read(FloatRect& rect, FieldId id, void* field) {
  const auto [edge, origin] = FindRectField(rect, id);
  if (edge) StoreValue(*edge - origin, field);
  return edge;
}

bool Write(FloatRect& rect, FieldId id, const void* field) {
  const auto [edge, origin] = FindRectField(rect, id);
  if (edge) *edge = origin + LoadValue<float>(field);
  return edge;
}

bool Read(IntRect& rect, FieldId id, void* field) {
  const auto [edge, origin] = FindRectField(rect, id);
  // WrapSub lets an extent beyond the integer range wrap, where plain signed subtraction would be
  // undefined.
  if (edge) StoreValue(static_cast<float>(WrapSub(*edge, origin)), field);
  return edge;
}

bool Write(IntRect& rect, FieldId id, const void* field) {
  const auto [edge, origin] = FindRectField(rect, id);
  // The fraction goes before the origin is added: with left 10, a width of 5.9 puts right at 15.
  if (edge) *edge = WrapAdd(origin, TruncToInt(LoadValue<float>(field)));
  return edge;
}

bool Read(Matrix34& matrix, FieldId id, void* field) {
  if (id == FieldId::kInverse) {
    StoreValue(matrix.GetInverse(), field);
    return true;
  }
  const auto found = FindMatrixField(id);
  if (!found) return false;
  const Point3 vector = TransformParts::FromMatrix(matrix, /*keepRawAngles=*/false).*found->part->vector;
  auto* out = static_cast<char*>(field);
  for (auto axis : found->axes) {
    StoreValue(vector.*axis * found->part->readFactor, out);
    out += sizeof(float);
  }
  return true;
}

bool Write(Matrix34& matrix, FieldId id, const void* field) {
  if (id == FieldId::kInverse) {
    matrix = LoadValue<Matrix34>(field).GetInverse();
    return true;
  }
  const auto found = FindMatrixField(id);
  if (!found) return false;
  // Only the selected components are replaced, but the whole matrix is then rebuilt from all
  // parts, so elements that the field does not concern may still change by rounding.
  TransformParts parts = TransformParts::FromMatrix(matrix, /*keepRawAngles=*/false);
  Point3& vector = parts.*found->part->vector;
  const auto* in = static_cast<const char*>(field);
  for (auto axis : found->axes) {
    vector.*axis = LoadValue<float>(in) * found->part->writeFactor;
    in += sizeof(float);
  }
  matrix = parts.ToMatrix();
  return true;
}

/// Calls `visit` with a copy of a value that has fields; false for any other type.
template <typename Visitor>
bool VisitValue(const void* value, TypeDescriptor* type, Visitor visit) {
  // A null type becomes code 0 and ends in the default. The visitor's changes reach only its copy.
  switch (type ? type->TypeCode() : 0) {
    case "2dpt"_cc:
      return visit(LoadValue<Point2>(value));
    case "3dpt"_cc:
      return visit(LoadValue<Point3>(value));
    case "quat"_cc:
      return visit(LoadValue<Quaternion>(value));
    case "rect"_cc:
      return visit(LoadValue<FloatRect>(value));
    case "4int"_cc:
      return visit(LoadValue<IntRect>(value));
    case "mx34"_cc:
      return visit(LoadValue<Matrix34>(value));
    default:
      return false;
  }
}

/// The x, y and z of a quaternion are its Euler angles, as its own converter reckons them.
bool IsEulerAngle(TypeDescriptor* type, FieldId id) {
  // The range test relies on kX, kY and kZ being consecutive. Without a converter this is false,
  // and the request then fails in MemberOf.
  return id >= FieldId::kX && id <= FieldId::kZ && HasCode(type, "quat"_cc) && type->GetConverter();
}

class BuiltinFieldAccessor final : public EmbeddedObject<FieldAccessor> {
 public:
  FieldId FieldIdFromName(const char* text) override {
    const std::string_view name = TextView(text);
    for (const NamedField& field : kPlainFields) {
      if (name == field.name) return field.id;
    }
    // "Rotation.y" leaves ".y", which is suffix 2, and gives id 20 + 2 = 22. A rest that is no
    // suffix, as in "Rotation.w", ends in kNone.
    for (const MatrixPart& part : kMatrixParts) {
      if (!name.starts_with(part.name)) continue;
      for (uint32_t distance = 0; distance < std::size(kPartSuffixes); ++distance) {
        if (name.substr(part.name.size()) == kPartSuffixes[distance]) {
          return static_cast<FieldId>(static_cast<uint32_t>(part.id) + distance);
        }
      }
    }
    return FieldId::kNone;
  }

  // An id that is neither the inverse nor a whole matrix part answers float, even kNone, so
  // whether a value has the field shows only in the answer of GetField or SetField.
  TypeDescriptor* FieldType(FieldId id) override {
    if (id == FieldId::kInverse) return TypeOf<Matrix34>();
    const auto field = FindMatrixField(id);
    return field && field->axes.size() > 1 ? TypeOf<Point3>() : TypeOf<float>();
  }

  bool GetField(const void* value, TypeDescriptor* valueType, void* field, FieldId id) override {
    if (IsEulerAngle(valueType, id)) {
      Point3 angles;
      return valueType->GetConverter()->Convert(value, valueType, &angles, TypeOf<Point3>()) &&
             Read(angles, id, field);
    }
    return VisitValue(value, valueType, [&](auto copy) { return Read(copy, id, field); });
  }

  bool SetField(const void* field, void* value, TypeDescriptor* valueType, FieldId id) override {
    // All three angles are read, one is changed, and the quaternion is rebuilt from them. Only the
    // last step writes to the value, so a failure before it leaves the quaternion alone.
    if (IsEulerAngle(valueType, id)) {
      TypeConverter* converter = valueType->GetConverter();
      Point3 angles;
      return converter->Convert(value, valueType, &angles, TypeOf<Point3>()) && Write(angles, id, field) &&
             converter->Convert(&angles, TypeOf<Point3>(), value, valueType);
    }
    return VisitValue(value, valueType, [&](auto copy) {
      if (!Write(copy, id, field)) return false;
      StoreValue(copy, value);
      return true;
    });
  }
};

}  // namespace

FieldAccessor* FieldAccessor::Instance() {
  static constinit BuiltinFieldAccessor instance;
  return &instance;
}

}  // namespace reelpane
