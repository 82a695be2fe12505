#include <algorithm>
#include <bit>
#include <cmath>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "foundation/limit_report.h"
#include "foundation/numeric.h"
#include "foundation/prefetch.h"
#include "graphics/fill/polygon_filler.h"
#include "graphics/line_renderer.h"
#include "graphics/outline/fast_sqrt.h"
#include "graphics/outline/flatten.h"
#include "graphics/outline/snap.h"
#include "graphics/outline/stroke_outline.h"
#include "graphics/render_device.h"

namespace reelpane {
namespace {

// Paint work for each list that is drawn, and for each of its points.
constexpr int64_t kListWork = 150;
constexpr int64_t kPointWork = 10;

/// Half-widths in pixels. A stroke becomes a hairline up to the first, if none of its vertices exceeds the
/// second.
constexpr float kWidestHairline = 0.6f;
constexpr float kHairlineWidth = 0.5f;

bool IsThin(const Pen& pen) {
  return !(pen.width > kWidestHairline) &&
         std::none_of(pen.vertexWidths.begin(), pen.vertexWidths.end(),
                      [&](float width) { return pen.scale * width > kHairlineWidth; });
}

/// A large bitmap that is drawn much reduced finds few of its texels in the cache.
int MissWork(const PixelBuffer& bitmap, const TextureMapping& mapping) {
  constexpr int64_t kCachedBytes = 1 << 20;
  constexpr int64_t kMostWork = 24;
  if (int64_t{bitmap.pitch} * bitmap.height <= kCachedBytes) return 0;
  const auto texelsPerPixel = [](const TextureAxis& axis, int32_t size) {
    const int64_t step = std::max(std::abs(axis.perColumn), std::abs(axis.perRow));
    return std::min<int64_t>(step, 1 << TextureAxis::kFractionBits) * size >> TextureAxis::kFractionBits;
  };
  return static_cast<int>(std::min(
      texelsPerPixel(mapping.u, bitmap.width) + texelsPerPixel(mapping.v, bitmap.height), kMostWork));
}

template <typename Point>
const float* Coordinates(std::span<const Point> points) {
  return reinterpret_cast<const float*>(points.data());
}

/// Whether x and y of every point are finite: neither has all the bits of its exponent set.
bool AreFinite(std::span<const Point3> points) {
  static_assert(sizeof(Point3) == 3 * sizeof(float));
  constexpr uint32_t kExponent = 0x7F800000;
  size_t i = 0;
  uint32_t notFinite = 0;
#ifdef __SSE2__
  // Four points are three vectors of floats, whose lanes of z are left out.
  const __m128i exponent = _mm_set1_epi32(static_cast<int32_t>(kExponent));
  const __m128i planar[] = {_mm_setr_epi32(-1, -1, 0, -1), _mm_setr_epi32(-1, 0, -1, -1),
                            _mm_setr_epi32(0, -1, -1, 0)};
  __m128i found = _mm_setzero_si128();
  const auto* const floats = reinterpret_cast<const __m128i*>(points.data());
  for (; i + 4 <= points.size(); i += 4) {
    for (int part = 0; part < 3; ++part) {
      const __m128i bits = _mm_and_si128(_mm_loadu_si128(floats + 3 * (i / 4) + part), exponent);
      found = _mm_or_si128(found, _mm_and_si128(_mm_cmpeq_epi32(bits, exponent), planar[part]));
    }
  }
  notFinite = static_cast<uint32_t>(_mm_movemask_epi8(found));
#endif
  for (; i < points.size(); ++i) {
    notFinite |= static_cast<uint32_t>((std::bit_cast<uint32_t>(points[i].x) & kExponent) == kExponent) |
                 static_cast<uint32_t>((std::bit_cast<uint32_t>(points[i].y) & kExponent) == kExponent);
  }
  return notFinite == 0;
}

/// Asks for the cache lines of the first `bytes` at `data` all at once. A shape's outline is read once a
/// frame, and among many shapes it has mostly left the cache, so it would otherwise arrive a line at a time.
void Fetch(const void* data, size_t bytes) {
  constexpr size_t kMostBytes = 1024;
  PrefetchBytes(data, std::min(bytes, kMostBytes));
}

}  // namespace

void RenderDevice::FillPoints(size_t count, const float* points, size_t stride, PointFlagList flags) {
  if (!CanDraw()) return;
  const std::optional<PointList> list = TransformPath({count, points, stride, flags}, false);
  if (!list || IsOutOfReach(list->points)) return;
  Paint paint;
  if (!MakeFillPaint(paint)) return;

  Polygon& polygon = filler_->BeginPolygon();
  FlattenCurves(*list, Closing::kImplicit, [&](Point2 from, Point2 to) { polygon.AddEdge(from, to); });
  EndPolygon(paint, fillRule_);
}

void RenderDevice::StrokePoints(size_t count, const float* points, size_t stride, PointFlagList flags) {
  if (!CanDraw()) return;
  const Outline outline = {count, points, stride, flags};
  const Pen pen = MakePen(strokeWidth_);
  if (forceHairline_ == 0 && !(IsThin(pen) && CanDrawHairlines())) return DrawWideStroke(outline, pen);
  // A hairline fades to make up for being wider than the stroke.
  DrawHairline(outline, pen.width > 0 ? TruncTo<uint32_t>(2.0 * pen.width * opacity_) : opacity_);
}

void RenderDevice::HairlinePoints(size_t count, const float* points, size_t stride, PointFlagList flags) {
  if (CanDraw()) DrawHairline({count, points, stride, flags}, opacity_);
}

void RenderDevice::FillXYZ(std::span<const Point3> points, PointFlagList flags) {
  FillPoints(points.size(), Coordinates(points), 3, flags);
}

void RenderDevice::StrokeXYZ(std::span<const Point3> points, PointFlagList flags) {
  StrokePoints(points.size(), Coordinates(points), 3, flags);
}

void RenderDevice::HairlineXYZ(std::span<const Point3> points, PointFlagList flags) {
  HairlinePoints(points.size(), Coordinates(points), 3, flags);
}

void RenderDevice::FillXY(std::span<const Point2> points, PointFlagList flags) {
  FillPoints(points.size(), Coordinates(points), 2, flags);
}

void RenderDevice::StrokeXY(std::span<const Point2> points, PointFlagList flags) {
  StrokePoints(points.size(), Coordinates(points), 2, flags);
}

void RenderDevice::HairlineXY(std::span<const Point2> points, PointFlagList flags) {
  HairlinePoints(points.size(), Coordinates(points), 2, flags);
}

bool RenderDevice::CanDraw() const {
  return opacity_ != 0 && target_.base && !GetWritableRect().IsEmpty() && !budget_.IsExhausted();
}

/// Whether all points are so far beyond the same side of the writable pixels that neither their fill nor
/// their hairline gets there. Most lists that are not give that away with their first point.
bool RenderDevice::IsOutOfReach(std::span<const Point3> points) const {
  const double margin = LineRenderer::kReach + FillJob::Stray(clip_, FillJob::kMaxSubsampleShift);
  const IntRect rect = GetWritableRect();
  const auto all = [&](auto isBeyond) { return std::all_of(points.begin(), points.end(), isBeyond); };
  return all([&](Point3 p) { return p.x + margin < rect.left; }) ||
         all([&](Point3 p) { return p.x - margin > rect.right; }) ||
         all([&](Point3 p) { return p.y + margin < rect.top; }) ||
         all([&](Point3 p) { return p.y - margin > rect.bottom; });
}

/// Takes the outline to device space, in the current path. Nothing when it cannot be drawn.
/// With `halfPixel`, snapping aims at the centres of pixels.
std::optional<PointList> RenderDevice::TransformPath(const Outline& outline, bool halfPixel) {
  const size_t count = outline.flags.empty() ? outline.count : std::min(outline.count, outline.flags.size());
  if (count > size_t{kMaxPolygonEdges}) {
    ReportLimit("polygon edges");
    return std::nullopt;
  }
  const auto signedCount = static_cast<int64_t>(count);
  if (count == 0 || !budget_.Spend(kListWork + kPointWork * signedCount) || !path_.SetCount(signedCount)) {
    return std::nullopt;
  }

  Fetch(outline.points, count * outline.stride * sizeof(float));
  if (!outline.flags.empty()) Fetch(outline.flags.data(), count * sizeof(PointFlags));
  const std::span<Point3> points = path_.GetPointData();
  model_.TransformPoints(reinterpret_cast<float*>(points.data()), 3, outline.points, outline.stride, count,
                         true);
  if (projection_) {
    for (Point3& point : points) Project(point);
  }
  if (!AreFinite(points)) return std::nullopt;
  if (snapX_ || (snapY_ && halfPixel)) SnapToPixels(points, halfPixel ? 0.5f : 0);
  return PointList{points, outline.flags};
}

void RenderDevice::Project(Point3& point) const {
  const float nearness = point.z > 0 ? 1 / point.z : 0;
  point = {nearness * (point.x * viewScale_.x) + viewOffset_.x,
           nearness * (point.y * viewScale_.y) + viewOffset_.y, nearness};
}

/// False for a texture that has no pixels, or no palette for them. One of another depth than 8 or 32 is
/// ignored. The paint is made where the caller keeps it, as every fill makes one.
bool RenderDevice::MakeFillPaint(Paint& paint) const {
  paint.blendAlways = blendAlways_;
  paint.color = fillColor_.argb;
  paint.opacity = opacity_;
  const bool indexed = texture_.bitsPerPixel == 8;
  if (!textured_ || (!indexed && texture_.bitsPerPixel != 32)) return true;
  if (!texture_.base || texture_.GetBounds().IsEmpty() || (indexed && !palette_)) return false;

  paint.source = indexed                                    ? PaintSource::kPaletteBitmap
                 : paintMode_ == PaintMode::kLinearGradient ? PaintSource::kLinearGradient
                 : paintMode_ == PaintMode::kRadialGradient ? PaintSource::kRadialGradient
                 : smoothing_ != 0                          ? PaintSource::kSmoothBitmap
                                                            : PaintSource::kBitmap;
  paint.texture = &texture_;
  paint.palette = palette_;
  const Matrix34 toDevice = paintMatrix_.Concat(model_);
  const auto width = static_cast<float>(texture_.width), height = static_cast<float>(texture_.height);
  paint.mapping = TextureMapping::Setup(toDevice.Map({0, 0, 0}), toDevice.Map({width, 0, 0}),
                                        toDevice.Map({width, height, 0}));
  paint.missWork = MissWork(texture_, paint.mapping);
  return true;
}

Pen RenderDevice::MakePen(float width) const {
  const float scale = scaleStrokeWidth_ ? FastSqrt(model_[0] * model_[0] + model_[1] * model_[1]) : 1;
  return {scale * width, join_, cap_, path_.Widths(), scale};
}

void RenderDevice::DrawWideStroke(const Outline& outline, const Pen& pen) {
  const std::optional<PointList> list = TransformPath(outline, true);
  if (!list) return;
  AddStrokeOutline(*list, pen, filler_->BeginPolygon());
  EndPolygon({.blendAlways = blendAlways_, .color = strokeColor_.argb, .opacity = opacity_},
             FillRule::kNonZero);
}

void RenderDevice::DrawHairline(const Outline& outline, uint32_t opacity) {
  if (!CanDrawHairlines()) {
    Pen pen = MakePen(0);
    pen.width = kHairlineWidth;
    return DrawWideStroke(outline, pen);
  }
  const std::optional<PointList> list = TransformPath(outline, true);
  if (!list) return;

  latestStipple_ = forceHairline_;
  if (IsOutOfReach(list->points)) return;
  const HairlineStyle style = {strokeColor_.argb, opacity, EffectiveAntialias() != 0, forceHairline_,
                               pixelCallback_};
  const LineRenderer lines(target_, clip_, GetWritableRect(), style, budget_);
  FlattenCurves(*list, Closing::kExplicit, [&](Point2 from, Point2 to) { lines.DrawLine2D(from, to); });
}

void RenderDevice::EndPolygon(const Paint& paint, FillRule rule) {
  const IntRect clip = clip_.Intersection({0, 0, kMaxDeviceCoordinate, kMaxDeviceCoordinate});
  const int subsampleShift = std::countr_zero(std::max(EffectiveAntialias(), 1u));
  const IntRect writable = clip.Intersection(update_);
  if (writable.IsEmpty()) return;
  filler_->EndPolygon({target_, clip, writable, subsampleShift, rule, paint, contrast_, budget_});
}

}  // namespace reelpane
