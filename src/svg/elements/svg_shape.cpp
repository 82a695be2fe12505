/*
 * Keeps a shape's outline, paint, matrix and layout extent in step with its attributes, and draws
 * it. UpdateNode does the first in a fixed order, driven by the changes that the setters noted.
 * Render does the second, placing Draw between the start and the end of a mask if the shape has
 * one.
 */
#include "svg/elements/svg_shape.h"

#include <cmath>

#include "player/characters/shape.h"
#include "player/core/character_dictionary.h"
#include "player/core/work_budget.h"
#include "player/render/render_driver.h"
#include "player/render/stroke_overhang.h"
#include "svg/elements/containers.h"
#include "svg/elements/gradients.h"
#include "svg/limits.h"

namespace reelpane {

SvgShape::SvgShape() : style_(MakeCounted<PaintStyle>()) {
  style_->fillKind = PaintKind::kSolid;
  // Half of the default stroke width of 1.
  style_->lineWidth = 0.5f;
}

SvgShape::~SvgShape() = default;

// Until this is called there is no record, which FinishGeometry allows for.
void SvgShape::AttachShapeRecord(CharacterDictionary& dictionary, int32_t id) {
  record_ = MakeCounted<Shape>();
  record_->SetId(id);
  record_->SetOwningDoc(GetOwningDoc());
  record_->AddStyle(style_.Get());
  dictionary.AddCharacter(record_.Get());
  SetCharacterId(id);
}

Path& SvgShape::NewOutlinePath() {
  style_->EnsurePath().Clear();
  return *style_->path;
}

// The outline is rebuilt before the paint and the extent, since a gradient is fitted to the bounds
// and MeasureContent reads them.
void SvgShape::UpdateNode() {
  WorkBudget::SpendVisits(kVisitsPerSvgUpdate);
  SvgNode::UpdateNode();
  // Covers changes that leave the outline's points alone, such as a new stroke width.
  if (HasChange(SvgChange::kGeometryChanged)) FinishGeometry();
  RebuildGeometry();
  ApplyPaint();
  PushDisplayMatrix();
  UpdateBounds();
  ArrangeChildren();
}

void SvgShape::RebuildGeometry() {
  if (!TakeChange(SvgChange::kGeometryDirty)) return;
  BuildOutline();
  FinishGeometry();
}

void SvgShape::FinishGeometry() {
  if (record_) record_->Compact();
  InvalidateBounds();
  NoteChange(SvgChange::kRepaintPending);
}

void SvgShape::ApplyPaint() {
  SvgGradient* gradient = GetFillGradient();
  // An empty appliedRevision_ equals no revision, so a newly set gradient is applied at least
  // once.
  if (!gradient || appliedRevision_ == gradient->GetRevision()) return;
  appliedRevision_ = gradient->GetRevision();
  WorkBudget::SpendVisits(kVisitsPerSvgGradient);
  gradient->ApplyToShape(*this);
  NoteChange(SvgChange::kRepaintPending);
}

void SvgShape::PushDisplayMatrix() {
  const Matrix34 matrix = ComposeMatrix();
  // An unchanged matrix must not count as a transform change at every update.
  if (matrix == GetMatrix()) return;
  SetLocalMatrix(matrix);
  NoteChange(SvgChange::kTransformChanged);
}

void SvgShape::SetLayoutMatrix(const Matrix34& matrix) {
  layoutMatrix_ = matrix;
  PushDisplayMatrix();
}

Point2 SvgShape::MeasureContent() {
  Box box;
  if (!GetBounds(box)) return {};
  return {std::max(0.0f, box.max.x - box.min.x), std::max(0.0f, box.max.y - box.min.y)};
}

// A collapsed shape keeps the zero extent. Otherwise each direction is decided by itself: content
// of 80 by 20 with a "tile-width" of 50 and no "tile-height" takes 50 by 20 at a scale of 1.
void SvgShape::UpdateBounds() {
  layoutExtent_ = {};
  if (IsHidden()) return;
  const Point2 content = MeasureContent();
  layoutExtent_ = {tileWidth_ >= 0 ? tileWidth_ : content.x, tileHeight_ >= 0 ? tileHeight_ : content.y};
  layoutExtent_ = layoutExtent_ * GetContentScale();
}

void SvgShape::PostRepaints(SvgRepaintPass& pass) {
  // Nodes met while the pass is inside a mask are not listed.
  if (GetMask() && !pass.isInMask) pass.maskedNodes.push_back(this);
  SvgNode::PostRepaints(pass);
}

// A stroke reaches beyond the outline, so the rectangle grows on each side by that reach under the
// world matrix. An empty one stays empty.
IntRect SvgShape::CurrentRect() {
  const IntRect rect = SvgNode::CurrentRect();
  if (!style_->hasLine || rect.IsEmpty()) return rect;
  const double reach = StrokeOverhang(GetWorldMatrix(), style_->lineWidth);
  return {TruncToInt(rect.left - reach), TruncToInt(rect.top - reach), TruncToInt(rect.right + reach),
          TruncToInt(rect.bottom + reach)};
}

bool SvgShape::GetDefinitionBounds(Box& bounds) {
  // A Shape that covers nothing claims a box around the origin, which would widen groups and frames.
  return style_->HasOutline() && style_->GetOutlineBounds().HasArea() && SvgNode::GetDefinitionBounds(bounds);
}

void SvgShape::Render(RenderDriver& driver, const Matrix34& parentMatrix) {
  RenderDevice* device = driver.GetDevice();
  if (!device || !device->Budget().Spend(kPaintWorkPerSvgNode)) return;
  // Hit testing ignores the mask and does not count as painting.
  if (driver.IsHitTesting()) return Draw(driver, parentMatrix);

  NotePainted();
  SvgMask* mask = GetMask();
  // A shape inside a mask may refer to that same mask. It is then drawn unmasked, which ends the
  // recursion.
  if (!mask || mask->IsBeingDrawn()) return Draw(driver, parentMatrix);
  // On false no mask was begun, so EndMask must not be called.
  if (!mask->DrawMask(driver, parentMatrix, *this)) return;
  Draw(driver, parentMatrix);
  mask->EndMask(driver);
}

// Names the base's Render explicitly; a virtual call would come back here through SvgShape::Render
// without end.
void SvgShape::Draw(RenderDriver& driver, const Matrix34& parentMatrix) {
  SvgNode::Render(driver, parentMatrix);
}

}  // namespace reelpane
