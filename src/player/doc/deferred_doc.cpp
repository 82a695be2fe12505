#include "player/doc/deferred_doc.h"

#include <cstring>
#include <new>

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

DeferredDoc::DeferredDoc(uint16_t definitionId) {
  new (RoomAfterFlags()) Marks;
  new (RoomInEmptyName()) RareFields;
  GetRare().definitionId = definitionId;
  SetFlag(CharFlag::kStandIn);
}

DeferredDoc::~DeferredDoc() {
  GiveBack();
  DropOwnMatrix();
}

void DeferredDoc::SetName(std::string_view /*name*/) {}

void DeferredDoc::CountInstance() {
  DisplayInstance::CountStandIn(1);
  GetMarks().countsInstance = true;
}

void DeferredDoc::GiveBack() {
  Marks& marks = GetMarks();
  size_t bytes = 0;
  for (uint32_t bit = 1; bit <= static_cast<uint32_t>(Booking::kTracks); bit <<= 1) {
    if (marks.booked & bit) bytes += BytesOf(static_cast<Booking>(bit));
  }
  marks.booked = 0;
  Heap::Refund(bytes);
  if (marks.countsInstance) DisplayInstance::CountStandIn(-1);
  marks.countsInstance = false;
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
  Marks& marks = GetMarks();
  if (!visit || mode < PlayMode::kCatchUp || mode > PlayMode::kContinuousUnforced ||
      static_cast<int32_t>(mode) == marks.playMode)
    return;
  marks.playMode = static_cast<int32_t>(mode);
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
  switch (GetMarks().handed) {
    case kHandedPlacements:
      return placement.worldMatrix_;
    case kHandedOwn:
      return GetRare().own->matrix;
    default:
      return kIdentity;
  }
}

void DeferredDoc::KeepOwnMatrix(const Matrix34& matrix) {
  RareFields& rare = GetRare();
  Marks& marks = GetMarks();
  if (marks.handed == kHandedOwn) {
    rare.own->matrix = matrix;
    return;
  }
  rare.own = new OwnMatrix{matrix, rare.restartTime};
  marks.handed = kHandedOwn;
}

void DeferredDoc::DropOwnMatrix() {
  RareFields& rare = GetRare();
  Marks& marks = GetMarks();
  if (marks.handed == kHandedOwn) {
    const OwnMatrix* const own = rare.own;
    rare.restartTime = own->restartTime;
    delete own;
  }
  marks.handed = kHandedIdentity;
}

void DeferredDoc::KeepMatrixHandedBy(const DisplayInstance& placement) {
  static_cast<DeferredDoc*>(placement.GetCharacter())->KeepHandedMatrix(placement);
}

void DeferredDoc::HandNewMatrix(DisplayInstance& placement, const Matrix34& matrix) {
  // The placement's world matrix, bit for bit, is not kept twice: the placement tells before it changes.
  const auto isPlacements = [&](const Matrix34& kept) {
    return std::memcmp(&kept, &placement.worldMatrix_, sizeof kept) == 0;
  };
  Marks& marks = GetMarks();
  const auto keepPlacements = [&] {
    DropOwnMatrix();
    marks.handed = kHandedPlacements;
    marks.handedEqualsItself = placement.worldMatrix_ == placement.worldMatrix_;
  };
  if (marks.handed != kHandedPlacements && isPlacements(HandedMatrix(placement))) keepPlacements();
  if (matrix == HandedMatrix(placement)) return;
  if (isPlacements(matrix)) {
    keepPlacements();
  } else {
    KeepOwnMatrix(matrix);
  }
  if (!marks.rootSettled) return;
  marks.rootSettled = false;
  placement.Unsettle();
}

void DeferredDoc::ComputeRootBounds() {
  Marks& marks = GetMarks();
  if (!marks.rootBoundsDirty) return;
  const TreeVisit visit;
  if (visit) marks.rootBoundsDirty = false;
}

void DeferredDoc::Update(DisplayInstance& placement, double time, UpdateMode mode) {
  HandMatrix(placement, placement.GetWorldMatrix());
  const TreeVisit visit;  // The document's update costs one, whether its root item is idle or not.
  Marks& marks = GetMarks();
  if (mode == UpdateMode::kRestart && marks.playMode == static_cast<int32_t>(PlayMode::kUnset)) {
    if (const Doc* const top = placement.GetTopOwner()->GetOwningDoc())
      marks.playMode = static_cast<int32_t>(top->GetPlayMode());
  }
  if (mode == UpdateMode::kRestart) {
    marks.restarted = true;
    marks.updatedSinceRestart = false;
    SetRestartTime(time);
    marks.restartMode = marks.playMode;
  } else {
    marks.updatedSinceRestart = true;
    lastTime_ = time;
    marks.lastMode = marks.playMode;
  }
}

bool DeferredDoc::UpdateDirtyRect(DisplayInstance& placement) {
  HandMatrix(placement, placement.GetWorldMatrix());
  bool changed = false;
  bool first = false;
  {
    const TreeVisit visit;
    Marks& marks = GetMarks();
    if (!visit || marks.rootSettled) return false;
    changed = marks.rootChanged;
    marks.rootChanged = false;
    ComputeRootBounds();
    first = !marks.rootRepainted;
    marks.rootRepainted = true;
    marks.rootSettled = true;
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
  Marks& marks = GetMarks();
  marks.rootChanged = true;
  marks.rootSettled = false;  // The placement is unsettled by its own removal.
  marks.rootBoundsDirty = true;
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
  // The dictionary holds the document in place of the stand-in, and the placement shows it from now on.
  if (placement.GetCharacter() != doc) {
    placement.characterKind_ = DisplayInstance::CharacterKind::kDrawing;
    return nullptr;
  }
  placement.characterKind_ = DisplayInstance::CharacterKind::kDoc;
  doc->GetRoot()->PointOwnerAt(&placement);  // The placement's height counts the root item already.
  Replay(*doc, placement);
  return doc;
}

void DeferredDoc::Replay(Doc& doc, const DisplayInstance& placement) {
  DisplayInstance& root = *doc.GetRoot();
  root.SetLocalMatrix(HandedMatrix(placement));
  const Marks& marks = GetMarks();
  if (marks.restarted) {
    doc.playMode_ = marks.restartMode;
    doc.Update(RestartTime(), UpdateMode::kRestart);
  }
  if (marks.updatedSinceRestart) {
    doc.playMode_ = marks.lastMode;
    doc.Update(lastTime_, UpdateMode::kContinue);
  }
  doc.playMode_ = marks.playMode;
  if (!marks.rootBoundsDirty) {
    Box bounds;
    root.GetBounds(bounds);
  }
  if (marks.rootRepainted) doc.UpdateDirty();
  doc.invalidRect_ = {};
  root.settled_ = marks.rootSettled;
  root.changed_ = marks.rootChanged;
}

}  // namespace reelpane
