/*
 * Holds a document together: its root item, its characters, its child documents, its labels and
 * its way to the input. What few documents need is made on first use, in links_ for characters,
 * children and labels and in topLevel_ for what the host uses, and code that only looks tests
 * those pointers instead of making them. A parent counts a reference to each child, while the
 * child has a weak pointer back and the number of its slot. Adding, replacing and dropping must
 * therefore change list and number together. Label searches go down through the same list.
 */
#include "player/doc/doc.h"

#include <algorithm>

#include "foundation/prefetch.h"
#include "player/core/tree_visit.h"
#include "player/doc/deferred_doc.h"
#include "player/doc/input_tracker.h"
#include "player/script/script_context.h"

namespace reelpane {
namespace {

uint32_t docsMade = 0;
// Goes on counting for the whole program; NewLabelId wraps it, so that ids run from 0x40000000 to
// 0x7FFFFFFF and stay positive in an int32_t.
uint32_t labelIdsMade = 0;

}  // namespace

// The default rate gives frames of 12 ms exactly, as the duration of a frame is worked out from the rate.
static_assert(1 / (1000.0 / 12) == 0.012);
// Four cache lines, one of them the clock's.
static_assert(sizeof(SpriteDoc) <= 256);

ObjectPool& SpriteDoc::Pool() {
  // Constant initialization makes the pool ready before any code runs. One block size is enough,
  // as the class is final.
  static constinit ObjectPool pool(sizeof(SpriteDoc));
  return pool;
}

Doc::Doc() : root_(MakeCounted<CharacterInstance>()) {
  SetName("~Doc" + std::to_string(++docsMade));
  root_->SetOwningDoc(this);
  root_->GetAllowance().Book(sizeof *this);
}

Doc::~Doc() = default;

void Doc::Clear() {
  if (CharacterDictionary* const characters = GetCharactersIfAny()) characters->Clear();
  root_->RemoveAllChildren();
  // Queued loads and removals hold counted references to clips, so the queues must go too. The
  // clock and the host callback in the same part stay.
  if (topLevel_) topLevel_->queues.reset();
}

void Doc::FetchDeep(int step) const {
  // The first children, which a sprite's root item mostly holds alone.
  constexpr size_t kChildrenFetched = 2;
  instancesByDepth_.FetchDeep(step);
  // Each step reads only what an earlier one fetched. Step 0 must not look into the root item,
  // step 1 reads it and fetches the first children, and step 2 lets those children fetch what they
  // hold.
  if (step == 0) {
    Prefetch(links_.get());
    return PrefetchBytes(root_.Get(), sizeof(CharacterInstance));
  }
  root_->FetchDeep(step - 1);
  const std::span<DisplayInstance* const> children = root_->GetChildren();
  for (DisplayInstance* const child : children.first(std::min(children.size(), kChildrenFetched))) {
    if (step == 1) {
      PrefetchBytes(child, sizeof(CharacterInstance));
    } else {
      child->FetchDeep(step - 2);
    }
  }
}

Doc::TopLevel& Doc::GetTopLevel() {
  if (!topLevel_) {
    topLevel_ = std::make_unique<TopLevel>();
    root_->GetAllowance().Book(sizeof(TopLevel));
  }
  return *topLevel_;
}

Doc::Links& Doc::GetLinks() {
  if (!links_) links_ = std::make_unique<Links>();
  return *links_;
}

CharacterDictionary& Doc::GetCharacters() {
  Links& links = GetLinks();
  if (!links.characters) links.characters = MakeCounted<CharacterDictionary>(kFirstGeneratedId);
  return *links.characters;
}

CharacterDictionary& Doc::InstancesById() {
  Links& links = GetLinks();
  if (!links.instancesById) links.instancesById = MakeCounted<CharacterDictionary>(kFirstGeneratedId);
  return *links.instancesById;
}

bool Doc::AddChildDoc(Doc* doc) {
  if (!doc) return false;
  // The old parent may hold the last reference, which LeaveParentDoc drops.
  const CountedPtr<Doc> held(doc);
  doc->LeaveParentDoc();
  doc->parentDoc_ = this;
  ChildDocs& children = GetLinks().childDocs;
  // Read after the document has left its old place, which may be in this same list. With children
  // A and B, adding B again first shortens the list to 1, and B gets slot 1 once more.
  doc->childKey_ = static_cast<uint32_t>(children.docs.size());
  children.docs.emplace_back(doc);
  return true;
}

void Doc::AddChildDoc(DeferredDoc& deferred) {
  ChildDocs& children = GetLinks().childDocs;
  deferred.SetOwningDoc(this);
  deferred.SetChildKey(static_cast<uint32_t>(children.docs.size()));
  children.docs.emplace_back(&deferred);
}

void Doc::ReplaceChildDoc(DeferredDoc& deferred, Doc& doc) {
  ChildDocs* const children = links_ ? &links_->childDocs : nullptr;
  const uint32_t key = deferred.ChildKey();
  if (!children || deferred.GetOwningDoc() != this || key >= children->docs.size() ||
      children->docs[key] != &deferred)
    return;
  const CountedPtr<Doc> held(&doc);
  doc.LeaveParentDoc();
  deferred.SetOwningDoc(nullptr);
  doc.parentDoc_ = this;
  doc.childKey_ = key;
  children->docs[key] = &doc;
}

void Doc::SetChildKey(CharObject& child, uint32_t key) {
  if (child.TestFlags(CharFlag::kStandIn)) {
    static_cast<DeferredDoc&>(child).SetChildKey(key);
  } else {
    static_cast<Doc&>(child).childKey_ = key;
  }
}

void Doc::DropChildDoc(CharObject& child, uint32_t key) {
  CharacterDictionary* const characters = GetCharactersIfAny();
  // The dictionary may have another object under the same id, which has to stay.
  if (characters && characters->Find(child.GetId()) == &child) characters->Remove(child.GetId());
  ChildDocs* const children = links_ ? &links_->childDocs : nullptr;
  if (!children || key >= children->docs.size() || children->docs[key] != &child) return;
  children->docs[key] = nullptr;
  ++children->gaps;
  auto& docs = children->docs;
  // Empty slots at the end can go even during a walk, which compares its index with the present
  // length at each turn.
  while (!docs.empty() && !docs.back()) {
    docs.pop_back();
    --children->gaps;
  }
  // Moving documents during a walk would make it miss some. Otherwise more than half must be
  // empty: of five children, dropping the second and third leaves 2 gaps, and 4 <= 5 keeps them;
  // dropping the fourth makes 3, and 6 > 5 moves the fifth to slot 1.
  if (children->walks || children->gaps * 2 <= docs.size()) return;
  // Closing the gaps costs the length of the list, which at least as many removals have paid for.
  size_t kept = 0;
  for (CountedPtr<CharObject>& doc : docs) {
    if (!doc) continue;
    SetChildKey(*doc, static_cast<uint32_t>(kept));
    // Documents ahead of the first gap are in place already and must not be moved onto themselves.
    if (&docs[kept] != &doc) docs[kept] = std::move(doc);
    ++kept;
  }
  docs.resize(kept);
  children->gaps = 0;
  if (docs.capacity() > 4 * kept) docs.shrink_to_fit();
}

void Doc::LeaveParentDoc() {
  // Clearing the pointer first makes a second call do nothing. It is weak, so a parent that is
  // already gone is skipped.
  Doc* const parent = std::exchange(parentDoc_, nullptr).Get();
  if (parent) parent->DropChildDoc(*this, childKey_);
}

void Doc::SetScriptContext(ScriptContext* context) { scriptContext_ = context; }

void Doc::SetHostCallback(HostCallback* callback) {
  // Setting null on a document without a top-level part does not make one.
  if (callback || topLevel_) GetTopLevel().hostCallback = callback;
}

// Labels.

int32_t Doc::NewLabelId() { return kFirstLabelId + static_cast<int32_t>(labelIdsMade++ % kFirstLabelId); }

LabelRecord& Doc::AddLabel(std::string_view name) {
  auto& labels = GetLinks().labels;
  if (!labels) labels = std::make_unique<std::map<std::string, LabelRecord, std::less<>>>();
  const auto [label, isNew] = labels->try_emplace(std::string(name));
  // A label that exists keeps its id and frame. A new one has frame -1 until the caller sets it.
  // The map does not move its records, so the reference outlasts later additions.
  if (isNew) label->second = {.id = NewLabelId(), .doc = this};
  return label->second;
}

const LabelRecord* Doc::FindLabel(std::string_view name) const {
  if (const auto* labels = GetLabels()) {
    // An own label wins over those of children, and is found even when the visit below is refused.
    if (const auto own = labels->find(name); own != labels->end()) return &own->second;
  }
  const TreeVisit visit;
  if (!visit) return nullptr;
  const LabelRecord* found = nullptr;
  // The walk has no early end, so once a label is found the remaining children are passed over.
  // The first child in order wins.
  ForEachChildDoc([&](const Doc& child) { found = found ? found : child.FindLabel(name); },
                  [&](CharObject&) {
                    if (!found) DeferredDoc::VisitLabels();
                  });
  return found;
}

const LabelRecord* Doc::FindLabelById(int32_t id) const {
  const auto* const labels = GetLabels();
  // The labels are sorted by name, so finding an id means reading them all; the visit is charged
  // for each one. When it is refused, not even the own labels are searched.
  const TreeVisit visit(1 + (labels ? std::ssize(*labels) : 0));
  if (!visit) return nullptr;
  if (labels) {
    for (const auto& [name, label] : *labels) {
      if (label.id == id) return &label;
    }
  }
  const LabelRecord* found = nullptr;
  ForEachChildDoc([&](const Doc& child) { found = found ? found : child.FindLabelById(id); },
                  [&](CharObject&) {
                    if (!found) DeferredDoc::VisitLabels();
                  });
  return found;
}

bool Doc::GotoLabelId(int32_t id) {
  const LabelRecord* const label = FindLabelById(id);
  // The record may belong to a child document, and then the child's playhead moves, not this
  // one's.
  if (label) label->doc->GotoFrame(label->frame);
  return label != nullptr;
}

// Input.

InputTracker& Doc::GetInput() {
  TopLevel& topLevel = GetTopLevel();
  if (!topLevel.input) topLevel.input = std::make_unique<InputTracker>(*this);
  return *topLevel.input;
}

InputResult Doc::HandleInput(RenderDriver* driver, InputCode code, int32_t x, int32_t y) {
  const WorkBudget::Scope budget;
  // Actions run by the input may drop the last outside reference to this document.
  const CountedPtr<Doc> held(this);
  const TreeVisit visit;  // An action can move the focus, which runs actions.
  return visit ? GetInput().Handle(driver, code, x, y) : InputResult::kNo;
}

DisplayInstance* Doc::GetLastHitInstance() const {
  const InputTracker* const input = GetInputIfAny();
  return input ? input->GetLastHitInstance() : nullptr;
}

bool Doc::FocusByIndex(RenderDriver* driver, int32_t index) {
  // The tab index travels in the place of the x coordinate.
  return HandleInput(driver, InputCode::kTabToIndex, index, 0) != InputResult::kNo;
}

bool Doc::SelectTab(RenderDriver* driver, std::string_view name) {
  const std::optional<int32_t> index = TabOrder(*this).IndexOfClip(name);
  // Tests whether there is an index, not its value, so index 0 counts as found. An unknown name
  // leaves the focus alone.
  return index && FocusByIndex(driver, *index);
}

ScriptValue* Doc::GetSelectedTab() {
  ButtonInstance* const button = GetInput().GetFocusButton();
  return button ? &button->GetEnclosingClip()->GetSelfValue() : nullptr;
}

}  // namespace reelpane
