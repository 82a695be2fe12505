#include "foundation/matrix34.h"

#include <atomic>
#include <cmath>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef __x86_64__
#include <immintrin.h>
#endif

#include "foundation/quaternion.h"

namespace reelpane {
namespace {

constexpr size_t kRows = 4;
enum Axis : size_t { kX, kY, kZ };
constexpr size_t kTranslation = 3;

Point3 Narrow(double x, double y, double z) {
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

/// Follows `matrix` with a rotation that turns the axis `from` towards the axis `to`.
void Rotate(Matrix34& matrix, Axis from, Axis to, double angle) {
  const double cosine = std::cos(angle);
  const double sine = std::sin(angle);
  for (size_t row = 0; row < kRows; ++row) {
    float& a = matrix[3 * row + to];
    float& b = matrix[3 * row + from];
    const double newA = cosine * a + sine * b;
    b = static_cast<float>(cosine * b - sine * a);
    a = static_cast<float>(newA);
  }
}

/// One column of the adjugate.
Point3 ScaledCross(Point3 a, Point3 b, double factor) {
  return Narrow((double{a.y} * b.z - double{a.z} * b.y) * factor,
                (double{a.z} * b.x - double{a.x} * b.z) * factor,
                (double{a.x} * b.y - double{a.y} * b.x) * factor);
}

#ifdef __SSE2__
/// Maps points as Matrix34::Map does, with the same products and sums in the same order, but x and y side
/// by side in vector registers.
class PairedMatrix {
 public:
  explicit PairedMatrix(const Matrix34& matrix) : m_(matrix) {}

  /// x, y and z of the image, then a zero.
  __m128 Map(double x, double y, double z) const {
    const auto imageZ = static_cast<float>(x * m_[2] + y * m_[5] + z * m_[8] + m_[11]);
    return Join(_mm_add_pd(Sum(x, y, z), offset_), imageZ);
  }
  /// The same without the translation.
  __m128 MapVector(double x, double y, double z) const {
    return Join(Sum(x, y, z), static_cast<float>(x * m_[2] + y * m_[5] + z * m_[8]));
  }

  /// x and y of the image, as doubles.
  __m128d MapXY(double x, double y, double z) const { return _mm_add_pd(Sum(x, y, z), offset_); }
  /// z of the images of two points, whose x, y and z are each in a vector.
  __m128d MapZ(__m128d x, __m128d y, __m128d z) const {
    const auto times = [&](__m128d coordinates, size_t index) {
      return _mm_mul_pd(coordinates, _mm_set1_pd(m_[index]));
    };
    return _mm_add_pd(_mm_add_pd(_mm_add_pd(times(x, 2), times(y, 5)), times(z, 8)), _mm_set1_pd(m_[11]));
  }

 private:
  __m128d Sum(double x, double y, double z) const {
    return _mm_add_pd(_mm_add_pd(_mm_mul_pd(_mm_set1_pd(x), forX_), _mm_mul_pd(_mm_set1_pd(y), forY_)),
                      _mm_mul_pd(_mm_set1_pd(z), forZ_));
  }
  static __m128 Join(__m128d xy, float z) { return _mm_movelh_ps(_mm_cvtpd_ps(xy), _mm_set_ss(z)); }
  __m128d Row(size_t row) const { return _mm_cvtps_pd(_mm_setr_ps(m_[3 * row], m_[3 * row + 1], 0, 0)); }

  const Matrix34& m_;
  __m128d forX_ = Row(kX), forY_ = Row(kY), forZ_ = Row(kZ), offset_ = Row(kTranslation);
};

Point3 ToPoint(__m128 vector) {
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, vector);
  return {lanes[0], lanes[1], lanes[2]};
}
#endif

#ifdef __x86_64__
// The same products and sums on 256-bit vectors, whose lanes take x, y and z of an image at once. Nothing
// here may be inlined into code for other processors.
#define REELPANE_WIDE __attribute__((target("avx2")))

/// The rows of a matrix, widened to doubles. Their fourth lanes are left over, and their results unused.
struct WideRows {
  __m256d x, y, z, translation;
};

REELPANE_WIDE inline __m256d WidenFloats(__m128i floats) { return _mm256_cvtps_pd(_mm_castsi128_ps(floats)); }

/// A matrix is read, and written, in the three 16-byte parts in which it is usually copied: a load that
/// straddled two recent stores would wait for both to finish.
REELPANE_WIDE inline WideRows Widen(const Matrix34& matrix, bool withTranslation) {
  const auto* const parts = reinterpret_cast<const __m128i*>(matrix.m.data());
  const __m128i first = _mm_loadu_si128(parts), second = _mm_loadu_si128(parts + 1);
  const __m128i third = _mm_loadu_si128(parts + 2);
  return {WidenFloats(first), WidenFloats(_mm_alignr_epi8(second, first, 12)),
          WidenFloats(_mm_alignr_epi8(third, second, 8)),
          withTranslation ? WidenFloats(_mm_srli_si128(third, 4)) : _mm256_setzero_pd()};
}

REELPANE_WIDE inline __m256d Times(double coordinate, __m256d row) {
  return _mm256_mul_pd(_mm256_set1_pd(coordinate), row);
}

/// The image of a direction as Matrix34::MapVector gives it, and of a point as Map does.
REELPANE_WIDE inline __m256d WideVector(const WideRows& rows, double x, double y, double z) {
  return _mm256_add_pd(_mm256_add_pd(Times(x, rows.x), Times(y, rows.y)), Times(z, rows.z));
}
REELPANE_WIDE inline __m128 WidePoint(const WideRows& rows, double x, double y, double z) {
  return _mm256_cvtpd_ps(_mm256_add_pd(WideVector(rows, x, y, z), rows.translation));
}

REELPANE_WIDE void TransformPointsWide(const Matrix34& matrix, bool withTranslation, float* destination,
                                       size_t destinationStride, const float* source, size_t sourceStride,
                                       size_t count) {
  const WideRows rows = Widen(matrix, withTranslation);
  const bool planar = sourceStride == 2;
  for (; count > 0; --count, source += sourceStride, destination += destinationStride) {
    const __m128 image = WidePoint(rows, source[0], source[1], planar ? 1 : source[2]);
    _mm_storel_pi(reinterpret_cast<__m64*>(destination), image);
    if (destinationStride != 2) destination[2] = planar ? 1 : _mm_cvtss_f32(_mm_movehl_ps(image, image));
  }
}

REELPANE_WIDE void TransformBoxWide(const Matrix34& matrix, Box& box, bool flat) {
  const WideRows rows = Widen(matrix, true);
  const Box source = box;
  // The corners share their coordinates, and so the products of them.
  const __m256d xs[] = {Times(source.min.x, rows.x), Times(source.max.x, rows.x)};
  const __m256d ys[] = {Times(source.min.y, rows.y), Times(source.max.y, rows.y)};
  const __m256d zs[] = {Times(source.min.z, rows.z), Times(source.max.z, rows.z)};
  __m128 low = {}, high = {};
  for (int index = 0; index < (flat ? 4 : 8); ++index) {
    const __m256d sum = _mm256_add_pd(_mm256_add_pd(xs[index & 1], ys[index >> 1 & 1]), zs[index >> 2]);
    const __m128 image = _mm256_cvtpd_ps(_mm256_add_pd(sum, rows.translation));
    low = index == 0 ? image : _mm_min_ps(image, low);
    high = index == 0 ? image : _mm_max_ps(image, high);
  }
  alignas(16) float lanes[2][4];
  _mm_store_ps(lanes[0], low);
  _mm_store_ps(lanes[1], high);
  box = {{lanes[0][0], lanes[0][1], lanes[0][2]}, {lanes[1][0], lanes[1][1], lanes[1][2]}};
}

REELPANE_WIDE void MultiplyWide(const Matrix34& first, const Matrix34& second, Matrix34& product) {
  const WideRows rows = Widen(second, true);
  __m128 axes[3];
  for (size_t axis = 0; axis < 3; ++axis) {
    const Point3 row = first.Row(axis);
    axes[axis] = _mm256_cvtpd_ps(WideVector(rows, row.x, row.y, row.z));
  }
  const __m128 x = axes[0], y = axes[1], z = axes[2];
  const Point3 translation = first.Translation();
  const __m128 t = WidePoint(rows, translation.x, translation.y, translation.z);
  // The rows' first three lanes, in the parts that Widen reads.
  auto* const parts = reinterpret_cast<float*>(product.m.data());
  _mm_storeu_ps(parts, _mm_blend_ps(x, _mm_shuffle_ps(y, y, 0), 8));
  _mm_storeu_ps(parts + 4, _mm_shuffle_ps(y, z, _MM_SHUFFLE(1, 0, 2, 1)));
  _mm_storeu_ps(parts + 8, _mm_blend_ps(_mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(t), 4)),
                                        _mm_movehl_ps(z, z), 1));
}

bool HasWideVectors() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

std::atomic<bool> wideVectors = HasWideVectors();
#endif

}  // namespace

double Det3x3(Point3 a, Point3 b, Point3 c) {
  return a.x * (double{b.y} * c.z - double{c.y} * b.z) - a.y * (double{b.x} * c.z - double{c.x} * b.z) +
         a.z * (double{b.x} * c.y - double{c.x} * b.y);
}

void Matrix34::SetRotation(const Quaternion& rotation) {
  const double norm = rotation.NormSquared();
  const double k = norm > 0 ? 2 / norm : 0;
  const double x = rotation.x, y = rotation.y, z = rotation.z, s = rotation.s;
  SetRow(kX, Narrow(1 - k * (y * y + z * z), k * (x * y + s * z), k * (x * z - s * y)));
  SetRow(kY, Narrow(k * (x * y - s * z), 1 - k * (x * x + z * z), k * (y * z + s * x)));
  SetRow(kZ, Narrow(k * (x * z + s * y), k * (y * z - s * x), 1 - k * (x * x + y * y)));
}

bool Matrix34::UseWideVectors(bool wide) {
#ifdef __x86_64__
  if (wide && !HasWideVectors()) return false;
  wideVectors.store(wide, std::memory_order_relaxed);
  return true;
#else
  return !wide;
#endif
}

void Matrix34::TransformBox(Box& box, bool flat) const {
#ifdef __x86_64__
  if (wideVectors.load(std::memory_order_relaxed)) return TransformBoxWide(*this, box, flat);
#endif
  const Box source = box;
  const auto corner = [&](int index) -> Point3 {
    return {index & 1 ? source.max.x : source.min.x, index & 2 ? source.max.y : source.min.y,
            index & 4 ? source.max.z : source.min.z};
  };
#ifdef __SSE2__
  // The minimum and maximum as Box::ExtendToPoint takes them, NaN included.
  const PairedMatrix paired(*this);
  __m128 low = paired.Map(source.min.x, source.min.y, source.min.z), high = low;
  for (int index = 1; index < (flat ? 4 : 8); ++index) {
    const Point3 point = corner(index);
    const __m128 image = paired.Map(point.x, point.y, point.z);
    low = _mm_min_ps(image, low);
    high = _mm_max_ps(image, high);
  }
  box = {ToPoint(low), ToPoint(high)};
#else
  box.SetToPoint(Map(source.min));
  for (int index = 1; index < (flat ? 4 : 8); ++index) box.ExtendToPoint(Map(corner(index)));
#endif
}

void Matrix34::TransformPoints(float* destination, size_t destinationStride, const float* source,
                               size_t sourceStride, size_t count, bool withTranslation) const {
#ifdef __x86_64__
  if (wideVectors.load(std::memory_order_relaxed)) {
    return TransformPointsWide(*this, withTranslation, destination, destinationStride, source, sourceStride,
                               count);
  }
#endif
  // A copy, which the stores cannot alias, stays in registers.
  Matrix34 matrix = *this;
  if (!withTranslation) matrix.SetRow(kTranslation, {});
  const bool planar = sourceStride == 2;
#ifdef __SSE2__
  // Each point is read before it is written, as the arrays may overlap.
  const PairedMatrix paired(matrix);
  const auto storeXY = [](float* to, __m128d xy) {
    _mm_storel_pi(reinterpret_cast<__m64*>(to), _mm_cvtpd_ps(xy));
  };
  if (planar) {
    for (; count > 0; --count, source += sourceStride, destination += destinationStride) {
      storeXY(destination, paired.MapXY(source[0], source[1], 1));
      if (destinationStride != 2) destination[2] = 1;
    }
    return;
  }
  // Two points at a time share the vectors of their z.
  for (; count >= 2; count -= 2, source += 2 * sourceStride, destination += 2 * destinationStride) {
    const float* const next = source + sourceStride;
    const double x[] = {source[0], next[0]}, y[] = {source[1], next[1]}, z[] = {source[2], next[2]};
    const __m128d first = paired.MapXY(x[0], y[0], z[0]), second = paired.MapXY(x[1], y[1], z[1]);
    const __m128 zs =
        _mm_cvtpd_ps(paired.MapZ(_mm_setr_pd(x[0], x[1]), _mm_setr_pd(y[0], y[1]), _mm_setr_pd(z[0], z[1])));
    storeXY(destination, first);
    storeXY(destination + destinationStride, second);
    if (destinationStride != 2) {
      destination[2] = _mm_cvtss_f32(zs);
      destination[destinationStride + 2] = _mm_cvtss_f32(_mm_shuffle_ps(zs, zs, 1));
    }
  }
  if (count != 0) {
    const __m128 image = paired.Map(source[0], source[1], source[2]);
    _mm_storel_pi(reinterpret_cast<__m64*>(destination), image);
    if (destinationStride != 2) destination[2] = _mm_cvtss_f32(_mm_movehl_ps(image, image));
  }
#else
  for (; count > 0; --count, source += sourceStride, destination += destinationStride) {
    const Point3 image = matrix.Map({source[0], source[1], planar ? 1 : source[2]});
    destination[0] = image.x;
    destination[1] = image.y;
    if (destinationStride != 2) destination[2] = planar ? 1 : image.z;
  }
#endif
}

void Matrix34::Scale(float x, float y, float z) {
  for (size_t row = 0; row < kRows; ++row) SetRow(row, {Row(row).x * x, Row(row).y * y, Row(row).z * z});
}

void Matrix34::RotateX(float angle) { Rotate(*this, kZ, kY, angle); }
void Matrix34::RotateY(float angle) { Rotate(*this, kZ, kX, angle); }
void Matrix34::RotateZ(float angle) { Rotate(*this, kY, kX, angle); }

Matrix34 Matrix34::Multiply(const Matrix34& first, const Matrix34& second) {
  Matrix34 product;
#ifdef __x86_64__
  if (wideVectors.load(std::memory_order_relaxed)) {
    MultiplyWide(first, second, product);
    return product;
  }
#endif
#ifdef __SSE2__
  const PairedMatrix paired(second);
  for (Axis axis : {kX, kY, kZ}) {
    const Point3 row = first.Row(axis);
    product.SetRow(axis, ToPoint(paired.MapVector(row.x, row.y, row.z)));
  }
  const Point3 translation = first.Translation();
  product.SetRow(kTranslation, ToPoint(paired.Map(translation.x, translation.y, translation.z)));
#else
  for (Axis axis : {kX, kY, kZ}) product.SetRow(axis, second.MapVector(first.Row(axis)));
  product.SetRow(kTranslation, second.Map(first.Translation()));
#endif
  return product;
}

Matrix34 Matrix34::GetInverse() const {
  const Point3 x = Row(kX), y = Row(kY), z = Row(kZ), t = Translation();
  const double determinant = Det3x3(x, y, z);
  if (determinant == 0 || std::isnan(determinant)) return Matrix34().SetScaledIdentity(0);
  const double r = static_cast<float>(1 / determinant);
  const Point3 a = ScaledCross(y, z, r), b = ScaledCross(z, x, r), c = ScaledCross(x, y, r);
  const Point3 back = Narrow(-Det3x3(t, y, z) * r, -Det3x3(x, t, z) * r, -Det3x3(x, y, t) * r);
  return {{a.x, b.x, c.x, a.y, b.y, c.y, a.z, b.z, c.z, back.x, back.y, back.z}};
}

Matrix34 Matrix34::Invert() const {
  return std::isinf(Det3x3(Row(kX), Row(kY), Row(kZ))) ? Matrix34().SetScaledIdentity(0) : GetInverse();
}

}  // namespace reelpane
