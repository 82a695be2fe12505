/*
 * Checks reading and writing parts of a value by field name, such as an edge, an angle or a
 * matrix's scale. Id turns the name into a FieldId, and Get and Set pass that on with the value's
 * type. Some fields are computed, so writing one may change several stored numbers.
 */
#include "framework/values/field_accessor.h"

#include <gtest/gtest.h>

#include "framework/values/builtin_types.h"

namespace reelpane {
namespace {

FieldId Id(const char* name) { return FieldAccessor::Instance()->FieldIdFromName(name); }

template <typename Field = float, typename Value>
Field Get(const Value& value, const char* name) {
  Field field{};
  EXPECT_EQ(FieldAccessor::Instance()->FieldType(Id(name)), TypeOf<Field>()) << name;
  EXPECT_TRUE(FieldAccessor::Instance()->GetField(&value, TypeOf<Value>(), &field, Id(name))) << name;
  return field;
}

// SetField is not told the type of the new value, so Field must match the field exactly: a float
// for a single number, even in an IntRect.
template <typename Value, typename Field>
bool Set(Value& value, const char* name, Field field) {
  return FieldAccessor::Instance()->SetField(&field, &value, TypeOf<Value>(), Id(name));
}

TEST(FieldAccessor, KnowsExactNamesOnly) {
  EXPECT_EQ(Id("Rotation"), FieldId{20});
  EXPECT_EQ(Id("Rotation.y"), FieldId{22});
  EXPECT_EQ(Id("inverse"), FieldId{14});
  for (const char* name : {"X", "Rotationx", "Rotation.w", "Scale.", ""}) EXPECT_EQ(Id(name), FieldId::kNone);
}

TEST(FieldAccessor, AnExtentMovesTheFarEdgeAndAPositionOnlyTheNearOne) {
  IntRect pixels{10, 20, 30, 50};
  EXPECT_EQ(Get(pixels, "height"), 30);
  // The width moves the right edge to 10 + 5.7, stored as 15. Writing y moves the top to 1 and
  // leaves the bottom at 50.
  EXPECT_TRUE(Set(pixels, "width", 5.7f) && Set(pixels, "y", 1.f));
  EXPECT_EQ(pixels, (IntRect{10, 1, 15, 50}));

  FloatRect rect{1, 2, 3, 4};
  EXPECT_TRUE(Set(rect, "height", 0.5f) && Set(rect, "right", 9.f));
  EXPECT_EQ(rect, (FloatRect{1, 2, 9, 2.5}));
  // Moving the right edge to 9 leaves x at 1, so the width is now 8.
  EXPECT_EQ(Get(rect, "width"), 8);
}

TEST(FieldAccessor, AQuaternionHasComponentsAndAngles) {
  Quaternion rotation;
  ASSERT_TRUE(Set(rotation, "x", 60.f));
  // Angles are in degrees, and a turn of 60 about x has the component sin(30°) = 0.5.
  EXPECT_NEAR(Get(rotation, "qx"), 0.5, 1e-5);
  EXPECT_NEAR(Get(rotation, "x"), 60, 1e-3);
  // A component is stored as given, without normalising the quaternion.
  ASSERT_TRUE(Set(rotation, "qs", 3.f));
  EXPECT_EQ(rotation.s, 3);
}

TEST(FieldAccessor, AMatrixIsChangedThroughItsDecomposition) {
  Matrix34 matrix;
  // Each write must keep what the earlier ones set, so the rotation is still 45 after the scale
  // and translation have changed.
  ASSERT_TRUE(Set(matrix, "Rotation", Point3{0, 0, 45}) && Set(matrix, "Scale.x", 2.f) &&
              Set(matrix, "Translation.y", 7.f));
  EXPECT_NEAR(Get(matrix, "Rotation.z"), 45, 1e-3);
  EXPECT_NEAR(Get<Point3>(matrix, "Scale").x, 2, 1e-5);
  EXPECT_EQ(matrix.Translation(), (Point3{0, 7, 0}));

  // The shear of Y along X is the field's z.
  const Matrix34 sheared = Matrix34::Affine2D(1, 0, 0.5, 1, 0, 0);
  EXPECT_NEAR(Get(sheared, "Shear.z"), 0.5, 1e-5);
  EXPECT_NEAR(Get<Point3>(sheared, "Shear").z, 0.5, 1e-5);

  // Writing the inverse stores the inverse of the given matrix, so a y scale of 4 becomes 0.25.
  ASSERT_TRUE(Set(matrix, "inverse", Matrix34::Affine2D(2, 0, 0, 4, 0, 0)));
  EXPECT_EQ(matrix[4], 0.25);
  EXPECT_EQ(Get<Matrix34>(matrix, "inverse")[4], 4);
}

TEST(FieldAccessor, RefusesAFieldThatTheTypeLacks) {
  Point2 point{1, 2};
  float number = 1;
  Matrix34 matrix;
  // These names are known, but not for these types. A refused write must leave the value as it
  // was.
  EXPECT_FALSE(Set(point, "z", 5.f) || Set(number, "x", 5.f) || Set(matrix, "width", 5.f));
  EXPECT_EQ(point, (Point2{1, 2}));
  EXPECT_EQ(matrix, Matrix34());
}

}  // namespace
}  // namespace reelpane
