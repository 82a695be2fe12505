/*
 * Ties a display instance to the owner above it, the children below it and the character it shows.
 * The owner is the parent whose list holds the instance, unless one is set apart, as for the root
 * of a placed document. A new link is checked for depth and cycles before anything changes, and
 * then raises the heights above it. A new character comes in by UnbindCharacter, the change of
 * placement_ and BindCharacter, in that order, and news of names and clips climbs from owner to
 * owner through Reindex.
 */
#include "player/display/display_instance.h"

#include "foundation/limit_report.h"
#include "foundation/prefetch.h"
#include "player/core/limits.h"
#include "player/display/button_instance.h"
#include "player/display/placed_timeline.h"
#include "player/doc/deferred_doc.h"

namespace reelpane {
namespace {

// Includes what CountStandIn adds; CanCreate holds the sum against kMaxInstances.
int liveInstances = 0;
// Only rises, so a name given at construction does not come again until the counter wraps.
uint32_t instancesMade = 0;

}  // namespace

ObjectPool& TracksPool() {
  static constinit ObjectPool pool(sizeof(InstanceTracks));
  return pool;
}

// Six cache lines, which a walk reads as a whole; see ReadAhead. On its boundaries an instance of five lines
// and the alignment lies in six lines wherever it starts, and takes a slot no larger than itself.
static_assert(sizeof(CharacterInstance) <= 5 * 64 + kInstanceAlignment &&
              sizeof(CharacterInstance) % kInstanceAlignment == 0);

ObjectPool& InstancePool() {
  static constinit ObjectPool pool(sizeof(CharacterInstance), kInstanceAlignment);
  return pool;
}

ObjectPool& DisplayInstance::ExtrasPool() {
  // Records on 16-byte boundaries: the clip-event actions, which a walk fetches for each instance that has
  // them, come first and so lie in the line where the record starts.
  static constinit ObjectPool pool(sizeof(DisplayInstance::Extras), 16);
  return pool;
}

// Counts the instance but refuses nothing, so ask CanCreate first. The name goes straight to the
// base class, as there are no tracks and no parent's index to update yet; the first instance
// becomes "~Inst1".
DisplayInstance::DisplayInstance() {
  ++liveInstances;
  allowance_.Book(sizeof *this + kBytesPerDefinition);
  CharObject::SetName("~Inst" + std::to_string(++instancesMade));
}

DisplayInstance::~DisplayInstance() {
  // First, as the children's owner reads null from now on.
  for (DisplayInstance* child : GetChildren()) child->LoseParent();
  --liveInstances;
  if (extras_) extras_->propertyValue = {};
  if (hasSelfValue_) extras_->selfValue.DropInstanceRef();
  if (ShowsDeferredDoc()) GetDeferredDoc()->KeepHandedMatrix(*this);
  DropApartOwner();
}

// Fetches in steps, each following pointers that an earlier step brought in: step 0 the tracks and
// the side record, step 1 the character and the record's saved context, later ones what lies
// behind the character. Step 3 here is step 1 of a sprite's document or of a drawing.
void DisplayInstance::FetchDeep(int step) const {
  // Sprites' documents and drawings, the characters that an item mostly holds alone, lie in a few lines.
  constexpr size_t kCharacterBytes = 4 * kCacheLineBytes;
  // The two steps spent here come on top of those of the character, so the last steps must stay in
  // line.
  static_assert(Doc::kLastDeepStep + 2 == kLastDeepStep && CharObject::kLastRenderStep + 2 == kLastDeepStep);
  const CharObject* const character = GetCharacter();
  if (step == 0) {
    if (const InstanceTracks* const tracks = tracks_.Get()) PrefetchBytes(tracks, sizeof *tracks);
    // The side record, or the saved context that stands in its place.
    if (extras_) {
      Prefetch(extras_.operator->());
    } else if (const SavedParseContext* const context = extras_.Context()) {
      Prefetch(context);
    }
  } else if (step == 1) {
    if (character) PrefetchBytes(character, kCharacterBytes);
    if (extras_) Prefetch(extras_->parseContext.Get());
  } else if (const Doc* const doc = PlacedSprite()) {
    doc->FetchDeep(step - 2);
  } else if (character && characterKind_ == CharacterKind::kDrawing) {
    character->FetchForRender(step - 2);
  }
}

// The word is null, a saved context with a reference, or a tagged side record. A record holds the
// context itself, so deleting it gives up that reference too.
DisplayInstance::ExtrasWord::~ExtrasWord() {
  if (*this) {
    delete operator->();
  } else if (const SavedParseContext* const context = Context()) {
    context->Release();
  }
}

// Call only while there is no record, as the word is overwritten without freeing one.
DisplayInstance::Extras& DisplayInstance::ExtrasWord::Make() {
  auto* const extras = new Extras;
  // The context's reference passes to the record.
  extras->parseContext.Assign(Context(), false);
  word_ = reinterpret_cast<uintptr_t>(extras) + kExtrasTag;
  return *extras;
}

void DisplayInstance::ExtrasWord::SetContext(SavedParseContextRef context) {
  if (*this) {
    (*this)->parseContext = std::move(context);
    return;
  }
  // Setting the same context again is fine: `context` has a reference of its own, so this release
  // cannot be the last.
  if (const SavedParseContext* const old = Context()) old->Release();
  word_ = reinterpret_cast<uintptr_t>(context.Detach());
}

DisplayInstance::Extras& DisplayInstance::MakeExtras() {
  allowance_.Book(sizeof(Extras));
  return extras_.Make();
}

ParseContext DisplayInstance::GetParseContext() const {
  const SavedParseContext* const saved = extras_.Context();
  return saved ? saved->Get() : ParseContext();
}

void DisplayInstance::SetParseContext(SavedParseContextRef context) {
  if (!extras_.Context()) allowance_.Book(sizeof(SavedParseContext));
  extras_.SetContext(std::move(context));
}

bool DisplayInstance::CanCreate() {
  if (liveInstances >= kMaxInstances) {
    ReportLimit("display instances");
    return false;
  }
  return HasPlacementMemory();
}

// A negative count gives back the room that a positive one took.
void DisplayInstance::CountStandIn(int count) { liveInstances += count; }

bool DisplayInstance::HasPlacementMemory() {
  if (Heap::BytesInUse() < kMaxHeapForPlacements && Heap::Admits()) return true;
  ReportLimit("placement memory");
  return false;
}

void DisplayInstance::SetName(std::string_view name) {
  MadeTracks();  // Tracks kept in place say the name that is about to change.
  CharObject::SetName(name);
  // After the change, since the parent's list makes its key from the name as it is now.
  Reindex();
}

bool DisplayInstance::MayHoldClips() const {
  TimelineNode* const timeline = PlacedTimeline();
  return children_.MayHoldClips() || (timeline && timeline->GetInstance()->children_.MayHoldClips());
}

// The first clip within a button or a group makes the items around it worth searching.
void DisplayInstance::Reindex() {
  // An item with an owner but no parent is in no list, so the climb passes through it. It ends at
  // the first list to which the item is no news: a second clip in a group changes nothing for the
  // list that holds the group.
  for (DisplayInstance* item = this; item; item = item->GetOwner()) {
    if (item->parent_ && !item->parent_->children_.Reindex(*item)) break;
  }
}

void DisplayInstance::SetScriptVisibility(bool hidden) {
  // A script that sets the state already in force causes no change, yet takes charge of the
  // visibility from here on.
  if (hidden != IsHidden()) SetChanged();
  scriptSetsVisibility_ = true;
  hiddenByScript_ = hidden;
}

// The tree.

bool DisplayInstance::CanOwn(const DisplayInstance& item) const {
  // Adds the levels of `item` to those from here to the top: an item of height 3 under an instance
  // with two owners above it reaches 6. Meeting `item` on the way means that it would own itself,
  // which is refused like a tree too deep.
  int depth = item.height_;
  for (const DisplayInstance* above = this; above; above = above->GetOwner()) {
    if (above == &item || ++depth > kMaxTreeDepth) {
      ReportLimit("display tree depth");
      return false;
    }
  }
  return true;
}

bool DisplayInstance::CanOwnHeight(int height) const {
  for (const DisplayInstance* above = this; above; above = above->GetOwner()) {
    if (++height > kMaxTreeDepth) {
      ReportLimit("display tree depth");
      return false;
    }
  }
  return true;
}

// Counts the root of a deferred document before it is made, so that later depth checks allow for
// it. The climb stops at the first owner that is tall enough: heights 1, 2 and 5 from here upwards
// become 2, 3 and 5.
bool DisplayInstance::OwnDeferredRoot() {
  constexpr int kRootHeight = 1;
  if (!CanOwnHeight(kRootHeight)) return false;
  int below = kRootHeight;
  for (DisplayInstance* above = this; above && above->height_ <= below; above = above->GetOwner()) {
    above->height_ = below + 1;
    below = above->height_;
  }
  InvalidateBounds();
  return true;
}

// When refused, the old owner stays. Only the owner changes here, not the parent or its list.
bool DisplayInstance::SetOwner(DisplayInstance* owner) {
  if (owner == GetOwner()) return true;
  if (owner && !owner->CanOwn(*this)) return false;
  PointOwnerAt(owner);
  if (owner) JoinOwner(*owner);
  return true;
}

// Stores nothing when the owner is the parent. With a parent, entry_ is in use by the parent's
// list, so a different owner, even null, goes to the side record; without one, apartOwner_ takes
// the place of entry_.
void DisplayInstance::PointOwnerAt(DisplayInstance* owner) {
  DropApartOwner();
  if (owner == parent_) return;
  if (parent_) {
    GetExtras().owner = owner;
  } else {
    std::construct_at(&apartOwner_, owner);
  }
  ownerApart_ = true;
}

// Leaves the parent, or null, as the owner. Call it before parent_ changes, because parent_ tells
// which of the two places holds the owner set apart.
void DisplayInstance::DropApartOwner() {
  if (!ownerApart_) return;
  if (parent_) {
    extras_->owner = nullptr;
  } else {
    std::destroy_at(&apartOwner_);
    std::construct_at(&entry_);
  }
  ownerApart_ = false;
}

// The list that noted the child goes with the parent, and reads its entry no more.
void DisplayInstance::LoseParent() {
  // Once parent_ is null the owner is looked for in apartOwner_, so it moves there and ownerApart_
  // stays set.
  if (ownerApart_) {
    std::construct_at(&apartOwner_, extras_->owner);
    extras_->owner = nullptr;
  }
  parent_ = nullptr;
}

// Expects CanOwn to have agreed. Raises heights up to the first owner that is already taller.
// LeaveParent does not lower them again, so a height is an upper bound on the levels below.
void DisplayInstance::JoinOwner(DisplayInstance& owner) {
  for (DisplayInstance *below = this, *above = &owner; above && above->height_ <= below->height_;
       below = above, above = above->GetOwner()) {
    above->height_ = below->height_ + 1;
  }
  if (hasActions_) owner.MarkChanged();
  owner.InvalidateBounds();
}

// Returns the item itself if it is a clip. There must be a clip at or above it, as the loop has no
// other end.
DisplayInstance* DisplayInstance::GetEnclosingClip() {
  DisplayInstance* item = this;
  while (!item->IsClip()) item = item->GetOwner();
  return item;
}

// Counts from the enclosing clip: for a drawing in clip A, which lies in clip B, this is B. Null
// when no owner is above the enclosing clip.
DisplayInstance* DisplayInstance::GetParentClip() {
  DisplayInstance* const owner = GetEnclosingClip()->GetOwner();
  return owner ? owner->GetEnclosingClip() : nullptr;
}

DisplayInstance* DisplayInstance::GetTopOwner() {
  DisplayInstance* item = this;
  while (DisplayInstance* const owner = item->GetOwner()) item = owner;
  return item;
}

// An instance is within itself, and nothing is within null.
bool DisplayInstance::IsWithin(const DisplayInstance* item) const {
  const DisplayInstance* above = this;
  while (above && above != item) above = above->GetOwner();
  return above != nullptr;
}

bool DisplayInstance::AddChild(DisplayInstance* child) {
  if (!child || !CanOwn(*child)) return false;
  // Leaving the old parent may drop the last other reference. A child of this same instance is
  // also taken out and comes back as the newest.
  const CountedPtr<DisplayInstance> held(child);
  if (child->parent_) child->parent_->RemoveChild(child);
  // As SetOwner would, with the parent as the owner from now on.
  const bool ownerChanges = child->GetOwner() != this;
  child->DropApartOwner();
  child->parent_ = this;
  // Skipped when this instance already owned the child without being its parent: the heights were
  // raised then.
  if (ownerChanges) child->JoinOwner(*this);
  child->InvalidateWorldMatrix();
  // The list notes its entry in the child, so this has to follow DropApartOwner, which puts entry_
  // back.
  children_.Append(*child);
  NoteChildMayTakeEvents();
  childrenSteady_ = {};
  ExpectNews();
  InvalidateBounds();
  Reindex();
  return true;
}

bool DisplayInstance::RemoveChild(DisplayInstance* child) {
  if (!child || child->parent_ != this) return false;
  // Leaves entry_ as it is, for the list to read in Remove. That call gives up the list's
  // reference, so the child is not used after it.
  child->LeaveParent();
  children_.Remove(*child);
  SetChanged();
  InvalidateBounds();
  return true;
}

void DisplayInstance::LeaveParent() {
  DropApartOwner();
  parent_ = nullptr;
  InvalidateWorldMatrix();
}

// Empties the whole tree below, including a placed sprite's document if its root is owned from
// here.
void DisplayInstance::RemoveAllChildren() {
  // A button is left alone: other placements may share it.
  if (Doc* const placed = PlacedSprite(); placed && placed->GetRoot()->GetOwner() == this)
    placed->RemoveAllChildren();
  // Asks the deferred document itself, as GetPlacedDoc would make the document only to empty it.
  if (ShowsDeferredDoc()) GetDeferredDoc()->RemoveAllChildren();
  // The list is empty before the first child is touched, and the returned references keep the
  // children alive through the loop.
  for (const auto& child : children_.TakeAll()) {
    child->RemoveAllChildren();
    child->LeaveParent();
  }
  SetChanged();
  InvalidateBounds();
}

DisplayInstance* DisplayInstance::GetChild(size_t index) const {
  return index < GetChildCount() ? GetChildren()[index] : nullptr;
}

DisplayInstance* DisplayInstance::GetChildByInsertion(size_t index) const {
  return index < GetChildCount() ? children_.InInsertionOrder()[index] : nullptr;
}

// The placed timeline counts as one more child after the others: with three children it has index
// 3, and 4 gives null.
TimelineNode* DisplayInstance::GetTimelineChild(size_t index) const {
  return index == GetChildCount() ? PlacedTimeline() : GetChildByInsertion(index);
}

DisplayInstance* DisplayInstance::FindDescendant(std::string_view name) {
  if (GetName() == name) return this;
  for (DisplayInstance* child : GetChildren()) {
    if (DisplayInstance* found = child->FindDescendant(name)) return found;
  }
  return nullptr;
}

// The placement.

void DisplayInstance::SetPlacement(const PlacementRecord& record) {
  MadeTracks();  // Tracks kept in place say the character and the matrix that are about to change.
  UnbindCharacter();
  // Before the record is copied: SetDepth compares with the old depth and has the parent's list
  // unsort the child while that depth still stands.
  SetDepth(record.depth);
  const Matrix34 shown = placement_.matrix;
  placement_ = record;
  // A script's matrix stays in view while the timeline's is only noted: if a script put the clip
  // at x 50 and the record says 10, timelineMatrix gets 10 and the clip stays at 50.
  if (hasScriptTransform_) {
    extras_->scriptTransform->timelineMatrix = placement_.matrix;
    placement_.matrix = shown;
  }
  OnMatrixChanged();
  BindCharacter();
}

void DisplayInstance::SetCharacterId(int32_t id) {
  if (id == GetCharacterId()) return;
  MadeTracks();  // Tracks kept in place say the character that is about to change.
  // Must come before UnbindCharacter, after which no button is found and the call would do
  // nothing.
  SetButtonState(ButtonState::kUp);
  UnbindCharacter();
  placement_.SetCharacterId(id);
  BindCharacter();
}

void DisplayInstance::SetDictionary(CharacterDictionary* dictionary) {
  if (dictionary == placement_.GetDictionary()) return;
  UnbindCharacter();
  placement_.SetDictionary(dictionary);
  BindCharacter();
}

// Call while placement_ still has the old character. A timeline that has another owner by now is
// left with it. The kind becomes kDrawing so that no getter casts the next character to the old
// type.
void DisplayInstance::UnbindCharacter() {
  if (ShowsDeferredDoc()) GetDeferredDoc()->KeepHandedMatrix(*this);
  TimelineNode* const timeline = PlacedTimeline();
  if (timeline && timeline->GetInstance()->GetOwner() == this) timeline->SetOwner(nullptr);
  characterKind_ = CharacterKind::kDrawing;
}

void DisplayInstance::BindCharacter() {
  if (As<Doc>(GetCharacter())) {
    characterKind_ = CharacterKind::kDoc;
  } else if (auto* instance = As<DisplayInstance>(GetCharacter())) {
    characterKind_ = instance->IsType(kButtonClass) ? CharacterKind::kButton : CharacterKind::kOtherInstance;
  } else if (As<DeferredDoc>(GetCharacter())) {
    characterKind_ = CharacterKind::kDeferredDoc;
    // Without room in the tree for its root, the deferred document is dropped and the placement
    // goes on with no character.
    if (!OwnDeferredRoot()) {
      characterKind_ = CharacterKind::kDrawing;
      placement_.DropCharacter();
    }
  }
  // The timeline can refuse this owner, and then the character is dropped as well.
  if (TimelineNode* const timeline = PlacedTimeline(); timeline && !timeline->SetOwner(this)) {
    UnbindCharacter();
    placement_.DropCharacter();
  }
  ExpectNews();
  InvalidateBounds();
  Reindex();
}

TimelineNode* DisplayInstance::GetTimeline() const {
  if (characterKind_ == CharacterKind::kDeferredDoc) MakeDeferredDoc();
  return PlacedTimeline();
}

Doc* DisplayInstance::GetPlacedDoc() const {
  if (characterKind_ == CharacterKind::kDoc) return static_cast<Doc*>(GetCharacter());
  return ShowsDeferredDoc() ? MakeDeferredDoc() : nullptr;
}

DeferredDoc* DisplayInstance::GetDeferredDoc() const {
  return characterKind_ == CharacterKind::kDeferredDoc ? static_cast<DeferredDoc*>(GetCharacter()) : nullptr;
}

// Making it changes how the character is kept, not what it is.
Doc* DisplayInstance::MakeDeferredDoc() const {
  // Held during Make, which changes how the placement keeps its character.
  const CountedPtr<DeferredDoc> deferred(GetDeferredDoc());
  return deferred->Make(*const_cast<DisplayInstance*>(this));
}

ButtonInstance* DisplayInstance::GetPlacedButton() const {
  return characterKind_ == CharacterKind::kButton ? static_cast<ButtonInstance*>(GetCharacter()) : nullptr;
}

// Falls back to the document around the item also when a deferred one could not be made.
Doc* DisplayInstance::GetDoc() const {
  if (characterKind_ == CharacterKind::kDoc) return static_cast<Doc*>(GetCharacter());
  Doc* const placed = ShowsDeferredDoc() ? MakeDeferredDoc() : nullptr;
  return placed ? placed : GetOwningDoc();
}

// Looks at the document around the item first, so a deferred one is made only if that has no
// context.
ScriptContext* DisplayInstance::GetScriptContext() const {
  const Doc* const owning = GetOwningDoc();
  if (owning && owning->GetScriptContext()) return owning->GetScriptContext();
  const Doc* const placed = GetPlacedDoc();
  return placed ? placed->GetScriptContext() : nullptr;
}

void DisplayInstance::SetDepth(int32_t depth) {
  if (depth == GetDepth()) return;
  // The list needs the old depth to find where the child was sorted.
  if (parent_) parent_->children_.Unsort(*this);
  placement_.depth = depth;
  if (IsMask()) RepaintSiblings();
}

void DisplayInstance::ChangeClipDepth(int32_t clipDepth) {
  GetExtras().clipDepth = clipDepth;
  hasClipDepth_ = true;
  RepaintSiblings();
}

void DisplayInstance::KeepLastCharacterId(int32_t id) {
  GetExtras().lastCharacterId = id;
  keepsLastCharacter_ = true;
}

void DisplayInstance::SetRatio(float ratio) {
  // False for NaN too, which is thus ignored. An equal ratio also ends the descent here, without a
  // look at the children.
  if (!std::islessgreater(ratio, ratio_)) return;
  ratio_ = ratio;
  ExpectNews();
  InvalidateBounds();
  for (DisplayInstance* child : GetChildren()) child->SetRatio(ratio);
}

bool DisplayInstance::SetButtonState(ButtonState state) {
  if (!GetPlacedButton()) return false;
  const bool isNews = buttonState_ != static_cast<uint8_t>(state);
  buttonState_ = static_cast<uint8_t>(state);
  if (isNews) SetChanged();
  // Also when the state is no news, since placements may share the button and another may have set
  // it since.
  SyncButtonState();
  return isNews;
}

void DisplayInstance::SyncButtonState() {
  ButtonInstance* const button = GetPlacedButton();
  if (!button) return;
  // Zero means that no state was set yet.
  if (!buttonState_) buttonState_ = static_cast<uint8_t>(ButtonState::kUp);
  button->SetState(static_cast<ButtonState>(buttonState_));
}

}  // namespace reelpane
