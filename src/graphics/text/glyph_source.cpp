/*
 * Turns a character of an installed face into a Glyph. BuildGlyph walks the outline into a sink
 * that scales each point to 2048 units per em and appends it to the glyph. Finish, which must come
 * after the walk, then brings the points down to ems and turns y over, while the advance stays in
 * font units.
 */
#include "graphics/text/glyph_source.h"

namespace reelpane {
namespace {

/// Adds contours to a glyph, in font units.
class GlyphBuilder final : public OutlineSink {
 public:
  GlyphBuilder(Glyph& glyph, double scale) : glyph_(glyph), scale_(scale) {}

  bool IsIntact() const { return intact_; }

  void MoveTo(Point point) override { Add(Convert(point), PointFlag::kMove); }
  void LineTo(Point end) override { Add(Convert(end), PointFlag::kLine); }
  void CubicTo(Point first, Point second, Point end) override {
    AddCubic(Convert(first), Convert(second), Convert(end));
  }
  /// Raised to a cubic, because the device draws a quadratic as its chord.
  void QuadTo(Point control, Point end) override {
    // From (0, 0) over control (3, 3) to (6, 0) the cubic's inner points become (2, 2) and (4, 2).
    constexpr float kThird = 1.0f / 3;
    const Point2 first = current_ + (Convert(control) - current_) * 2 * kThird;
    AddCubic(first, first + (Convert(end) - current_) * kThird, Convert(end));
  }
  void Close() override { glyph_.Close(); }

 private:
  Point2 Convert(Point point) const {
    return {static_cast<float>(point.x * scale_), static_cast<float>(point.y * scale_)};
  }
  void Add(Point2 point, PointFlag flag) {
    // The sink's calls return nothing, so a failure is remembered here, later points are dropped,
    // and BuildGlyph asks once at the end.
    intact_ = intact_ && glyph_.AddPoint(point, flag);
    current_ = point;
  }
  void AddCubic(Point2 first, Point2 second, Point2 end) {
    for (Point2 point : {first, second, end}) Add(point, PointFlag::kCubic);
  }

  Glyph& glyph_;
  double scale_;
  Point2 current_;
  bool intact_ = true;
};

}  // namespace

FontMetrics GdiGlyphSource::GetMetrics() const {
  auto toFontUnits = [&](int32_t measure) {
    return static_cast<float>(measure * kOutlineEmSize / face_.UnitsPerEm());
  };
  const float ascent = toFontUnits(face_.Ascent());
  const float descent = toFontUnits(face_.Descent());
  // Ascent 1900 and descent 500 leave a leading of 352.
  return {ascent, descent, ascent + descent - kOutlineEmSize};
}

std::unique_ptr<Glyph> GdiGlyphSource::BuildGlyph(uint16_t code) const {
  auto glyph = std::make_unique<Glyph>();
  if (!glyph) return nullptr;
  const double scale = double{kOutlineEmSize} / face_.UnitsPerEm();
  GlyphBuilder builder(*glyph, scale);
  glyph->SetAdvance({static_cast<float>(face_.WalkOutline(code, builder) * scale), 0});
  if (!builder.IsIntact()) return nullptr;
  glyph->Finish({1.0f / kOutlineEmSize, -1.0f / kOutlineEmSize});
  return glyph;
}

}  // namespace reelpane
