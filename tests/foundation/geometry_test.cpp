/*
 * Checks matrices, boxes, quaternions and integer rectangles against results worked out by hand
 * and against each other. Points are row vectors: a matrix holds three axis rows and then a
 * translation row. Map is the yardstick, and the bulk calls for points, boxes and products must
 * give the very floats it gives, first on chosen numbers, then on hundreds of random matrices. A
 * static switch picks the vector width for those rounds.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>
#include <tuple>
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

// Concat lets the left matrix act first: the origin moves to (1, 0, 0) and is then turned to (0,
// -1, 0). PreConcat lets its argument act first, so the turn leaves the origin alone and only the
// move shows.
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
  // A zero scale takes the determinant to zero, and GetInverse then answers with twelve zeros,
  // translation included.
  flat.Scale(1, 0, 1);
  EXPECT_THAT(flat.GetInverse().m, Each(0));
}

TEST(Matrix34, MapsPlanarPointsAndBoxes) {
  const float source[] = {1, 0, 0, 1};
  float images[6];
  // A missing z is read as 1 and written as 1. For (1, 0), x is 2 + 0.5 + 7 = 9.5 and y is 1 - 2 -
  // 8 = -9, where 0.5 and -2 come from the z row.
  kSkewed.TransformPoints(images, 3, source, 2, 2, true);
  EXPECT_THAT(images, ElementsAre(9.5f, -9, 1, 6.5f, -7, 1));

  Box box{{0, 0, 0}, {1, 1, 1}};
  // A flat box maps its four corners at min.z and ignores max.z. In x they add 0, 2, -1 and 1 to
  // 7, hence 6 to 9; the z row would have stretched that to 9.5.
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

  // The bits of corner choose max over min for x, y and z, so corner 5 is (max.x, min.y, max.z).
  // Corner 0 has already set the box to a point.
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
  // Zero times NaN is NaN, so even under the identity the four corners at max.z are NaN in every
  // coordinate. The box must come from the other four, as (0, 0, 0) to (1, 1, 0).
  expect(Matrix34(), {{0, 0, 0}, {1, 1, std::numeric_limits<float>::quiet_NaN()}});

  const Matrix34 product = kSkewed.Concat(matrix);
  for (size_t row = 0; row < 3; ++row) EXPECT_EQ(product.Row(row), matrix.MapVector(kSkewed.Row(row)));
  EXPECT_EQ(product.Translation(), matrix.Map(kSkewed.Translation()));
}

/// The same float, or NaN for NaN.
MATCHER(IsSameFloat, "") {
  const auto [a, b] = arg;
  // Comparing bits tells 0 from -0, which == calls equal.
  return std::isnan(a) ? std::isnan(b) : std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

/// Points, boxes and products take the floats that Map gives, to the bit, whatever the strides, for numbers
/// that round or overflow in float, signed zeros, infinities and NaN, with either width of vector.
TEST(Matrix34, MapsInBulkAsOnePointAtATime) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  constexpr float kSpecial[] = {0.0f,   -0.0f, 1,         -1,         1e-30f,
                                -3e38f, 3e38f, kInfinity, -kInfinity, std::numeric_limits<float>::quiet_NaN(),
                                1e-40f};
  uint32_t seed = 12345;
  const auto next = [&] {
    seed = seed * 1664525 + 1013904223;
    // The low bits of such a sequence repeat after a short cycle, so the lowest eight are dropped.
    const uint32_t pick = seed >> 8;
    if (pick % 4 == 0) return kSpecial[pick / 4 % std::size(kSpecial)];
    // Of 24 bits at scales far apart, so that sums in another order round to other floats.
    const float sign = pick & 1 ? -1.0f : 1.0f;
    return sign * std::ldexp(static_cast<float>(pick >> 1 & 0xFFFFFF), static_cast<int>(pick % 61) - 50);
  };
  const auto floats = [](const Point3& p) { return std::vector<float>{p.x, p.y, p.z}; };
  const auto boxFloats = [&](const Box& box) {
    std::vector<float> all = floats(box.min);
    for (float f : floats(box.max)) all.push_back(f);
    return all;
  };

  // The first round cancels x and y out, which only the sums in Map's order leave to z.
  constexpr float kLarge = 1 << 30;
  constexpr Matrix34 kCancelling = {
      {kLarge, kLarge, kLarge, -kLarge, -kLarge, -kLarge, 1, 1, 1, 0.5f, 0.5f, 0.5f}};
  for (const bool wide : {false, true}) {
    // A width that the call refuses is skipped, so the other is not tested again under the wrong
    // label.
    if (!Matrix34::UseWideVectors(wide)) continue;
    SCOPED_TRACE(wide ? "wide vectors" : "paired");
    for (int round = 0; round < 400; ++round) {
      Matrix34 matrix = kCancelling;
      constexpr size_t kCount = 7;
      float source[3 * kCount];
      // The first two points are (2^30, 2^30, 1). In round 0 their x and y give 2^60 and -2^60,
      // which cancel before z and the translation add up to 1.5. Floats near 2^60 lie at least
      // 2^36 apart, so adding z any earlier would lose it.
      for (size_t i = 0; i < 3 * kCount; ++i)
        source[i] = i % 3 == 2 ? 1 + i / 6 % 2 : kLarge * (1 + i / 6 % 2);
      if (round != 0) {
        for (float& entry : matrix.m) entry = next();
        for (float& coordinate : source) coordinate = next();
      }

      for (const auto& [from, to, withTranslation] :
           {std::tuple{3, 3, true}, {3, 2, true}, {2, 3, true}, {2, 2, true}, {3, 3, false}}) {
        float images[3 * kCount] = {};
        matrix.TransformPoints(images, to, source, from, kCount, withTranslation);
        float inPlace[3 * kCount];
        std::copy_n(source, 3 * kCount, inPlace);
        // Mapping over the source is tried only with equal strides, where each point is written
        // just where it was read.
        if (from == to) matrix.TransformPoints(inPlace, to, inPlace, from, kCount, withTranslation);
        for (size_t i = 0; i < kCount; ++i) {
          const Point3 point = {source[from * i], source[from * i + 1], from == 3 ? source[from * i + 2] : 1};
          Matrix34 untranslated = matrix;
          untranslated.SetRow(3, {});
          Point3 expected = (withTranslation ? matrix : untranslated).Map(point);
          // A point of two floats keeps z at 1 whatever the matrix does; the resize below drops z
          // again for a target of two floats.
          if (from == 2) expected.z = 1;
          const std::vector<float> image(images + to * i, images + to * i + to);
          std::vector<float> wanted = floats(expected);
          wanted.resize(to);
          EXPECT_THAT(image, ::testing::Pointwise(IsSameFloat(), wanted)) << round << " " << from << to << i;
          if (from == to) {
            EXPECT_THAT(std::vector<float>(inPlace + to * i, inPlace + to * i + to),
                        ::testing::Pointwise(IsSameFloat(), wanted));
          }
        }
      }

      const Box source3 = {{source[0], source[1], source[2]}, {source[3], source[4], source[5]}};
      for (const bool flat : {false, true}) {
        Box box = source3;
        matrix.TransformBox(box, flat);
        Box expected;
        expected.SetToPoint(matrix.Map(source3.min));
        // A flat box stops at corner 3, before the bit for max.z is ever set.
        for (int corner = 1; corner < (flat ? 4 : 8); ++corner) {
          expected.ExtendToPoint(matrix.Map({corner & 1 ? source3.max.x : source3.min.x,
                                             corner & 2 ? source3.max.y : source3.min.y,
                                             corner & 4 ? source3.max.z : source3.min.z}));
        }
        EXPECT_THAT(boxFloats(box), ::testing::Pointwise(IsSameFloat(), boxFloats(expected))) << round;
      }

      Matrix34 first;
      for (size_t i = 0; i < 12; ++i) first[i] = round == 0 ? source[i] : next();
      const Matrix34 product = Matrix34::Multiply(first, matrix);
      for (size_t row = 0; row < 4; ++row) {
        const Point3 expected = row < 3 ? matrix.MapVector(first.Row(row)) : matrix.Map(first.Row(row));
        EXPECT_THAT(floats(product.Row(row)), ::testing::Pointwise(IsSameFloat(), floats(expected))) << round;
      }
    }
  }
  Matrix34::UseWideVectors(true);
}

TEST(TransformParts, RebuildTheirMatrix) {
  const Matrix34 mirror = Matrix34::Affine2D(-1, 0, 0, 1, 0, 0);
  // At a quarter turn about y, the turns about x and z share one axis and only their combination
  // is fixed. The raw parts settle this with z at exactly 0.
  const Matrix34 locked = TransformParts{.rotation = {0.3f, kQuarterTurn, 0}}.ToMatrix();
  const Matrix34 farTurned = TransformParts{.rotation = {0.2f, 0.4f, 2.5f}}.ToMatrix();
  for (const Matrix34& matrix : {kSkewed, mirror, locked, farTurned}) {
    for (bool raw : {false, true})
      EXPECT_THAT(TransformParts::FromMatrix(matrix, raw).ToMatrix().m, IsNear(matrix));
  }
  // A mirror becomes three negative scales: diag(-1, 1, 1) is -1 times diag(1, -1, -1), which is a
  // half turn about x.
  EXPECT_THAT(TransformParts::FromMatrix(mirror, true).scale, IsAt(-1, -1, -1));
  EXPECT_EQ(TransformParts::FromMatrix(locked, true).rotation.z, 0);
  EXPECT_NEAR(TransformParts::FromMatrix(farTurned, true).rotation.z, 2.5, 1e-5);
  // Without raw, z comes back as 2.5 - pi, about -0.64. The loop above shows that these angles
  // still rebuild the same matrix.
  EXPECT_NEAR(TransformParts::FromMatrix(farTurned, false).rotation.z, 2.5 - 2 * kQuarterTurn, 1e-5);
}

TEST(Quaternion, RotatesAsEulerAnglesDo) {
  Matrix34 matrix;
  Quaternion::FromEuler(0.3f, -0.7f, 2).ToMatrix(matrix);
  EXPECT_THAT(matrix.m, IsNear(TransformParts{.rotation = {0.3f, -0.7f, 2}}.ToMatrix()));
  matrix.SetRotation({0, 0, 0, 0});
  EXPECT_EQ(matrix, Matrix34());
}

// Right and bottom edges are exclusive, so x = 10 ends one rectangle and starts the other without
// a shared pixel.
TEST(IntRect, TouchingIsNoOverlapAndEmptyCornersCount) {
  const IntRect left{0, 0, 10, 10}, right{10, 0, 20, 10};
  IntRect common;
  EXPECT_FALSE(left.Intersect(right) || left.Intersect(right, &common));
  EXPECT_EQ(IntRect().Union({5, 5, 6, 6}), (IntRect{0, 0, 6, 6}));
}

TEST(ClipBlitRects, KeepsTheMapping) {
  constexpr IntRect kBounds{0, 0, 100, 100};
  // What is cut from one rectangle is cut from the other in proportion. In the second case 5 of
  // a's 10 columns go, so 10 of b's 20 do; in the third b loses 5 of 20 rows, and the 7.5 left to
  // a become 8. In the last, b is 2^32 - 1 wide, more than int32_t holds, and a still keeps one
  // column.
  const struct {
    IntRect a, b, clippedA, clippedB;
  } cases[] = {
      {{-5, 0, 5, 10}, {0, 0, 10, 10}, {0, 0, 5, 10}, {5, 0, 10, 10}},
      {{-5, 0, 5, 10}, {0, 0, 20, 20}, {0, 0, 5, 10}, {10, 0, 20, 20}},
      {{0, 0, 10, 10}, {0, 85, 20, 105}, {0, 0, 10, 8}, {0, 85, 20, 100}},
      {{0, 0, 4, 4}, {INT32_MIN, 0, INT32_MAX, 4}, {2, 0, 3, 4}, {0, 0, 100, 4}},
  };
  // Copied, because ClipBlitRects writes the clipped rectangles into its arguments.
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
