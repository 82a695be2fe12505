/*
 * Measures and draws text as a chain of records, in which the pen carries on from where the last
 * glyph left it. ComputeBounds and Render take the same walk through Pen, so the stored bounds
 * follow the layout that is drawn. GetBounds returns what the last Compact stored and walks
 * nothing itself.
 */
#include "player/characters/static_text.h"

#include "player/render/render_driver.h"

namespace reelpane {

/// Follows the records of a text, with the font, size and position that carry over between them.
class StaticText::Pen {
 public:
  explicit Pen(const Matrix34& matrix) : matrix_(matrix) {}

  /// Calls `visit` with the outline and the matrix of each glyph of the next record.
  template <typename Visit>
  void Follow(const TextRecord& record, Visit visit) {
    // A height factor counts only beside a font; without one, both stay as they were.
    if (record.font) {
      font_ = record.font.Get();
      glyphMatrix_.SetScaledIdentity(record.heightFactor);
    }
    if (record.x) position_.x = *record.x;
    if (record.y) position_.y = *record.y;
    for (const TextRecord::Glyph& glyph : record.glyphs) {
      Shape* shape = font_ ? font_->GetGlyph(glyph.index) : nullptr;
      if (!shape) continue;
      glyphMatrix_.SetRow(3, position_);
      visit(*shape, glyphMatrix_.Concat(matrix_));
      // From x 100, advances of 50 and 70 put two glyphs at 100 and 150, and a next record without
      // x starts at 220.
      position_.x += glyph.advance;
    }
  }

 private:
  Matrix34 matrix_;
  Matrix34 glyphMatrix_;
  const FontChar* font_ = nullptr;
  Point3 position_;
};

void StaticText::Compact() {
  records_.SetCapacity(records_.Count(), false);
  ComputeBounds();
}

void StaticText::ComputeBounds() {
  bounds_ = {};
  bool first = true;
  Pen pen(matrix_);
  for (const TextRecord& record : records_) {
    pen.Follow(record, [&](Shape& shape, const Matrix34& matrix) {
      Box box;
      if (!shape.GetBounds(box)) return;
      matrix.TransformBox(box, true);
      // The first box replaces the initial one instead of joining it.
      if (std::exchange(first, false)) bounds_ = box;
      bounds_.Union(box);
    });
  }
}

bool StaticText::GetBounds(Box& bounds) {
  bounds = bounds_;
  return bounds_.HasArea();
}

void StaticText::Render(RenderDriver& driver, const Matrix34& matrix) {
  RenderDevice* device = driver.IsHitTesting() ? nullptr : driver.GetDevice();
  if (!device) return;
  Pen pen(matrix_.Concat(matrix));
  for (const TextRecord& record : records_) {
    if (!device->Budget().Spend(kPaintWorkPerStyle * (1 + record.glyphs.Count()))) return;
    if (record.color) {
      driver.SetColor(*record.color & 0xFFFFFF);
      driver.SetAlpha(*record.color >> 24);
    }
    const bool transparent = record.color && driver.GetEffectiveAlpha() == 0;
    // Even an unseen record is followed, since later ones build on its font and position.
    pen.Follow(record, [&](Shape& shape, const Matrix34& glyphMatrix) {
      if (!transparent) shape.Render(driver, glyphMatrix);
    });
  }
}

}  // namespace reelpane
