#include "player/doc/deferred_doc.h"

#include <cstring>

#include "platform/heap.h"
#include "player/core/tree_visit.h"
#include "player/core/work_budget.h"
#include "player/render/render_driver.h"

// Each operation does what the same one of the document and its root item does when the document holds
// one empty frame: the visits, the matrix that the root item is handed, its bounds (none) and its passes
// of UpdateDirtyRect. What the clock takes is kept, so that the document can be made to show the same.

namespace reelpane {
namespace {

constexpr Matrix34 kIdentity;

}  // namespace

DeferredDoc::DeferredDoc(uint16_t definitionId) : definitionId_(definitionId) { SetFlag(CharFlag::kStandIn); }

DeferredDoc::~DeferredDoc() {
  GiveBack();
  DropOwnMatrix();
}

void DeferredDoc::CountInstance() {
  DisplayInstance::CountStandIn(1);
  countsInstance_ = true;
}

void DeferredDoc::GiveBack() {
  size_t bytes = 0;
  for (uint32_t bit = 1; bit <= static_cast<uint32_t>(Booking::kTracks); bit <<= 1) {
    if (booked_ & bit) bytes += BytesOf(static_cast<Booking>(bit));
  }
  booked_ = 0;
  Heap::Refund(bytes);
  if (countsInstance_) DisplayInstance::CountStandIn(-1);
  countsInstance_ = false;
}

// The parent.

void DeferredDoc::JoinParentDoc(Doc& parent) { parent.AddChildDoc(*this); }

void DeferredDoc::LeaveParentDoc() {
  const CountedPtr<DeferredDoc> held(this);
  Doc* const parent = GetOwningDoc();
  SetOwningDoc(nullptr);
  if (parent) parent->DropChildDoc(*this, ChildKey());
}

void DeferredDoc::Reset() { const TreeVisit visit; }

void DeferredDoc::SetChildMode(PlayMode mode) {
  const TreeVisit visit;
  if (!visit || mode < PlayMode::kCatchUp || mode > PlayMode::kContinuousUnforced ||
      static_cast<int32_t>(mode) == playMode_)
    return;
  playMode_ = static_cast<int32_t>(mode);
}

bool DeferredDoc::VisitLabels() {
  const TreeVisit visit;
  return static_cast<bool>(visit);
}

void DeferredDoc::Forget() {
  const TreeVisit visit;
  if (visit) Book(Booking::kTracks);  // The root item's tracks, which the search makes.
}

// The walk.

const Matrix34& DeferredDoc::HandedMatrix(const DisplayInstance& placement) const {
  switch (handed_) {
    case kHandedPlacements:
      return placement.worldMatrix_;
    case kHandedOwn:
      return own_->matrix;
    default:
      return kIdentity;
  }
}

void DeferredDoc::KeepOwnMatrix(const Matrix34& matrix) {
  if (handed_ == kHandedOwn) {
    own_->matrix = matrix;
    return;
  }
  auto* const own = new OwnMatrix{matrix, restartTime_};
  own_ = own;
  handed_ = kHandedOwn;
}

void DeferredDoc::DropOwnMatrix() {
  if (handed_ == kHandedOwn) {
    const OwnMatrix* const own = own_;
    restartTime_ = own->restartTime;
    delete own;
  }
  handed_ = kHandedIdentity;
}

void DeferredDoc::KeepMatrixHandedBy(const DisplayInstance& placement) {
  static_cast<DeferredDoc*>(placement.GetCharacter())->KeepHandedMatrix(placement);
}

void DeferredDoc::HandNewMatrix(DisplayInstance& placement, const Matrix34& matrix) {
  // The placement's world matrix, bit for bit, is not kept twice: the placement tells before it changes.
  const auto isPlacements = [&](const Matrix34& kept) {
    return std::memcmp(&kept, &placement.worldMatrix_, sizeof kept) == 0;
  };
  const auto keepPlacements = [&] {
    DropOwnMatrix();
    handed_ = kHandedPlacements;
    handedEqualsItself_ = placement.worldMatrix_ == placement.worldMatrix_;
  };
  if (handed_ != kHandedPlacements && isPlacements(HandedMatrix(placement))) keepPlacements();
  if (matrix == HandedMatrix(placement)) return;
  if (isPlacements(matrix)) {
    keepPlacements();
  } else {
    KeepOwnMatrix(matrix);
  }
  if (!rootSettled_) return;
  rootSettled_ = false;
  placement.Unsettle();
}

void DeferredDoc::ComputeRootBounds() {
  if (!rootBoundsDirty_) return;
  const TreeVisit visit;
  if (visit) rootBoundsDirty_ = false;
}

void DeferredDoc::Update(DisplayInstance& placement, double time, UpdateMode mode) {
  HandMatrix(placement, placement.GetWorldMatrix());
  const TreeVisit visit;  // The document's update costs one, whether its root item is idle or not.
  if (mode == UpdateMode::kRestart && playMode_ == static_cast<int32_t>(PlayMode::kUnset)) {
    if (const Doc* const top = placement.GetTopOwner()->GetOwningDoc())
      playMode_ = static_cast<int32_t>(top->GetPlayMode());
  }
  if (mode == UpdateMode::kRestart) {
    restarted_ = true;
    updatedSinceRestart_ = false;
    SetRestartTime(time);
    restartMode_ = playMode_;
  } else {
    updatedSinceRestart_ = true;
    lastTime_ = time;
    lastMode_ = playMode_;
  }
}

bool DeferredDoc::UpdateDirtyRect(DisplayInstance& placement) {
  HandMatrix(placement, placement.GetWorldMatrix());
  bool changed = false;
  bool first = false;
  {
    const TreeVisit visit;
    if (!visit || rootSettled_) return false;
    changed = rootChanged_;
    rootChanged_ = false;
    ComputeRootBounds();
    first = !rootRepainted_;
    rootRepainted_ = true;
    rootSettled_ = true;
  }
  // Until its first pass the root item would repaint everything when changed; since, nothing.
  Doc* const doc = changed && first ? placement.GetOwningDoc() : nullptr;
  if (doc) doc->InvalidateRect(kWholeArea);
  return doc != nullptr;
}

void DeferredDoc::RenderFor(DisplayInstance& placement, RenderDriver& driver, const Matrix34& matrix) {
  HandMatrix(placement, matrix);
  const TreeVisit visit(driver.IsHitTesting() ? 1 : kVisitsPerDrawing);
  if (!visit || !driver.GetDevice()) return;
  constexpr int32_t kRootDepth = -1;
  driver.SetRatio(0);
  ComputeRootBounds();
  driver.BeginClip(kNoClipDepth, kRootDepth, IntRect{}, nullptr);
}

bool DeferredDoc::GetBounds(Box& /*bounds*/) {
  ComputeRootBounds();
  return false;
}

bool DeferredDoc::GetBoundsWithChildren() {
  const TreeVisit visit;
  return false;
}

void DeferredDoc::PushMatrix(DisplayInstance& placement) {
  HandMatrix(placement, placement.GetWorldMatrix());
  const TreeVisit visit;
}

void DeferredDoc::RemoveAllChildren() {
  rootChanged_ = true;
  rootSettled_ = false;  // The placement is unsettled by its own removal.
  rootBoundsDirty_ = true;
}

// Making the document.

Doc* DeferredDoc::Make(DisplayInstance& placement) {
  const CountedPtr<DeferredDoc> held(this);
  KeepHandedMatrix(placement);  // Which will no longer tell of its changes.
  // All of it was paid for when the sprite was placed.
  const WorkBudget::Unpaid unpaid;
  const TreeVisit::Aside aside;
  Doc* const doc = MakeDoc(placement);
  if (!doc) return nullptr;
  placement.placement_.Resolve();
  placement.timeline_ = doc;
  placement.characterKind_ = DisplayInstance::CharacterKind::kDoc;
  doc->GetRoot()->owner_ = &placement;  // The placement's height counts the root item already.
  Replay(*doc, placement);
  return doc;
}

void DeferredDoc::Replay(Doc& doc, const DisplayInstance& placement) {
  DisplayInstance& root = *doc.GetRoot();
  root.SetLocalMatrix(HandedMatrix(placement));
  if (restarted_) {
    doc.playMode_ = restartMode_;
    doc.Update(RestartTime(), UpdateMode::kRestart);
  }
  if (updatedSinceRestart_) {
    doc.playMode_ = lastMode_;
    doc.Update(lastTime_, UpdateMode::kContinue);
  }
  doc.playMode_ = playMode_;
  if (!rootBoundsDirty_) {
    Box bounds;
    root.GetBounds(bounds);
  }
  if (rootRepainted_) doc.UpdateDirty();
  doc.invalidRect_ = {};
  root.settled_ = rootSettled_;
  root.changed_ = rootChanged_;
}

}  // namespace reelpane
