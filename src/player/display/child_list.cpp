#include "player/display/child_list.h"

#include <algorithm>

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

void ChildList::Append(DisplayInstance& child) {
  child.AddRef();
  child.entry_ = {nextSequence_++, kNotIndexed};
  byDepth_.push_back(&child);
  byInsertion_.push_back(&child);
  Reindex(child);
}

void ChildList::Remove(DisplayInstance& child) {
  SetNameKey(child, kNotIndexed);
  RemoveFromDrawingOrder(child);
  const auto place = std::partition_point(byInsertion_.begin(), byInsertion_.end(), [&](const auto* other) {
    return other->entry_.sequence < child.entry_.sequence;
  });
  ChargeForShifting(byInsertion_.end() - place);
  byInsertion_.erase(place);
  child.Release();
}

std::vector<CountedPtr<DisplayInstance>> ChildList::TakeAll() {
  std::vector<CountedPtr<DisplayInstance>> children;
  children.reserve(Count());
  for (DisplayInstance* child : byInsertion_) children.push_back(CountedPtr<DisplayInstance>::Adopt(child));
  byDepth_.clear();
  byInsertion_.clear();
  byName_.reset();
  sortedCount_ = 0;
  return children;
}

void ChildList::SortByDepth() {
  const auto sortedEnd = byDepth_.begin() + sortedCount_;
  if (sortedEnd == byDepth_.end()) return;
  if (sortedEnd + 1 == byDepth_.end()) {
    DisplayInstance* const child = *sortedEnd;
    const auto place = std::upper_bound(byDepth_.begin(), sortedEnd, child, IsBelow);
    ChargeForShifting(sortedEnd - place);
    std::move_backward(place, sortedEnd, byDepth_.end());
    *place = child;
  } else {
    std::stable_sort(sortedEnd, byDepth_.end(), IsBelow);
    const auto firstMoved = std::upper_bound(byDepth_.begin(), sortedEnd, *sortedEnd, IsBelow);
    WorkBudget::Spend(byDepth_.end() - firstMoved);
    std::inplace_merge(firstMoved, sortedEnd, byDepth_.end(), IsBelow);
  }
  sortedCount_ = static_cast<uint32_t>(byDepth_.size());
}

void ChildList::Unsort(DisplayInstance& child) {
  RemoveFromDrawingOrder(child);
  byDepth_.push_back(&child);
}

void ChildList::RemoveFromDrawingOrder(DisplayInstance& child) {
  const auto sortedEnd = byDepth_.begin() + sortedCount_;
  const auto searchStart = std::lower_bound(byDepth_.begin(), sortedEnd, &child, IsBelow);
  const auto place = std::find(searchStart, byDepth_.end(), &child);
  ChargeForShifting(byDepth_.end() - searchStart);
  if (place < sortedEnd) --sortedCount_;
  byDepth_.erase(place);
}

DisplayInstance* ChildList::FindAtDepth(int32_t depth) {
  SortByDepth();
  const auto found = std::partition_point(byDepth_.begin(), byDepth_.end(),
                                          [&](const auto* child) { return child->GetDepth() < depth; });
  return found != byDepth_.end() && (*found)->GetDepth() == depth ? *found : nullptr;
}

bool ChildList::Reindex(DisplayInstance& child) {
  if (child.GetPlacedDoc()) return SetNameKey(child, HashName(child.GetName()));
  return SetNameKey(child, child.MayHoldClips() ? kMayHoldClips : kNotIndexed);
}

bool ChildList::SetNameKey(DisplayInstance& child, uint32_t nameKey) {
  Entry& entry = child.entry_;
  if (nameKey == entry.nameKey) return false;
  if (!byName_) byName_ = std::make_unique<NameIndex>();
  if (entry.nameKey != kNotIndexed) byName_->erase({entry.nameKey, entry.sequence});
  if (nameKey != kNotIndexed) byName_->insert({{nameKey, entry.sequence}, &child});
  if (byName_->empty()) byName_.reset();
  entry.nameKey = nameKey;
  return true;
}

ScriptValue* ChildList::FindClip(std::string_view name) const {
  if (!byName_) return nullptr;
  const auto firstWith = [&](uint32_t nameKey, auto matches) -> DisplayInstance* {
    for (auto it = byName_->lower_bound({nameKey, 0}); it != byName_->end() && it->first.first == nameKey;
         ++it) {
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
