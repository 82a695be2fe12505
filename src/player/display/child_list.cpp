#include "player/display/child_list.h"

#include <algorithm>
#include <new>

#include "foundation/text.h"
#include "player/core/tree_visit.h"
#include "player/display/display_instance.h"

namespace reelpane {
namespace {

// A child's name key is one of these two, or for a clip the hash of its name, which is odd.
constexpr uint32_t kNotIndexed = 0;
constexpr uint32_t kMayHoldClips = 2;

uint32_t HashName(std::string_view name) {
  uint32_t hash = 2166136261;
  for (char ch : name) hash = (hash ^ static_cast<uint8_t>(ToLowerAscii(ch))) * 16777619;
  return hash | 1;
}

bool IsBelow(const DisplayInstance* a, const DisplayInstance* b) { return a->GetDepth() < b->GetDepth(); }

/// Scripts can have a long list shifted again and again.
void ChargeForShifting(ptrdiff_t children) { WorkBudget::Spend(children / kChildrenShiftedPerWorkUnit); }

}  // namespace

ChildList::~ChildList() { TakeAll(); }

ChildList::Block& ChildList::Reserve() {
  if (block_ && block_->count < block_->capacity) return *block_;
  const uint32_t capacity = block_ ? 2 * block_->capacity : 1;
  void* const memory = ::operator new (sizeof(Block) + 2 * size_t{capacity} * sizeof(DisplayInstance*));
  auto* const grown = new (memory) Block;
  grown->capacity = capacity;
  if (Block* const old = block_) {
    grown->count = old->count;
    grown->sortedCount = old->sortedCount;
    grown->nextSequence = old->nextSequence;
    grown->indexedCount = old->indexedCount;
    grown->byName = std::move(old->byName);
    std::copy_n(old->ByDepth(), old->count, grown->ByDepth());
    std::copy_n(old->ByInsertion(), old->count, grown->ByInsertion());
    FreeBlock(old);
  }
  block_ = grown;
  return *grown;
}

void ChildList::FreeBlock(Block* block) {
  block->~Block();
  ::operator delete(block);
}

void ChildList::Append(DisplayInstance& child) {
  Block& block = Reserve();
  child.AddRef();
  child.entry_ = {block.nextSequence++, kNotIndexed};
  block.ByDepth()[block.count] = &child;
  block.ByInsertion()[block.count] = &child;
  ++block.count;
  Reindex(child);
}

void ChildList::Remove(DisplayInstance& child) {
  SetNameKey(child, kNotIndexed);
  RemoveFromDrawingOrder(child);
  DisplayInstance** const begin = block_->ByInsertion();
  DisplayInstance** const end = begin + block_->count;
  DisplayInstance** const place = std::partition_point(
      begin, end, [&](const auto* other) { return other->entry_.sequence < child.entry_.sequence; });
  ChargeForShifting(end - place);
  std::copy(place + 1, end, place);
  --block_->count;
  child.Release();
}

std::vector<CountedPtr<DisplayInstance>> ChildList::TakeAll() {
  std::vector<CountedPtr<DisplayInstance>> children;
  Block* const block = std::exchange(block_, nullptr);
  if (!block) return children;
  children.reserve(block->count);
  for (DisplayInstance* child : std::span(block->ByInsertion(), block->count))
    children.push_back(CountedPtr<DisplayInstance>::Adopt(child));
  FreeBlock(block);
  return children;
}

void ChildList::SortByDepth() {
  if (!block_) return;
  DisplayInstance** const begin = block_->ByDepth();
  DisplayInstance** const end = begin + block_->count;
  DisplayInstance** const sortedEnd = begin + block_->sortedCount;
  if (sortedEnd == end) return;
  if (sortedEnd + 1 == end) {
    DisplayInstance* const child = *sortedEnd;
    DisplayInstance** const place = std::upper_bound(begin, sortedEnd, child, IsBelow);
    ChargeForShifting(sortedEnd - place);
    std::move_backward(place, sortedEnd, end);
    *place = child;
  } else {
    std::stable_sort(sortedEnd, end, IsBelow);
    DisplayInstance** const firstMoved = std::upper_bound(begin, sortedEnd, *sortedEnd, IsBelow);
    WorkBudget::Spend(end - firstMoved);
    std::inplace_merge(firstMoved, sortedEnd, end, IsBelow);
  }
  block_->sortedCount = block_->count;
}

void ChildList::Unsort(DisplayInstance& child) {
  RemoveFromDrawingOrder(child);
  block_->ByDepth()[block_->count - 1] = &child;
}

/// Leaves the last place in drawing order free.
void ChildList::RemoveFromDrawingOrder(DisplayInstance& child) {
  DisplayInstance** const begin = block_->ByDepth();
  DisplayInstance** const end = begin + block_->count;
  DisplayInstance** const sortedEnd = begin + block_->sortedCount;
  DisplayInstance** const searchStart = std::lower_bound(begin, sortedEnd, &child, IsBelow);
  DisplayInstance** const place = std::find(searchStart, end, &child);
  ChargeForShifting(end - searchStart);
  if (place < sortedEnd) --block_->sortedCount;
  std::copy(place + 1, end, place);
}

DisplayInstance* ChildList::FindAtDepth(int32_t depth) {
  SortByDepth();
  const std::span<DisplayInstance* const> children = InDrawingOrder();
  const auto found = std::partition_point(children.begin(), children.end(),
                                          [&](const auto* child) { return child->GetDepth() < depth; });
  return found != children.end() && (*found)->GetDepth() == depth ? *found : nullptr;
}

bool ChildList::Reindex(DisplayInstance& child) {
  if (child.GetPlacedDoc()) return SetNameKey(child, HashName(child.GetName()));
  return SetNameKey(child, child.MayHoldClips() ? kMayHoldClips : kNotIndexed);
}

bool ChildList::SetNameKey(DisplayInstance& child, uint32_t nameKey) {
  Entry& entry = child.entry_;
  if (nameKey == entry.nameKey) return false;
  if (!block_) {  // It is leaving a list that has let go of all its children.
    entry.nameKey = nameKey;
    return true;
  }
  Block& block = *block_;
  block.indexedCount += (nameKey != kNotIndexed) - (entry.nameKey != kNotIndexed);
  if (NameIndex* const byName = block.byName.get()) {
    if (entry.nameKey != kNotIndexed) byName->erase({entry.nameKey, entry.sequence});
    if (nameKey != kNotIndexed) byName->insert({{nameKey, entry.sequence}, &child});
    if (byName->empty()) block.byName.reset();
  }
  entry.nameKey = nameKey;
  return true;
}

ChildList::NameIndex& ChildList::NamesIndexed() const {
  std::unique_ptr<NameIndex>& byName = block_->byName;
  if (byName) return *byName;
  // Sorted first, every entry goes in at the end.
  std::vector<std::pair<std::pair<uint32_t, uint32_t>, DisplayInstance*>> entries;
  entries.reserve(block_->indexedCount);
  for (DisplayInstance* child : InInsertionOrder()) {
    if (child->entry_.nameKey != kNotIndexed)
      entries.push_back({{child->entry_.nameKey, child->entry_.sequence}, child});
  }
  std::ranges::sort(entries, {}, [](const auto& entry) { return entry.first; });
  byName = std::make_unique<NameIndex>();
  for (const auto& entry : entries) byName->insert(byName->end(), entry);
  return *byName;
}

ScriptValue* ChildList::FindClip(std::string_view name) const {
  if (!MayHoldClips()) return nullptr;
  const NameIndex& byName = NamesIndexed();
  const auto firstWith = [&](uint32_t nameKey, auto matches) -> DisplayInstance* {
    for (auto it = byName.lower_bound({nameKey, 0}); it != byName.end() && it->first.first == nameKey; ++it) {
      if (!WorkBudget::Spend(kWorkPerChildSearched + std::ssize(name) / 8)) break;
      if (matches(*it->second)) return it->second;
    }
    return nullptr;
  };

  DisplayInstance* const clip =
      firstWith(HashName(name), [&](DisplayInstance& child) { return EqualsNoCase(child.GetName(), name); });
  ScriptValue* nested = nullptr;
  firstWith(kMayHoldClips, [&](DisplayInstance& child) {
    if (clip && clip->entry_.sequence < child.entry_.sequence) return true;
    const TreeVisit visit(0);
    nested = visit ? child.ResolveMember(name) : nullptr;
    return nested != nullptr;
  });
  return nested ? nested : clip ? &clip->GetSelfValue() : nullptr;
}

}  // namespace reelpane
