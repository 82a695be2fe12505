/*
 * Builds a button from child items, one for each record, and picks by state mask which of them
 * show. SetState hides, reveals and restarts the items; rendering and bounds then go by the flags
 * it left. Hits on the items are passed on as hits on the button, and changes in look advance a
 * revision.
 */
#include "player/display/button_instance.h"

#include "player/core/tree_visit.h"
#include "player/display/bounds_union.h"
#include "player/doc/doc.h"
#include "player/render/render_driver.h"

namespace reelpane {

bool ButtonInstance::AddRecordInstance(const PlacementRecord& record) {
  if (!CanCreate()) return false;
  const auto item = MakeCounted<CharacterInstance>();
  item->SetOwningDoc(GetOwningDoc());
  item->SetFlag(CharFlag::kOnlyHitTested, record.stateMask == ButtonState::kHitTest);
  // Set only here, as it depends on the mask alone; SetState works out kOnlyHitTested anew for
  // each state.
  item->SetFlag(CharFlag::kNotHitTested, !record.stateMask.Has(ButtonState::kHitTest));
  // The character comes last, so that one which contains this button is seen to and refused.
  if (!AddChild(item.Get())) return false;
  item->SetPlacement(record);
  MarkChanged();
  return true;
}

bool ButtonInstance::SetState(ButtonState state) {
  // state_ starts empty, which equals no state, so the first call always goes on to set up the
  // items.
  if (std::exchange(state_, state) == state) return false;
  SortChildrenByDepth();
  WorkBudget::SpendVisits(std::ssize(GetChildren()));
  for (DisplayInstance* item : GetChildren()) {
    const Flags<ButtonState> states = item->GetPlacement().stateMask;
    // Either bit is enough. A record with kHitTest alone is never hidden, but gets kOnlyHitTested
    // below, which keeps it out of the bounds.
    const bool inState = states.Has({state, ButtonState::kHitTest});
    item->SetHidden(!inState);
    item->SetChanged();
    item->SetFlag(CharFlag::kOnlyHitTested, inState && !states.Has(state));
    if (Doc* sprite = inState ? item->GetPlacedDoc() : nullptr) {
      sprite->GotoFrame(0);
      sprite->Play();
    }
  }
  SetChanged();
  return true;
}

bool ButtonInstance::RunButtonActions(ButtonCondition condition) {
  // The actions can drop other references to this button, so this one keeps it alive until they
  // return.
  const CountedPtr<ButtonInstance> held(this);
  const ActionList* const actions = FrameActionsIfAny();
  return actions && RunActions(static_cast<int32_t>(condition), ActionKind::kButtonCondition, *actions);
}

bool ButtonInstance::IsOnStage(const DisplayInstance* placement, StageTest test) const {
  if (!placement || placement->GetPlacedButton() != this) return false;
  // One inactive or hidden owner anywhere up the chain rules the button out.
  for (const DisplayInstance* item = placement; item; item = item->GetOwner()) {
    const bool hidden = test == StageTest::kShown ? item->IsHidden() : item->IsOffStage();
    if (!item->IsActive() || hidden) return false;
  }
  return true;
}

void ButtonInstance::Render(RenderDriver& driver, const Matrix34& parentMatrix) {
  // The driver may already hold hits from items drawn earlier, so only a difference after the
  // children are drawn counts as this button's.
  const CharObject* const hitBefore = driver.GetHitObject();
  const size_t hitsBefore = driver.GetHitList().size();
  DisplayInstance::Render(driver, parentMatrix);
  if (driver.GetHitObject() != hitBefore || driver.GetHitList().size() != hitsBefore) driver.ReportHit(this);
}

bool ButtonInstance::GetBoundsWithChildren(Box& bounds) {
  // Pays for the whole loop at once: a button with 4 items costs 5 visits.
  const TreeVisit visit(1 + std::ssize(GetChildren()));
  if (!visit) return false;
  BoundsUnion all;
  for (DisplayInstance* item : GetChildren()) {
    Box box;
    const bool shows = item->IsActiveAndShown() && !item->TestFlags(CharFlag::kOnlyHitTested);
    // An item without bounds adds nothing; if none has any, the result is false and `bounds` stays
    // untouched.
    if (shows && item->GetBoundsWithChildren(box)) all.Add(box, item->GetMatrix());
  }
  return all.Get(bounds);
}

bool ButtonInstance::UpdateDirtyRect(double time) {
  const bool changed = DisplayInstance::UpdateDirtyRect(time);
  if (changed) ++revision_;
  return changed;
}

}  // namespace reelpane
