// The bounds of a display instance, what it has repainted, and its drawing.

#include "player/core/tree_visit.h"
#include "player/display/bounds_union.h"
#include "player/display/button_instance.h"
#include "player/display/placed_timeline.h"
#include "player/display/read_ahead.h"
#include "player/doc/deferred_doc.h"
#include "player/render/render_driver.h"
#include "player/render/stroke_overhang.h"

namespace reelpane {
namespace {

/// Composes a colour transform with the driver's for as long as it lives.
class ColorTransformScope {
 public:
  // With no transform, or an identity one, the driver keeps the transform it had, and the
  // destructor then sets that same pointer again.
  ColorTransformScope(RenderDriver& driver, const ColorTransform* transform)
      : driver_(driver), saved_(driver.GetColorTransform()) {
    if (!transform || transform->IsIdentity()) return;
    // Starts from the driver's current transform, so scopes nested along the tree accumulate. The
    // result is kept in a member because the driver is given its address.
    composed_ = saved_ && !saved_->IsIdentity() ? ColorTransform::Concat(*saved_, *transform) : *transform;
    driver.SetColorTransform(&composed_);
  }
  // The driver may be holding the address of `composed_`, so the scope has to stay where it was
  // built until it ends.
  ColorTransformScope(const ColorTransformScope&) = delete;
  ~ColorTransformScope() { driver_.SetColorTransform(saved_); }

 private:
  RenderDriver& driver_;
  const ColorTransform* saved_;
  ColorTransform composed_;
};

/// Rounds outwards, then adds `margin` and a pixel to spare for anti-aliasing.
IntRect CoveringRect(const Box& box, int64_t margin) {
  // With a margin of 2, a minimum of 10.3 becomes 9.8, rounds to 10 and ends at 7, while a maximum
  // of 20.3 becomes 20.8, rounds to 21 and ends at 24. The sum is formed in 64 bits before it is
  // saturated.
  const auto edge = [margin](double coordinate, int outward) {
    return SaturateToInt(RoundToInt(coordinate + 0.5 * outward) + (margin + 1) * outward);
  };
  return {edge(box.min.x, -1), edge(box.min.y, -1), edge(box.max.x, 1), edge(box.max.y, 1)};
}

}  // namespace

// Bounds.

void DisplayInstance::InvalidateBounds() {
  Unsettle();
  DisplayInstance* item = this;
  // Marks this item even if it is dirty already, then climbs until it meets a dirty owner, whose
  // own owners were marked when it was.
  do {
    item->boundsDirty_ = item->screenRectDirty_ = true;
    item = item->GetOwner();
  } while (item && !item->boundsDirty_);
}

bool DisplayInstance::GetDefinitionBounds(Box& bounds) {
  return GetCharacter() && GetCharacter()->GetBounds(bounds);
}

bool DisplayInstance::GetBounds(Box& bounds) {
  // When the visit is refused, ComputeBounds leaves the flag set, so the earlier result is
  // returned here and the next call tries again.
  if (boundsDirty_) ComputeBounds();
  if (hasBounds_) bounds = bounds_;
  return hasBounds_;
}

void DisplayInstance::ComputeBounds() {
  const TreeVisit visit;
  if (!visit) return;
  BoundsUnion all;
  Box box;
  if (GetDefinitionBounds(box)) all.Add(box);
  for (auto rest = GetChildren(); !rest.empty(); rest = rest.subspan(1)) {
    ReadAhead::ForBounds(rest);
    // A child reports its bounds in its own space, and its matrix brings them into this one's.
    if (rest[0]->GetBounds(box)) all.Add(box, rest[0]->GetMatrix());
  }
  hasBounds_ = all.Get(bounds_);
  // Cleared even when nothing has bounds, so that an empty result is cached too.
  boundsDirty_ = false;
}

// Unlike GetBounds, this caches nothing and also descends into the children of a placed timeline.
bool DisplayInstance::GetBoundsWithChildren(Box& bounds) {
  const TreeVisit visit;
  if (!visit) return false;
  BoundsUnion all;
  Box box;
  TimelineNode* const timeline = PlacedTimeline();
  const bool own = timeline ? timeline->GetBoundsWithChildren(box)
                   : characterKind_ == CharacterKind::kDeferredDoc
                       ? DeferredDoc::GetBoundsWithChildren()
                       : DisplayInstance::GetDefinitionBounds(box);
  if (own) all.Add(box);
  for (DisplayInstance* child : GetChildren()) {
    if (child->GetBoundsWithChildren(box)) all.Add(box, child->GetMatrix());
  }
  return all.Get(bounds);
}

bool DisplayInstance::GetBoundsInParent(Box& bounds) {
  if (!GetBoundsWithChildren(bounds)) return false;
  GetMatrix().TransformBox(bounds, true);
  return true;
}

// Repainting.

bool DisplayInstance::ComputeScreenRect() { return ComputeScreenRect(PreviousIs(PreviousRect::kScreenRect)); }

// Returns whether `screenRect_` is up to date. Without bounds or an owning document the rectangle
// stays dirty and the old value stays in place.
bool DisplayInstance::ComputeScreenRect(bool keepPrevious) {
  Box box;
  if (screenRectDirty_ && GetBounds(box) && GetOwningDoc()) {
    GetWorldMatrix().TransformBox(box, true);
    const IntRect rect = CoveringRect(box, strokeOverhang_);
    // While the state is kScreenRect, `screenRect_` doubles as the rectangle last reported for
    // repainting. It has to be copied before it is overwritten, or the next update could not clear
    // the old area.
    if (keepPrevious && rect != screenRect_) [[unlikely]]
      KeepPreviousScreenRect();
    screenRect_ = rect;
    screenRectDirty_ = false;
  }
  return !screenRectDirty_;
}

IntRect DisplayInstance::PreviousScreenRect() const {
  switch (static_cast<PreviousRect>(previousRect_)) {
    case PreviousRect::kScreenRect:
      return screenRect_;
    case PreviousRect::kNothing:
      return {};
    case PreviousRect::kWholeArea:
      return kWholeArea;
    case PreviousRect::kKept:
      break;
  }
  // The kept state is set after GetExtras has made the record, so `extras_` is there to read.
  return extras_->previousScreenRect;
}

void DisplayInstance::KeepPreviousScreenRect() {
  GetExtras().previousScreenRect = screenRect_;
  SetPreviousRect(PreviousRect::kKept);
}

bool DisplayInstance::InvalidateScreenRect() {
  Doc* const doc = GetOwningDoc();
  if (!doc || !ComputeScreenRect()) return false;
  doc->InvalidateRect(screenRect_);
  Unsettle();  // The rectangle has yet to reach the top-level document.
  return true;
}

void DisplayInstance::RepaintEverything() {
  // The next UpdateDirtyRect takes the whole area as this item's old rectangle, and SetChanged
  // makes it report that.
  SetPreviousRect(PreviousRect::kWholeArea);
  SetChanged();
}

// What a mask hid or let through lies anywhere among its siblings, not only within its own rectangle.
void DisplayInstance::RepaintSiblings() {
  if (parent_) parent_->SetChanged();
}

/// Fields and the nodes of a drawing have work in every pass, and so has the placement of a timeline that
/// others may share, since its changes reach only its owner.
bool DisplayInstance::CanSettle() const {
  // UpdateDirtyRect clears `changed_` when it starts, so a set flag here means that something
  // changed during the pass and needs another.
  if (changed_ || GetType() != kInstanceClass) return false;
  // A deferred document holds its item back until its root has settled, unless the item is not
  // shown.
  if (!HasTimeline()) return !ShowsDeferredDoc() || GetDeferredDoc()->IsRootSettled() || !IsActiveAndShown();
  const DisplayInstance* const item = PlacedTimeline()->GetInstance();
  return characterKind_ == CharacterKind::kDoc && item->GetOwner() == this &&
         (item->settled_ || !IsActiveAndShown());
}

bool DisplayInstance::UpdateDirtyRect(double time) {
  const TreeVisit visit;
  // A settled item cuts off the whole subtree below it, so whatever changes there has to unsettle
  // it first.
  if (!visit || settled_) return false;
  bool changed = changed_;
  // Cleared before the work below, so that a change made during the pass is kept for the next one.
  changed_ = false;

  // A drawing's nodes do their work in this pass, which may run scripts that change the tree.
  bool changedBelow = false;
  int32_t overhang = 0;
  bool childrenSettled = true;
  // The count and the list are read afresh in each round because a child's update may alter them,
  // and the counted pointer keeps the child alive if it is removed.
  for (size_t i = 0; i < GetChildCount(); ++i) {
    ReadAhead::ForRepainting(GetChildren().subspan(i));
    const CountedPtr<DisplayInstance> child = GetChildren()[i];
    changedBelow |= child->UpdateDirtyRect(time);
    // One unsettled child keeps this item unsettled, so that later passes still reach it.
    childrenSettled &= child->settled_;
    overhang = std::max(overhang, child->strokeOverhang_);
  }

  const bool shown = IsActiveAndShown();
  if (shown && HasTimeline()) {
    changedBelow |= UpdateCharacterDirtyRect(time);
  } else if (shown && ShowsDeferredDoc()) {
    changedBelow |= GetDeferredDoc()->UpdateDirtyRect(*this);
  }
  if (const ButtonInstance* button = GetPlacedButton()) {
    // Storing the revision while comparing it makes each new button state count as one change.
    if (std::exchange(GetExtras().seenButtonRevision, button->GetRevision()) != button->GetRevision()) {
      InvalidateBounds();
      changed = true;
    }
  }

  if (shown) overhang = std::max(overhang, CharacterOverhang());
  // The overhang is part of the covering rectangle, so that rectangle must be recomputed even if
  // the bounds are the same. With children at 3 and 5 and a character at 4, the overhang is 5.
  if (std::exchange(strokeOverhang_, overhang) != overhang) screenRectDirty_ = true;

  // The rectangle last reported is read before the screen rectangle is brought up to date, and then is that.
  const IntRect oldRect = changed ? PreviousScreenRect() : IntRect{};
  const bool onScreen = shown && ComputeScreenRect(false);
  SetPreviousRect(onScreen ? PreviousRect::kScreenRect : PreviousRect::kNothing);
  // An item that moved reports both the place it left and the place it reached. One that was
  // hidden reports its old rectangle and an empty one.
  if (Doc* const doc = changed ? GetOwningDoc() : nullptr) {
    doc->InvalidateRect(oldRect);
    doc->InvalidateRect(onScreen ? screenRect_ : IntRect{});
  }
  settled_ = childrenSettled && CanSettle();
  return changed || changedBelow;
}

bool DisplayInstance::UpdateCharacterDirtyRect(double time) {
  // Keeps the timeline alive through its update, even if a script replaces the character.
  const CountedPtr<CharObject> held(GetCharacter());
  TimelineNode* const timeline = PlacedTimeline();
  timeline->SetLocalMatrix(GetWorldMatrix());
  Doc* const placed = PlacedSprite();
  if (!placed) {
    DisplayInstance* const instance = timeline->GetInstance();
    instance->SetRatio(ratio_);
    return instance->UpdateDirtyRect(time);
  }
  // A placed document gathers its own invalid area, which is taken from it and handed on to the
  // document that owns this item.
  placed->UpdateDirty();
  IntRect rect;
  if (!placed->TakeInvalidRect(rect)) return false;
  if (Doc* doc = GetOwningDoc()) doc->InvalidateRect(rect);
  return true;
}

int32_t DisplayInstance::CharacterOverhang() {
  // This value is brought up to date by the timeline's own UpdateDirtyRect, so UpdateDirtyRect
  // asks for it after UpdateCharacterDirtyRect.
  if (TimelineNode* const timeline = PlacedTimeline()) return timeline->GetInstance()->strokeOverhang_;
  const float reach = GetCharacter() ? GetCharacter()->GetStrokeReach() : kReachWithoutLines;
  // A negative reach means no overhang, while a reach of 0 still goes through the calculation.
  return reach >= 0 ? StrokeOverhang(GetWorldMatrix(), reach) : 0;
}

// Drawing.

void DisplayInstance::Render(RenderDriver& driver, const Matrix34& parentMatrix) {
  const bool hitTesting = driver.IsHitTesting();
  const bool hidden = IsHidden();
  const TreeVisit visit(hidden || hitTesting ? 1 : kVisitsPerDrawing);
  const CharFlag leftOut = hitTesting ? CharFlag::kNotHitTested : CharFlag::kOnlyHitTested;
  if (!visit || !driver.GetDevice() || TestFlags(leftOut)) return;

  SyncButtonState();
  driver.SetRatio(ratio_);
  ComputeScreenRect();
  const bool offStage = hidden && TestFlags(CharFlag::kHidden);
  // A hidden item is announced to the driver as well, but without its clip depth if the kHidden
  // flag is what hides it. The screen rectangle must be computed before this call.
  driver.BeginClip(offStage ? kNoClipDepth : GetClipDepth(), GetDepth(), screenRect_, parent_);
  if (hidden) return;

  const Matrix34 worldMatrix = GetMatrix().Concat(parentMatrix);
  // Lives until the children have been drawn, so they inherit the colours.
  const ColorTransformScope colors(driver, GetColorTransform());
  if (IsActive() && GetCharacter()) {
    RenderCharacter(driver, worldMatrix);
    // The driver knows the character that was hit, and this names the instance that shows it.
    if (hitTesting && driver.GetHitObject() == GetCharacter()) driver.ReportHit(this);
  }
  if (GetChildCount() == 0) return;
  for (auto rest = GetChildren(); !rest.empty(); rest = rest.subspan(1)) {
    ReadAhead::ForDrawing(rest);
    rest[0]->Render(driver, worldMatrix);
  }
  driver.EndClip(this);
}

void DisplayInstance::RenderCharacter(RenderDriver& driver, const Matrix34& worldMatrix) {
  if (!HasTimeline() || characterKind_ == CharacterKind::kDoc) {
    if (ShowsDeferredDoc()) return GetDeferredDoc()->RenderFor(*this, driver, worldMatrix);
    if (GetCharacter()) GetCharacter()->Render(driver, worldMatrix);
    return;
  }
  SyncButtonState();
  DisplayInstance* const instance = PlacedTimeline()->GetInstance();
  // The world matrix already includes this item's placement, so it becomes the instance's local
  // matrix and a default matrix is passed as the parent.
  instance->SetLocalMatrix(worldMatrix);
  instance->SetRatio(ratio_);
  instance->Render(driver, Matrix34());
}

}  // namespace reelpane
