#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "foundation/int_rect.h"
#include "foundation/matrix34.h"
#include "foundation/quaternion.h"
#include "foundation/transform_parts.h"

namespace reelpane {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;

constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;
constexpr Matrix34 kSkewed = {{2, 1, 0.5f, -1, 3, 0.25f, 0.5f, -2, 4, 7, -8, 9}};

auto IsNear(const Matrix34& matrix) { return ::testing::Pointwise(::testing::FloatNear(1e-5f), matrix.m); }

MATCHER_P3(IsAt, x, y, z, "") {
  return std::abs(arg.x - x) + std::abs(arg.y - y) + std::abs(arg.z - z) < 1e-5f;
}

TEST(Matrix34, ComposesInOrder) {
  Matrix34 move, turnX, turnY, turnZ;
  move.Translate({1, 0, 0});
  turnX.RotateX(kQuarterTurn);
  turnY.RotateY(kQuarterTurn);
  turnZ.RotateZ(kQuarterTurn);
  EXPECT_THAT(move.Concat(turnZ).Map({}), IsAt(0, -1, 0));
  EXPECT_THAT(move.PreConcat(turnZ).Map({}), IsAt(1, 0, 0));
  EXPECT_THAT(turnX.Map({1, 2, 3}), IsAt(1, 3, -2));
  EXPECT_THAT(turnY.Map({1, 2, 3}), IsAt(3, 2, -1));
}

TEST(Matrix34, InvertsOrGivesZeros) {
  EXPECT_THAT(kSkewed.Concat(kSkewed.Invert()).m, IsNear({}));
  Matrix34 flat = kSkewed;
  flat.Scale(1, 0, 1);
  EXPECT_THAT(flat.GetInverse().m, Each(0));
}

TEST(Matrix34, MapsPlanarPointsAndBoxes) {
  const float source[] = {1, 0, 0, 1};
  float images[6];
  kSkewed.TransformPoints(images, 3, source, 2, 2, true);
  EXPECT_THAT(images, ElementsAre(9.5f, -9, 1, 6.5f, -7, 1));

  Box box{{0, 0, 0}, {1, 1, 1}};
  kSkewed.TransformBox(box, true);
  EXPECT_EQ(box, (Box{{6, -8, 9}, {9, -4, 9.75f}}));
}

/// Points and boxes take exactly the floats that Map gives, in every coordinate, and a NaN never bounds a
/// box.
TEST(Matrix34, MapsSolidPointsAndBoxesAsMapDoes) {
  const Matrix34 matrix = {{0.3f, -1.7f, 2.1f, 1e-3f, 0.9f, -0.6f, 5.5f, 0.25f, -3, 123.4f, -56.7f, 8.9f}};
  const Point3 points[] = {{1.1f, -2.3f, 0.7f}, {1e7f, 3e-5f, -4}, {-0.1f, 0.2f, 1e4f}};
  float images[9];
  std::copy_n(&points[0].x, 9, images);
  matrix.TransformPoints(images, 3, images, 3, 3, true);
  for (int i = 0; i < 3; ++i) {
    const Point3 image = matrix.Map(points[i]);
    EXPECT_THAT((std::vector<float>{images + 3 * i, images + 3 * i + 3}),
                ElementsAre(image.x, image.y, image.z));
  }

  const auto expect = [](const Matrix34& by, const Box& source) {
    Box box = source;
    by.TransformBox(box);
    Box expected;
    expected.SetToPoint(by.Map(source.min));
    for (int corner = 1; corner < 8; ++corner) {
      expected.ExtendToPoint(
          by.Map({corner & 1 ? source.max.x : source.min.x, corner & 2 ? source.max.y : source.min.y,
                  corner & 4 ? source.max.z : source.min.z}));
    }
    EXPECT_EQ(box, expected);
  };
  expect(matrix, {points[0], points[1]});
  expect(Matrix34(), {{0, 0, 0}, {1, 1, std::numeric_limits<float>::quiet_NaN()}});

  const Matrix34 product = kSkewed.Concat(matrix);
  for (size_t row = 0; row < 3; ++row) EXPECT_EQ(product.Row(row), matrix.MapVector(kSkewed.Row(row)));
  EXPECT_EQ(product.Translation(), matrix.Map(kSkewed.Translation()));
}

TEST(TransformParts, RebuildTheirMatrix) {
  const Matrix34 mirror = Matrix34::Affine2D(-1, 0, 0, 1, 0, 0);
  const Matrix34 locked = TransformParts{.rotation = {0.3f, kQuarterTurn, 0}}.ToMatrix();
  const Matrix34 farTurned = TransformParts{.rotation = {0.2f, 0.4f, 2.5f}}.ToMatrix();
  for (const Matrix34& matrix : {kSkewed, mirror, locked, farTurned}) {
    for (bool raw : {false, true})
      EXPECT_THAT(TransformParts::FromMatrix(matrix, raw).ToMatrix().m, IsNear(matrix));
  }
  EXPECT_THAT(TransformParts::FromMatrix(mirror, true).scale, IsAt(-1, -1, -1));
  EXPECT_EQ(TransformParts::FromMatrix(locked, true).rotation.z, 0);
  EXPECT_NEAR(TransformParts::FromMatrix(farTurned, true).rotation.z, 2.5, 1e-5);
  EXPECT_NEAR(TransformParts::FromMatrix(farTurned, false).rotation.z, 2.5 - 2 * kQuarterTurn, 1e-5);
}

TEST(Quaternion, RotatesAsEulerAnglesDo) {
  Matrix34 matrix;
  Quaternion::FromEuler(0.3f, -0.7f, 2).ToMatrix(matrix);
  EXPECT_THAT(matrix.m, IsNear(TransformParts{.rotation = {0.3f, -0.7f, 2}}.ToMatrix()));
  matrix.SetRotation({0, 0, 0, 0});
  EXPECT_EQ(matrix, Matrix34());
}

TEST(IntRect, TouchingIsNoOverlapAndEmptyCornersCount) {
  const IntRect left{0, 0, 10, 10}, right{10, 0, 20, 10};
  IntRect common;
  EXPECT_FALSE(left.Intersect(right) || left.Intersect(right, &common));
  EXPECT_EQ(IntRect().Union({5, 5, 6, 6}), (IntRect{0, 0, 6, 6}));
}

TEST(ClipBlitRects, KeepsTheMapping) {
  constexpr IntRect kBounds{0, 0, 100, 100};
  const struct {
    IntRect a, b, clippedA, clippedB;
  } cases[] = {
      {{-5, 0, 5, 10}, {0, 0, 10, 10}, {0, 0, 5, 10}, {5, 0, 10, 10}},
      {{-5, 0, 5, 10}, {0, 0, 20, 20}, {0, 0, 5, 10}, {10, 0, 20, 20}},
      {{0, 0, 10, 10}, {0, 85, 20, 105}, {0, 0, 10, 8}, {0, 85, 20, 100}},
      {{0, 0, 4, 4}, {INT32_MIN, 0, INT32_MAX, 4}, {2, 0, 3, 4}, {0, 0, 100, 4}},
  };
  for (auto test : cases) {
    EXPECT_TRUE(ClipBlitRects(kBounds, kBounds, test.a, test.b));
    EXPECT_EQ(test.a, test.clippedA);
    EXPECT_EQ(test.b, test.clippedB);
  }
  IntRect outside{100, 0, 110, 10}, inside{0, 0, 10, 10};
  EXPECT_FALSE(ClipBlitRects(kBounds, kBounds, outside, inside));
}

}  // namespace
}  // namespace reelpane
