#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "foundation/four_cc.h"
#include "foundation/geometry.h"
#include "foundation/int_rect.h"
#include "foundation/matrix34.h"
#include "foundation/pixel_buffer.h"
#include "foundation/ref_ptr.h"
#include "graphics/draw_style.h"
#include "graphics/fill/contrast_table.h"
#include "graphics/paint_budget.h"
#include "graphics/path.h"

namespace reelpane {

class DeviceContext;
class DibSurface;
class NativeWindow;
class PolygonFiller;
struct Paint;
struct Pen;
struct PointList;

/// Red, green and blue from 0 to 1.
struct FloatColor {
  float r = 0;
  float g = 0;
  float b = 0;

  friend constexpr bool operator==(FloatColor, FloatColor) = default;
};

/// The colour as 0x00RRGGBB, and as a pixel of the current 16-bit layout.
uint32_t ColorFloatToRGB(FloatColor color);
uint16_t ColorFloatToRGB16(FloatColor color);

enum class RenderState : uint32_t {
  kBlendAlways = 1,     ///< 1 when the texture's alpha counts in fully covered pixels too.
  kPalette = 2,         ///< The address of the 256 colours of an 8-bit texture, borrowed; see SetPalette.
  kBitmapPaint = 3,     ///< Any value makes textures paint as bitmaps.
  kLinearGradient = 4,  ///< On, the texture is a ramp; off, it is a bitmap.
  kRadialGradient = 5,  ///< Likewise.
  kSnapX = 7,           ///< Moves upright and level edges onto the pixel grid.
  kSnapY = 8,           ///< The same, for strokes and hairlines only.
  kForceHairline = 10,  ///< Not 0: strokes become hairlines, which skip the steps whose bits are set.
};

enum class RenderParameter : uint32_t {
  kContrastBias = 6,  ///< Bends the curve from coverage to alpha; 0.5 is even.
  kSmoothing = 9,     ///< 0 takes the nearest texel of a bitmap, anything else mixes four.
};

/// What everything draws through: a target, the drawing state, and the engines that turn paths into pixels.
/// Without a valid target drawing does nothing. A list with a point that is not finite draws nothing.
class RenderDevice {
 public:
  static constexpr FourCC kKind = "cc2d"_cc;

  RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;
  ~RenderDevice();

  /// The count starts at 0, and the Release that brings it back there deletes the device.
  uint32_t AddRef() { return ++referenceCount_; }
  uint32_t Release();
  uint32_t GetRefCount() const { return referenceCount_; }

  /// False when memory ran out during construction; such a device must not be used.
  bool IsValid() const { return filler_ != nullptr; }

  /// The owner of the device renews this at the start of each call from the host that may draw.
  PaintBudget& Budget() { return budget_; }

  /// A device starts with the fastest pipeline. False for one that this processor cannot run.
  bool SetFillPipeline(FillPipeline pipeline);

  // The target.

  /// Draws into the borrowed pixels from now on, and resets the clip. Refuses a buffer that is not valid.
  bool SetTarget(PixelBuffer target);
  const PixelBuffer& GetTarget() const { return target_; }
  int32_t GetWidth() const { return target_.width; }
  int32_t GetHeight() const { return target_.height; }
  int32_t GetBitsPerPixel() const { return target_.bitsPerPixel; }
  IntRect GetBounds() const { return target_.GetBounds(); }

  /// The clip is limited to the target, and stays as it is without one. Null means the whole target.
  void SetClip(int32_t left, int32_t top, int32_t right, int32_t bottom);
  void SetClip(const IntRect& rect) { SetClip(rect.left, rect.top, rect.right, rect.bottom); }
  void SetClipRect(const IntRect* rect) { SetClip(rect ? *rect : GetBounds()); }
  IntRect GetClipRect() const { return clip_; }

  /// For repainting part of a picture. A clip cuts outlines, which rounds the pixels along its sides; this
  /// only keeps those outside it from being written, so it leaves no seam. It outlasts changes of target
  /// and clip, until null lifts it.
  void SetUpdateRect(const IntRect* rect) { update_ = rect ? *rect : kEverywhere; }
  /// The pixels that drawing can change. Whatever lies outside need not be drawn.
  IntRect GetWritableRect() const { return clip_.Intersection(update_); }

  /// While a mask is set, thin strokes and hairlines are drawn as polygons. Its pixels are not read.
  void SetMask(const PixelBuffer* mask) { mask_ = mask ? *mask : PixelBuffer(); }
  const PixelBuffer* GetMask() const { return mask_.valid ? &mask_ : nullptr; }

  /// Clear writes alpha 0, unless each component c was given as -(c + 1).
  void SetBackgroundColor(FloatColor color);
  FloatColor GetBackgroundColor() const { return background_; }
  /// Paints the background over `rect`, or the whole target, as far as it is writable.
  void Clear(const IntRect* rect = nullptr);

  // A surface of the device's own, and showing it.

  /// Makes a target of at least 2 x 2 pixels, or keeps the surface that already is one of this kind.
  /// A depth of 16 asks for the screen's, as does 0 on a 16-bit screen; any other gives 32.
  bool CreateSurface(int32_t width, int32_t height, int32_t bitsPerPixel);
  /// Leaves the device without a target when it was drawing there.
  void ReleaseSurface();
  DibSurface* GetDibSurface() const { return surface_.get(); }
  /// Surfaces are always in ordinary memory.
  bool IsDirectDrawActive() const { return false; }
  bool IsDrawDibMode() const;
  /// False without a surface, or when it refuses the mode. A 16-bit surface keeps its mode.
  bool SetDrawDibMode(bool on);

  /// Locks nest. UnlockSurface answers how many remain.
  bool LockSurface();
  uint32_t UnlockSurface();
  /// The surface's context or null, lent until the matching ReleaseDC or the end of the surface.
  DeviceContext* GetDC();
  void ReleaseDC();

  /// Where the surface's top left corner is shown.
  void SetOrigin(int32_t x, int32_t y) { origin_ = {x, y}; }
  /// Both show the clip rectangle, and answer false without a surface. The first refuses a locked one.
  bool PresentToDC(DeviceContext* context);
  bool PresentToWindow(NativeWindow* window, bool centre);

  // The drawing state.

  /// 0, 2, 4 or 8 sub-scanlines for each row; 1 means 0 and anything else 8.
  void SetAntialias(uint32_t level);
  uint32_t GetAntialias() const { return antialias_; }
  void SetAntialiasDisabled(bool disabled) { antialiasDisabled_ = disabled; }
  bool GetAntialiasDisabled() const { return antialiasDisabled_; }

  void SetOpacity(uint32_t opacity) { opacity_ = std::min(opacity, kOpaque); }
  uint32_t GetOpacity() const { return opacity_; }

  /// Packed colours are 0xRRGGBB; the top byte is ignored.
  void SetFillColor(FloatColor color) { fillColor_.Set(color); }
  void SetFillColorRGB(uint32_t rgb) { fillColor_.Set(rgb); }
  FloatColor GetFillColor() const { return fillColor_.floats; }
  void SetStrokeColor(FloatColor color) { strokeColor_.Set(color); }
  void SetStrokeColorRGB(uint32_t rgb) { strokeColor_.Set(rgb); }
  FloatColor GetStrokeColor() const { return strokeColor_.floats; }

  void SetFillRule(FillRule rule) { fillRule_ = rule; }
  FillRule GetFillRule() const { return fillRule_; }
  /// How far the outline lies on each side of the centre line.
  void SetStrokeWidth(float halfWidth) { strokeWidth_ = halfWidth; }
  float GetStrokeWidth() const { return strokeWidth_; }
  /// On, as it starts, stroke widths are in model units; off, in pixels.
  void SetScaleStrokeWidth(bool on) { scaleStrokeWidth_ = on; }
  bool GetScaleStrokeWidth() const { return scaleStrokeWidth_; }
  void SetJoin(LineJoin join) { join_ = join; }
  LineJoin GetJoin() const { return join_; }
  void SetCap(LineCap cap) { cap_ = cap; }
  LineCap GetCap() const { return cap_; }
  void SetSnapX(bool on) { snapX_ = on; }
  bool GetSnapX() const { return snapX_; }
  void SetPixelCallback(PixelCallback callback) { pixelCallback_ = callback; }
  PixelCallback GetPixelCallback() const { return pixelCallback_; }
  /// Kept for the caller; drawing ignores it.
  void SetUserValue(uint32_t value) { userValue_ = value; }
  uint32_t GetUserValue() const { return userValue_; }

  /// Fills paint the borrowed 8- or 32-bit pixels in place of the fill colour; the paint matrix places them.
  void SetTexture(const PixelBuffer* texture);
  const PixelBuffer& GetTexture() const { return texture_; }
  void ClearTexture() { SetTexture(nullptr); }
  void SetPalette(const uint32_t* colors) {
    SetRenderState(RenderState::kPalette, reinterpret_cast<uintptr_t>(colors));
  }

  /// Only the snapping states and the stipple of the latest hairline can be read back; the rest read 0.
  void SetRenderState(RenderState state, uintptr_t value);
  uintptr_t GetRenderState(RenderState state) const;
  void SetRenderParameter(RenderParameter parameter, float value);
  float GetRenderParameter(RenderParameter parameter) const;

  // The model matrix maps the caller's points to pixels. Each step comes after those before it.

  const Matrix34& GetMatrix() const { return model_; }
  void SetMatrix(const Matrix34& matrix) { model_ = matrix; }
  void Identity() { model_.SetIdentity(); }
  void ScaleUniform(float s) { Scale(s, s); }
  void Scale(float x, float y) { ScaleVec({x, y, 1}); }
  void ScalePoint2(Point2 s) { Scale(s.x, s.y); }
  void ScaleVec(Point3 s) { model_.Scale(s.x, s.y, s.z); }
  void RotateZ(float angle) { Rotate({0, 0, angle}); }
  void Rotate(Point3 angles) { RotateAboutEachAxis(model_, angles); }
  void Translate(float x, float y) { TranslateVec({x, y, 0}); }
  void TranslatePoint2(Point2 offset) { Translate(offset.x, offset.y); }
  void TranslateVec(Point3 offset) { model_.Translate(offset); }
  void Concat(const Matrix34& after) { model_ = model_.Concat(after); }
  void PreConcat(const Matrix34& before) { model_ = model_.PreConcat(before); }

  // The paint matrix maps the texture's pixels to the caller's space.

  const Matrix34& GetPaintMatrix() const { return paintMatrix_; }
  void SetPaintMatrix(const Matrix34& matrix) { paintMatrix_ = matrix; }
  void PaintIdentity() { paintMatrix_.SetIdentity(); }
  void PaintScaleUniform(float s) { PaintScale(s, s); }
  void PaintScale(float x, float y) { PaintScaleVec({x, y, 1}); }
  void PaintScalePoint2(Point2 s) { PaintScale(s.x, s.y); }
  void PaintScaleVec(Point3 s) { paintMatrix_.Scale(s.x, s.y, s.z); }
  void PaintRotateZ(float angle) { PaintRotate({0, 0, angle}); }
  void PaintRotate(Point3 angles) { RotateAboutEachAxis(paintMatrix_, angles); }
  void PaintTranslate(float x, float y) { PaintTranslateVec({x, y, 0}); }
  void PaintTranslatePoint2(Point2 offset) { PaintTranslate(offset.x, offset.y); }
  void PaintTranslateVec(Point3 offset) { paintMatrix_.Translate(offset); }
  void PaintConcat(const Matrix34& after) { paintMatrix_ = paintMatrix_.Concat(after); }
  void PaintPreConcat(const Matrix34& before) { paintMatrix_ = paintMatrix_.PreConcat(before); }

  // With projection on, points are then scaled, divided by their z and offset.

  void SetProjection(bool on) { projection_ = on; }
  bool GetProjection() const { return projection_; }
  void SetViewOffset(Point3 offset) { viewOffset_ = offset; }
  void SetViewOffsetXY(Point2 offset) { viewOffset_ = {offset.x, offset.y, viewOffset_.z}; }
  void SetViewOffsetZ(float z) { viewOffset_.z = z; }
  Point3 GetViewOffset() const { return viewOffset_; }
  void SetViewScale(Point3 scale) { SetViewScaleXY({scale.x, scale.y}); }
  void SetViewScaleXY(Point2 scale) { viewScale_ = scale; }
  void SetViewScaleUniform(float scale) { SetViewScaleXY({scale, scale}); }

  // Drawing. Without flags a list is one polyline; a quadratic is drawn as its chord. Afterwards the
  // current path's points are those of the list, in device space.

  using PointFlagList = std::span<const PointFlags>;

  /// `stride` counts floats from one point to the next, and is 2 for points without a z.
  void FillPoints(size_t count, const float* points, size_t stride, PointFlagList flags);
  void StrokePoints(size_t count, const float* points, size_t stride, PointFlagList flags);
  void HairlinePoints(size_t count, const float* points, size_t stride, PointFlagList flags);

  void FillXYZ(std::span<const Point3> points, PointFlagList flags = {});
  void StrokeXYZ(std::span<const Point3> points, PointFlagList flags = {});
  void HairlineXYZ(std::span<const Point3> points, PointFlagList flags = {});
  void FillXY(std::span<const Point2> points, PointFlagList flags = {});
  void StrokeXY(std::span<const Point2> points, PointFlagList flags = {});
  void HairlineXY(std::span<const Point2> points, PointFlagList flags = {});

  void FillXYZ(const Path& path) { FillXYZ(path.GetPointData(), path.GetFlagData()); }
  void StrokeXYZ(const Path& path) { StrokeXYZ(path.GetPointData(), path.GetFlagData()); }
  void HairlineXYZ(const Path& path) { HairlineXYZ(path.GetPointData(), path.GetFlagData()); }

  // The current path, for building an outline in place; Path has the contracts. Every stroke takes its
  // vertex widths from here.

  void ClearPath() { path_.Clear(); }
  bool MoveTo(float x, float y) { return path_.MoveTo(x, y); }
  bool MoveTo(Point2 point) { return path_.MoveToPoint2(point); }
  bool MoveTo(Point3 point) { return path_.MoveToVec(point); }
  bool LineTo(float x, float y) { return path_.LineTo(x, y); }
  bool LineTo(Point2 end) { return path_.LineToPoint2(end); }
  bool LineTo(Point3 end) { return path_.LineToVec(end); }
  bool QuadTo(float cx, float cy, float x, float y) { return path_.QuadTo(cx, cy, x, y); }
  bool QuadTo(Point2 control, Point2 end) { return path_.QuadToPoint2(control, end); }
  bool QuadTo(Point3 control, Point3 end) { return path_.QuadToVec(control, end); }
  bool CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y) {
    return path_.CubicTo(c1x, c1y, c2x, c2y, x, y);
  }
  bool CubicTo(Point2 c1, Point2 c2, Point2 end) { return path_.CubicToPoint2(c1, c2, end); }
  bool CubicTo(Point3 c1, Point3 c2, Point3 end) { return path_.CubicToVec(c1, c2, end); }
  bool ClosePath() { return path_.Close(); }
  bool AddPoint(float x, float y, float z, PointFlags flags) { return path_.AddPoint({x, y, z}, flags); }
  bool AddPointMerged(Point3 point, PointFlags flags) { return path_.AddPointMerged(point, flags); }
  bool AddWidth(float width) { return path_.AddWidth(width); }
  void SetExternalWidths(std::span<const float> widths) { path_.SetExternalWidths(widths); }

  int32_t GetPointCount() const { return path_.GetCount(); }
  bool SetPointCount(int64_t count) { return path_.SetCount(count); }
  std::span<const Point3> GetPointData() const { return path_.GetPointData(); }
  PointFlagList GetFlagData() const { return path_.GetFlagData(); }
  void GetPointsXY(std::span<Point2> out) const { path_.GetPointsXY(out); }
  void GetPointsXYZ(std::span<Point3> out) const { path_.GetPointsXYZ(out); }
  void GetFlags(std::span<PointFlags> out) const { path_.GetFlags(out); }

  /// Draws the current path. False for a mode that does not exist.
  bool DrawPath(DrawMode mode);

  /// Each replaces the current path with its outline, or adds to it for kPathOnly, and calls DrawPath.
  bool Rect(float x0, float y0, float x1, float y1, DrawMode mode);
  bool Rect(const IntRect& rect, DrawMode mode);
  bool RoundRect(float x0, float y0, float x1, float y1, float radius, DrawMode mode);
  bool RoundRect(const IntRect& rect, float radius, DrawMode mode);
  bool Ellipse(float x0, float y0, float x1, float y1, DrawMode mode);
  bool Ellipse(const IntRect& rect, DrawMode mode);
  bool EllipseCentred(float cx, float cy, float rx, float ry, DrawMode mode);

 private:
  static constexpr IntRect kEverywhere = {0, 0, INT32_MAX, INT32_MAX};

  /// A colour as it was given, and as it is painted.
  struct Ink {
    void Set(FloatColor color) { *this = {color, ColorFloatToRGB(color) | 0xFF000000}; }
    void Set(uint32_t rgb);

    FloatColor floats;
    uint32_t argb = 0xFF000000;
  };

  static void RotateAboutEachAxis(Matrix34& matrix, Point3 angles);

  bool Present(DeviceContext* context, IntPoint offset);

  /// A caller's list of points.
  struct Outline {
    size_t count;
    const float* points;
    size_t stride;
    PointFlagList flags;
  };

  bool CanDraw() const;
  bool IsOutOfReach(std::span<const Point3> points) const;
  bool CanDrawHairlines() const { return !mask_.valid && target_.bitsPerPixel != 8; }
  uint32_t EffectiveAntialias() const { return antialiasDisabled_ ? 0 : antialias_; }
  std::optional<PointList> TransformPath(const Outline& outline, bool halfPixel);
  void Project(Point3& point) const;
  bool MakeFillPaint(Paint& paint) const;
  Pen MakePen(float width) const;
  void DrawWideStroke(const Outline& outline, const Pen& pen);
  void DrawHairline(const Outline& outline, uint32_t opacity);
  void EndPolygon(const Paint& paint, FillRule rule);
  Path& BeginShape(DrawMode mode);

  uint32_t referenceCount_ = 0;
  PaintBudget budget_;
  std::unique_ptr<PolygonFiller> filler_;

  std::unique_ptr<DibSurface> surface_;
  uint32_t lockCount_ = 0;
  IntPoint origin_;

  PixelBuffer target_;
  IntRect clip_;
  IntRect update_ = kEverywhere;
  PixelBuffer mask_;
  FloatColor background_ = {0.3f, 0.3f, 0.3f};
  bool opaqueBackground_ = false;

  uint32_t antialias_ = 4;
  bool antialiasDisabled_ = false;
  uint32_t opacity_ = kOpaque;
  Ink fillColor_;
  Ink strokeColor_;
  FillRule fillRule_ = FillRule::kEvenOdd;
  float strokeWidth_ = 6;
  bool scaleStrokeWidth_ = true;
  LineJoin join_ = LineJoin::kRound;
  LineCap cap_ = LineCap::kRound;
  bool snapX_ = false;
  bool snapY_ = false;
  uint32_t forceHairline_ = 0;
  uint32_t latestStipple_ = 0;
  PixelCallback pixelCallback_ = nullptr;
  uint32_t userValue_ = 0;
  ContrastTable contrast_;

  PixelBuffer texture_;
  bool textured_ = false;
  PaintMode paintMode_ = PaintMode::kBitmap;
  const uint32_t* palette_ = nullptr;
  bool blendAlways_ = false;
  int32_t smoothing_ = 0;

  Matrix34 model_;
  Matrix34 paintMatrix_;
  bool projection_ = false;
  Point3 viewOffset_;
  Point2 viewScale_ = {1, 1};

  Path path_;
};

}  // namespace reelpane
