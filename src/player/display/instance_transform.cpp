// The matrices and the colours of a display instance.

#include "player/core/tree_visit.h"
#include "player/display/display_instance.h"
#include "player/display/placed_timeline.h"
#include "player/doc/deferred_doc.h"

namespace reelpane {
namespace {

// Keeps an instance's local, world and script matrices in step, converts boxes and mouse points
// between local and global coordinates, and applies colour and alpha. World matrices are computed
// on demand: a change of the local matrix marks the instance and its descendants dirty, and
// GetWorldMatrix later concatenates up through the parents. While a script's matrix is in force,
// the timeline's is held beside it for when the script's is dropped. An alpha override is written
// again after each colour change made here, so it outlasts them.
constexpr int32_t kFullAlpha = 255;

Box ScaleXY(Box box, double factor) {
  for (float* coordinate : {&box.min.x, &box.min.y, &box.max.x, &box.max.y}) {
    *coordinate = static_cast<float>(*coordinate * factor);
  }
  return box;
}

}  // namespace

void DisplayInstance::SetLocalMatrix(const Matrix34& matrix) {
  if (matrix == GetMatrix()) return;
  // RemakeTracks takes the tracks out of place, so the call that comes back here passes this test.
  if (tracks_.IsInPlace()) return RemakeTracksThenSetMatrix(matrix);
  (hasScriptTransform_ ? extras_->scriptTransform->timelineMatrix : placement_.matrix) = matrix;
  OnMatrixChanged();
}

// Tracks kept in place say the matrix that is about to change. Out of the way of the walk.
void DisplayInstance::RemakeTracksThenSetMatrix(const Matrix34& matrix) {
  // Comes first because FillInPlace takes the matrix key from GetMatrix, which must still give the
  // old matrix.
  RemakeTracks();
  SetLocalMatrix(matrix);
}

void DisplayInstance::SetScriptMatrix(const Matrix34& matrix) {
  SetScriptTransform(matrix, TransformParts::FromMatrix(matrix, true));
}

void DisplayInstance::SetTransformParts(const TransformParts& parts) {
  SetScriptTransform(parts.ToMatrix(), parts);
}

void DisplayInstance::SetScriptTransform(const Matrix34& matrix, const TransformParts& parts) {
  MadeTracks();  // The timeline's matrix, which tracks kept in place say, may change with the script's.
  const bool moves = matrix != GetMatrix();
  std::unique_ptr<ScriptTransform>& kept = GetExtras().scriptTransform;
  if (!kept) kept = std::make_unique<ScriptTransform>(ScriptTransform{placement_.matrix});
  // Kept even if the matrix stays the same, since different parts can give one matrix: a full turn
  // looks like no rotation.
  kept->parts = parts;
  hasScriptTransform_ = true;
  if (!moves) return;
  // The timeline's matrix takes it too, for when the script's is dropped.
  placement_.matrix = kept->timelineMatrix = matrix;
  SetChanged();
  OnMatrixChanged();
  PushMatrix();  // The script may go on to measure the clips within.
}

void DisplayInstance::DropScriptTransform() {
  if (!hasScriptTransform_) return;
  hasScriptTransform_ = false;
  // Copied out before the reset below frees it. With the flag cleared, Update follows the matrix
  // track again.
  placement_.matrix = extras_->scriptTransform->timelineMatrix;
  extras_->scriptTransform.reset();
  OnMatrixChanged();
}

TransformParts DisplayInstance::GetTransformParts() const {
  if (const ScriptTransform* transform = GetScriptTransform()) return transform->parts;
  Matrix34 matrix = GetMatrix();
  matrix.SetRow(2, {matrix.Row(2).x, matrix.Row(2).y, 1});
  TransformParts parts = TransformParts::FromMatrix(matrix, true);
  for (Point3* part : {&parts.scale, &parts.shear, &parts.rotation, &parts.translation}) {
    for (float* component : {&part->x, &part->y, &part->z}) {
      if (IsBadNumber(*component)) *component = 0;
    }
  }
  return parts;
}

const Matrix34& DisplayInstance::GetWorldMatrix() {
  if (worldMatrixDirty_) {
    if (ShowsDeferredDoc()) [[unlikely]]
      DeferredDoc::KeepMatrixHandedBy(*this);
    worldMatrix_ = parent_ ? GetMatrix().Concat(parent_->GetWorldMatrix()) : GetMatrix();
    worldMatrixDirty_ = false;
  }
  return worldMatrix_;
}

void DisplayInstance::OverrideWorldMatrix(const Matrix34& matrix) {
  // Comes first: it passes the dirty mark on to the children, and would undo the clean flag set
  // below.
  InvalidateWorldMatrix();
  if (ShowsDeferredDoc()) GetDeferredDoc()->KeepHandedMatrix(*this);
  worldMatrix_ = matrix;
  worldMatrixDirty_ = false;
}

// Hands the world matrices to the placed timelines at once, children first, instead of leaving
// that to the next Update.
void DisplayInstance::PushMatrix() {
  const TreeVisit visit;
  if (!visit) return;
  for (DisplayInstance* child : GetChildren()) child->PushMatrix();
  if (ShowsDeferredDoc()) GetDeferredDoc()->PushMatrix(*this);
  TimelineNode* const timeline = PlacedTimeline();
  if (!timeline) return;
  timeline->SetLocalMatrix(GetWorldMatrix());
  timeline->PushMatrix();
}

void DisplayInstance::Invalidate(bool deep) {
  if (deep) {
    InvalidateBounds();
    InvalidateWorldMatrix();
  } else if (DisplayInstance* const owner = GetOwner()) {
    owner->InvalidateBounds();
  }
}

void DisplayInstance::OnMatrixChanged() {
  InvalidateWorldMatrix();
  // Without a parent the local matrix is the owner's world matrix, which has no part in its bounds.
  if (parent_) {
    parent_->InvalidateBounds();
  } else if (Doc* const doc = GetOwningDoc(); doc && doc->GetRoot() == this) {
    // Has the next Update of the instance that places this document hand its world matrix over
    // again.
    doc->SetHoldsHandedMatrix(false);
  }
}

// A placed timeline is left out: it is invalidated when it is handed a new world matrix.
void DisplayInstance::InvalidateWorldMatrix() {
  if (Doc* const placed = PlacedSprite()) placed->SetHoldsHandedMatrix(false);
  Unsettle();
  screenRectDirty_ = true;
  // The children were marked when this flag was set, so the walk need not go down again.
  if (worldMatrixDirty_) return;
  worldMatrixDirty_ = true;
  if (GetChildCount() > 0) InvalidateChildrenWorldMatrix();
}

void DisplayInstance::InvalidateChildrenWorldMatrix() {
  for (DisplayInstance* child : GetChildren()) child->InvalidateWorldMatrix();
}

// Coordinates.

Matrix34 DisplayInstance::GetRootPixelMatrix() const {
  const DisplayInstance* const owner = GetOwner();
  if (!owner) return Matrix34().SetScaledIdentity(kPixelsPerTwip);
  const Matrix34 outer = owner->GetRootPixelMatrix();
  // Without a parent, the local matrix is the owner's world matrix, so concatenating it would
  // count the owner's placement twice.
  return parent_ ? GetMatrix().Concat(outer) : outer;
}

Box DisplayInstance::LocalToGlobal(Box box) const {
  box = ScaleXY(box, kTwipsPerPixel);
  GetRootPixelMatrix().TransformBox(box, true);
  return box;
}

Box DisplayInstance::GlobalToLocal(Box box) const {
  // Undoes LocalToGlobal in reverse order: the inverse matrix leads from pixels back to twips, and
  // the scaling then gives local pixels.
  GetRootPixelMatrix().Invert().TransformBox(box, true);
  return ScaleXY(box, kPixelsPerTwip);
}

Point2 DisplayInstance::GlobalToLocalMouse(float x, float y) {
  const DisplayInstance* const top = GetTopOwner();
  const Point3 origin = top->GetMatrix().Translation();
  const Point3 pixel = top->GetMatrix().MapVector({kTwipsPerPixel, kTwipsPerPixel, 0});
  // With an origin of 10 and a pixel 2 wide, an x of 30 becomes (30 - 10) / 2 = 10.
  Point3 point = {(x - origin.x) / pixel.x, (y - origin.y) / pixel.y, 0};
  // Both corners are the same point, so either corner of the result is the mapped point.
  if (top != this) point = GlobalToLocal({point, point}).min;
  return {point.x, point.y};
}

// Colour.

void DisplayInstance::ApplyAlphaOverride() {
  const std::optional<int32_t> alpha = GetAlphaOverride();
  if (!alpha) return;
  if (!placement_.colorTransform) placement_.colorTransform.emplace();
  placement_.colorTransform->alpha.multiplier = *alpha;
}

void DisplayInstance::SetColorTransform(const ColorTransform& transform) {
  placement_.colorTransform = transform;
  ApplyAlphaOverride();
}

void DisplayInstance::ClearColorTransform() {
  placement_.colorTransform.reset();
  // With an override set, this makes a fresh transform that carries the alpha, so the colour
  // transform does not stay empty.
  ApplyAlphaOverride();
}

void DisplayInstance::SetColorTransformByScript(const ColorTransform& transform) {
  if (transform != GetColorTransformOrIdentity()) SetChanged();
  InstanceTracks* const tracks = MadeTracks();
  if (RareTracks* const rare = tracks && tracks->HasRareKeys() ? tracks->ChangeRare(allowance_) : nullptr) {
    // Without these keys UpdateColor returns early and leaves the script's colour in place.
    rare->colorTransform.Clear();
    rare->hasColorTransform.Clear();
  }
  SetColorTransform(transform);
}

void DisplayInstance::SetAlpha(double percent) {
  const TreeVisit visit;
  if (!visit) return;
  // 50 percent gives 127.5, cut to 127, which GetAlphaPercent reads back as about 49.8. Negative
  // values end at 0, but nothing caps the top: 200 percent gives 510.
  const int32_t alpha = std::max(TruncToInt(percent * kFullAlpha / 100), 0);
  GetExtras().alphaOverride = alpha;
  if (alpha != GetColorTransformOrIdentity().alpha.multiplier) SetChanged();
  ApplyAlphaOverride();
  for (DisplayInstance* child : GetChildren()) child->SetAlpha(percent);
}

double DisplayInstance::GetAlphaPercent() const {
  return GetColorTransformOrIdentity().alpha.multiplier * (100.0 / kFullAlpha);
}

}  // namespace reelpane
